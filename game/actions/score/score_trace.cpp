/*
 * Moves places of an entry list between light records and full entries, and fills and empties the
 * trace around that list.
 */
#include "game/actions/score/score_trace.h"

#include <utility>

namespace game {

uint64_t ScoreEntryList::_first_stamp() {
    thread_local uint64_t lists = 0;
    // The first list on a thread starts at 4294967296 and the second at 8589934592, leaving 2^32
    // changes between them.
    return ++lists << 32U;
}

void ScoreEntryList::_enter_light(size_t index) {
    ScoreModifierEntryRef& kept = _slots[index];
    if (kept && kept.use_count() == 1) {
        kept->source_item.reset();
        kept->target_item.reset();
    } else {
        // Dropping only this list's share leaves the entry intact for whoever still holds it.
        kept.reset();
    }
    _lights[index].pending = true;
}

void ScoreEntryList::_materialize(size_t index) const {
    Light& record = _lights[index];
    ScoreModifierEntryRef& slot = _slots[index];
    if (!slot || slot.use_count() != 1) {
        slot = std::make_shared<ScoreModifierEntry>();
    }
    record.pending = false;
    --_pending;
    ++_stamp;
    // The const source cannot be moved from, so the record still has it for later `target_of`
    // calls.
    slot->take_up(*record.lane, record.value, *record.duration, std::as_const(record.source),
                  target_of(index), record.priority);
}

void ScoreEntryList::_materialize_all() const {
    for (size_t index = 0; index < _size && _pending != 0; ++index) {
        if (_lights[index].pending) {
            _materialize(index);
        }
    }
}

void ScoreTrace::add(ScoreModifierEntryRef entry) {
    if (entry) {
        entries.push_back(std::move(entry));
    }
}

void ScoreTrace::clear() {
    entries.clear();
    resolved_score = 0.0;
    resolved_cash_capped = 0.0;
    resolved_cash_uncapped = 0.0;
    result_breakdown.clear();
}

}  // namespace game
