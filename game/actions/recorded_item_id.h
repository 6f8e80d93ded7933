#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

namespace game {

/// An item's instance id as a queued action's record keeps it. Board item ids are a short name
/// and a number, held in place: recording a hit copies its ids without a trip to the heap, and
/// freeing the record frees no text. A longer id is kept whole on the heap.
class RecordedItemId {
public:
    static constexpr size_t INLINE_SIZE = 32;

    RecordedItemId() = default;
    explicit RecordedItemId(std::string_view text) { assign(text); }
    RecordedItemId(const RecordedItemId& other) { assign(other.view()); }
    RecordedItemId& operator=(const RecordedItemId& other) {
        if (this != &other) {
            assign(other.view());
        }
        return *this;
    }
    /// A moved-from id is left empty.
    RecordedItemId(RecordedItemId&& other) noexcept
        : _inline(other._inline), _size(other._size), _long(std::move(other._long)) {
        other._size = 0;
    }
    RecordedItemId& operator=(RecordedItemId&& other) noexcept {
        if (this != &other) {
            _inline = other._inline;
            _size = other._size;
            _long = std::move(other._long);
            other._size = 0;
        }
        return *this;
    }
    ~RecordedItemId() = default;

    void assign(std::string_view text) {
        _size = text.size();
        if (_size <= INLINE_SIZE) {
            _long.reset();
            std::memcpy(_inline.data(), text.data(), _size);
            return;
        }
        _long = std::make_unique<char[]>(_size);
        std::memcpy(_long.get(), text.data(), _size);
    }
    void clear() {
        _size = 0;
        _long.reset();
    }

    std::string_view view() const { return {_size <= INLINE_SIZE ? _inline.data() : _long.get(), _size}; }
    bool empty() const { return _size == 0; }

    friend bool operator==(const RecordedItemId& id, std::string_view text) { return id.view() == text; }

private:
    std::array<char, INLINE_SIZE> _inline {};
    size_t _size = 0;
    std::unique_ptr<char[]> _long;
};

}  // namespace game
