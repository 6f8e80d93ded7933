#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace game {

namespace stamped_list_detail {
// One count for every list, whatever it holds; the lists of a run live on the main thread, but a
// list may be made on another.
inline std::atomic<uint64_t> next_stamp{1};
}  // namespace stamped_list_detail

/// A list read as a const std::vector whose every change takes a new stamp, for readers that keep
/// what they derived from it: while the stamp is the one they read, the list holds the same values
/// in the same order. Stamps come from one count for every list of the process, so no two lists,
/// and no list at two moments, share one; a copy takes a stamp of its own. Every change goes
/// through a member of this class (`edit` for the algorithms that need the vector itself), so no
/// writer can change the list without moving its stamp.
template <class T>
class StampedList {
public:
    using value_type = T;
    using size_type = size_t;
    using const_iterator = typename std::vector<T>::const_iterator;
    /// Iterating a list never changes it, not even through a non-const one.
    using iterator = const_iterator;

    StampedList() = default;
    StampedList(std::initializer_list<T> values) : _values(values) {}
    // NOLINTNEXTLINE(google-explicit-constructor): the run's lists are filled from vectors everywhere
    StampedList(std::vector<T> values) : _values(std::move(values)) {}
    StampedList(const StampedList& other) : _values(other._values) {}
    StampedList& operator=(const StampedList& other) {
        _values = other._values;
        _restamp();
        return *this;
    }
    StampedList& operator=(std::vector<T> values) {
        _values = std::move(values);
        _restamp();
        return *this;
    }
    StampedList& operator=(std::initializer_list<T> values) {
        _values = values;
        _restamp();
        return *this;
    }
    ~StampedList() = default;

    /// Changes only when the list does.
    uint64_t stamp() const { return _stamp; }

    const std::vector<T>& values() const { return _values; }
    // NOLINTNEXTLINE(google-explicit-constructor): read wherever a vector is read
    operator const std::vector<T>&() const { return _values; }
    const_iterator begin() const { return _values.begin(); }
    const_iterator end() const { return _values.end(); }
    const_iterator cbegin() const { return _values.cbegin(); }
    const_iterator cend() const { return _values.cend(); }
    size_t size() const { return _values.size(); }
    bool empty() const { return _values.empty(); }
    const T& operator[](size_t at) const { return _values[at]; }
    const T& front() const { return _values.front(); }
    const T& back() const { return _values.back(); }
    const T* data() const { return _values.data(); }

    void push_back(T value) {
        _values.push_back(std::move(value));
        _restamp();
    }
    const_iterator insert(const_iterator at, T value) {
        const auto placed = _values.insert(at, std::move(value));
        _restamp();
        return placed;
    }
    const_iterator erase(const_iterator at) {
        const auto next = _values.erase(at);
        _restamp();
        return next;
    }
    const_iterator erase(const_iterator first, const_iterator last) {
        const auto next = _values.erase(first, last);
        _restamp();
        return next;
    }
    void pop_back() {
        _values.pop_back();
        _restamp();
    }
    void clear() {
        _values.clear();
        _restamp();
    }
    void resize(size_t count) {
        _values.resize(count);
        _restamp();
    }
    /// Storage only: the values stay as they are, and so does the stamp.
    void reserve(size_t count) { _values.reserve(count); }
    /// Writes the value at `at` (< size()).
    void set(size_t at, T value) {
        _values[at] = std::move(value);
        _restamp();
    }
    /// The vector itself, for one change made at once (a sort, a remove_if): the stamp moves as it
    /// is handed out, so the reference must not be kept past that change.
    std::vector<T>& edit() {
        _restamp();
        return _values;
    }

    friend bool operator==(const StampedList& a, const StampedList& b) { return a._values == b._values; }
    friend bool operator==(const StampedList& a, const std::vector<T>& b) { return a._values == b; }

private:
    static uint64_t _next_stamp() {
        return stamped_list_detail::next_stamp.fetch_add(1, std::memory_order_relaxed);
    }
    void _restamp() { _stamp = _next_stamp(); }

    std::vector<T> _values;
    uint64_t _stamp = _next_stamp();
};

}  // namespace game
