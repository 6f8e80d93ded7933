#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/dictionary.h"
#include "game/actions/score/score_modifier_entry.h"

namespace game {

/// The entries of one trace in the order they were added. Reads as a list of shared entries; a
/// cleared list keeps its entries past its size, so the settlement that owns it takes each up
/// again in place on the next action instead of letting go of it and handing it back (a hit adds
/// several, and each hand-over cost a count up and a count down).
///
/// A place may hold a light record instead of its entry (`append_light`): the rules' hit scores,
/// several a hit, are written as a lane, an amount and two items, and the entry is made of them
/// only when the list is read as entries. The settlement's compilation and the round's breakdown
/// read the records as they are (`is_light`, `light`, `source_of`), so a hit makes no entry.
class ScoreEntryList {
public:
    /// Entries kept past the size at most: a list that once took a flood keeps no more.
    static constexpr size_t MAX_KEPT = 64;

    using value_type = ScoreModifierEntryRef;
    using const_iterator = const ScoreModifierEntryRef*;

    /// What `ScoreModifierEntry::take_up` is given, kept until an entry is asked for: the entry
    /// made of it is the one the take-up would have made. The items already have their ids.
    ///
    /// The records of one call mostly name one target (a ball's base score and its shares, all
    /// on the hit's target), and the places of a list name other items from one hit to the next:
    /// a handle of its own in every record cost a count up and down for each of them. So only
    /// one record holds the target, and the others point at its place (`target_of`).
    struct Light {
        const ScoreLaneDefinition* lane = nullptr;
        const std::string* duration = nullptr;
        double value = 0.0;
        int64_t priority = 0;
        ItemRef source;
        /// The target, when this record is its holder and the target is not its source; else
        /// empty.
        ItemRef target;
        /// The place of the record that holds the target: this one's, or one written before it
        /// since the list was last emptied.
        uint32_t target_from = 0;
        /// The holder's source is the target as well, held once.
        bool target_is_source = false;
        /// The place holds this record, not its entry.
        bool pending = false;
    };
    /// The item a place's entry counts for and the texts its source is named by.
    struct Source {
        /// Null when the entry names no item.
        const ItemRef* item = nullptr;
        /// `ScoreEntryText::lasting_text` of the entry's source item id.
        const std::string* lasting_id = nullptr;
        std::string_view item_id;
        std::string_view catalog_id;
    };

    ScoreEntryList() : _stamp(_first_stamp()) {}

    size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    /// Changes with every change of the list, whoever makes it (an entry appended, a record made
    /// an entry, the list emptied), and no two lists share one: the settlement that counts its
    /// own records as it writes them tells by it that nothing else changed the list since.
    uint64_t stamp() const { return _stamp; }
    const ScoreModifierEntryRef* begin() const {
        if (_pending != 0) {
            _materialize_all();
        }
        return _slots.data();
    }
    const ScoreModifierEntryRef* end() const { return begin() + _size; }
    const ScoreModifierEntryRef* data() const { return begin(); }
    const ScoreModifierEntryRef& operator[](size_t index) const {
        if (_lights[index].pending) {
            _materialize(index);
        }
        return _slots[index];
    }
    const ScoreModifierEntryRef& front() const { return (*this)[0]; }
    const ScoreModifierEntryRef& back() const { return (*this)[_size - 1]; }

