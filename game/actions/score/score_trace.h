#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/dictionary.h"
#include "game/actions/score/score_modifier_entry.h"

namespace game {

/// The entries of one trace in the order they were added. Reads as a list of shared entries; a
/// cleared list keeps its entries past its size, so the settlement that owns it takes each up
/// again in place on the next action instead of letting go of it and handing it back (a hit adds
/// several, and each hand-over cost a count up and a count down).
class ScoreEntryList {
public:
    /// Entries kept past the size at most: a list that once took a flood keeps no more.
    static constexpr size_t MAX_KEPT = 64;

    using value_type = ScoreModifierEntryRef;
    using const_iterator = const ScoreModifierEntryRef*;

    size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    const ScoreModifierEntryRef* begin() const { return _slots.data(); }
    const ScoreModifierEntryRef* end() const { return _slots.data() + _size; }
    const ScoreModifierEntryRef* data() const { return _slots.data(); }
    const ScoreModifierEntryRef& operator[](size_t index) const { return _slots[index]; }
    const ScoreModifierEntryRef& front() const { return _slots.front(); }
    const ScoreModifierEntryRef& back() const { return _slots[_size - 1]; }

    /// Appends the entry, in place of any kept past the size.
    void push_back(ScoreModifierEntryRef entry) {
        if (_size < _slots.size()) {
            _slots[_size] = std::move(entry);
        } else {
            _slots.push_back(std::move(entry));
        }
        ++_size;
    }
    /// The entry kept at the next place, appended, when nothing but this list holds it; else
    /// null and nothing appended. Inline: every add of a hit asks.
    ScoreModifierEntry* take_kept() {
        if (_size < _slots.size()) {
            ScoreModifierEntryRef& kept = _slots[_size];
            if (kept.use_count() == 1) {
                ++_size;
                return kept.get();
            }
        }
        return nullptr;
    }
    /// Empty; the entries stay kept past the size (up to `MAX_KEPT`).
    void clear() {
        _size = 0;
        if (_slots.size() > MAX_KEPT) {
            _slots.resize(MAX_KEPT);
        }
    }

private:
    std::vector<ScoreModifierEntryRef> _slots;
    size_t _size = 0;
};

/// The entries of one settlement in the order they were added, and what their resolution gave.
/// Owned by its ScoreSettlement.
class ScoreTrace {
public:
    ScoreEntryList entries;
    double resolved_score = 0.0;
    double resolved_cash_capped = 0.0;
    double resolved_cash_uncapped = 0.0;
    /// Entry descriptions by lane order; empty unless a breakdown was asked for.
    std::vector<eng::Dictionary> result_breakdown;

    /// Appends the entry; none is ignored.
    void add(ScoreModifierEntryRef entry);
    /// Back to a fresh trace's state; the lists keep their storage.
    void clear();
};

using ScoreTraceRef = std::shared_ptr<ScoreTrace>;

}  // namespace game