    /// The entry at `index` as it stands, for a place that does not hold a light record.
    const ScoreModifierEntryRef& entry_at(size_t index) const { return _slots[index]; }
    /// Whether some place below the size holds a light record.
    bool has_light() const { return _pending != 0; }
    /// Whether place `index` (below the size) holds a light record; `light` gives it.
    bool is_light(size_t index) const { return _lights[index].pending; }
    const Light& light(size_t index) const { return _lights[index]; }
    /// The target of the record at `index` (below the size). Its holder was written at or before
    /// it, after the list was last emptied, and no place below the size is written again before
    /// the list is emptied; a record keeps its handles when its entry is made (`_materialize`),
    /// so the holder's handle is there as long as the record that points at it.
    const ItemRef& target_of(size_t index) const {
        const Light& holder = _lights[_lights[index].target_from];
        return holder.target_is_source ? holder.source : holder.target;
    }
    /// The source of the entry at `index`, read from the record or the entry without making one.
    /// Inline: the round's breakdown reads every credited source of every hit.
    Source source_of(size_t index) const {
        const Light& record = _lights[index];
        if (record.pending) {
            if (!record.source) {
                return {};
            }
            // A record's item had its id when it was written, and the entry would point at it.
            const std::string& id = record.source->item_instance_id;
            return {&record.source, &id, id, record.source->catalog_id};
        }
        const ScoreModifierEntryRef& entry = _slots[index];
        if (!entry) {
            return {};
        }
        return {entry->source_item ? &entry->source_item : nullptr, entry->source_item_id.lasting_text(),
                entry->source_item_id.text(), entry->source_catalog_id.text()};
    }

    /// Appends the entry, in place of any kept past the size.
    void push_back(ScoreModifierEntryRef entry) {
        ++_stamp;
        if (_size < _slots.size()) {
            _slots[_size] = std::move(entry);
            _leave_light(_size);
        } else {
            _slots.push_back(std::move(entry));
            _lights.emplace_back();
        }
        ++_size;
    }
    /// The entry kept at the next place, appended, when nothing but this list holds it; else
    /// null and nothing appended. Inline: every add of a hit asks.
    ScoreModifierEntry* take_kept() {
        if (_size < _slots.size()) {
            ScoreModifierEntryRef& kept = _slots[_size];
            if (kept.use_count() == 1) {
                ++_stamp;
                _leave_light(_size);
                ++_size;
                return kept.get();
            }
        }
        return nullptr;
    }
    /// A light record appended at the next place, to be filled by the caller. Inline: the rules
    /// record several a hit, and a place that held one on the last action holds one again.
    [[gnu::always_inline]] Light& append_light() {
        ++_stamp;
        if (_size == _slots.size()) {
            _slots.emplace_back();
            _lights.emplace_back();
        }
        Light& light = _lights[_size];
        if (!light.pending) {
            _enter_light(_size);
        }
        ++_size;
        ++_pending;
        return light;
    }
    /// Empty; the entries and records stay kept past the size (up to `MAX_KEPT`).
    void clear() {
        ++_stamp;
        _size = 0;
        _pending = 0;
        if (_slots.size() > MAX_KEPT) {
            _slots.resize(MAX_KEPT);
            _lights.resize(MAX_KEPT);
        }
    }

private:
    /// Place `index` goes from its entry to a light record: a kept entry lets its items go, as
    /// taking it up again would have, and one held elsewhere is theirs.
    void _enter_light(size_t index);
    /// Place `index` holds its entry again: a record it kept (one read as its entry too) lets
    /// its items go.
    void _leave_light(size_t index) {
        Light& light = _lights[index];
        light.pending = false;
        if (light.source) {
            light.source.reset();
        }
        if (light.target) {
            light.target.reset();
        }
    }
    /// Makes the entry of place `index`'s record, in the entry kept there when nobody else holds
    /// it. The record keeps its handles: a later record may point at its target.
    void _materialize(size_t index) const;
    void _materialize_all() const;

    // Read as entries through const accessors, which make the entries of pending records.
    mutable std::vector<ScoreModifierEntryRef> _slots;
    /// By place, beside `_slots`.
    mutable std::vector<Light> _lights;
    size_t _size = 0;
    /// Places below the size holding a light record.
    mutable size_t _pending = 0;
    /// `stamp`; a record made an entry changes it too, as its entry may be changed from then on.
    mutable uint64_t _stamp;

    /// A new list's stamp, far from every other list's: a list changes far fewer times than that.
    static uint64_t _first_stamp();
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
