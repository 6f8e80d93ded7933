#include "game/actions/score/score_calculation_block.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include "game/actions/score/score_settlement.h"
#include "game/core/same_text.h"
#include "game/items/item.h"

namespace game {

void ScoreCalculationBlock::clear() {
    // A recycled block mostly had the default type already: compared, not assigned again.
    if (!same_text(settlement_type, DEFAULT_SETTLEMENT_TYPE)) {
        settlement_type.assign(DEFAULT_SETTLEMENT_TYPE);
    }
    formula = Formula::PEG_HIT;
    peg_hit_multiplier = 1.0;
    ball_hit_multiplier = 1.0;
    temp_ball_multiplier = 1.0;
    // Every compilation's keys differ from one another: the next one may rely on them, unless
    // they were the known items' and the keys by index are older.
    _distinct_upto = _keys_known ? 1 : static_cast<size_t>(_count);
    _rewritten.clear();
    _keys_known = false;
    _known_bits = 0;
    // The figures past the sources in use are always neutral, so a source registered later takes
    // them as they are: only what this compilation's sources touched is put back, where writing
    // a whole new set of figures for every source cost more than the rest of registering it.
    // Most sources only added, mostly to one figure: their adds are put back all at once, without
    // asking which (an add no entry touched is 0 already), and the multiplies and overrides they
    // did not touch are left as they are.
    const auto count = static_cast<size_t>(_count);
    constexpr uint32_t FIRST_NOT_ADD = 1U << static_cast<unsigned>(MULTIPLY_BITS_AT);
    if (_touched_any < FIRST_NOT_ADD) {
        // Every figure a source touches is marked in `_touched_any` too (`touch`): when it holds
        // only adds, so does every source, which is a hit's every time, and none needs asking.
        for (size_t source = 0; source < count; ++source) {
            SourceFigures& figures = by_source[source];
            figures.add = {};
            figures.touched = 0;
        }
    } else {
        for (size_t source = 0; source < count; ++source) {
            SourceFigures& figures = by_source[source];
            if (figures.touched < FIRST_NOT_ADD) {
                figures.add = {};
                figures.touched = 0;
                continue;
            }
            _neutralize(figures);
        }
    }
    // A product no entry touched is 1 already, with no zero counted: most hits multiply nothing.
    constexpr uint32_t ANY_MULTIPLY = ((1U << static_cast<unsigned>(ScoreLane::MULTIPLY_FIGURE_COUNT)) - 1U)
                                      << static_cast<unsigned>(MULTIPLY_BITS_AT);
    if ((_touched_any & ANY_MULTIPLY) != 0U) {
        multiply_totals = {};
    }
    _touched_any = 0;
    ++_compilation;
    _count = 1;
    add_totals = {};
    override_winners = {};
    first_item_entry.front() = -1;
    source_texts.front() = SourceText{};
}

void ScoreCalculationBlock::_neutralize(SourceFigures& figures) {
    uint32_t touched = figures.touched;
    while (touched != 0U) {
        const int bit = std::countr_zero(touched);
        touched &= touched - 1U;
        if (bit < MULTIPLY_BITS_AT) {
            figures.add[static_cast<size_t>(bit)] = 0.0;
        } else if (bit < OVERRIDE_BITS_AT) {
            figures.multiply[static_cast<size_t>(bit - MULTIPLY_BITS_AT)] = Product{};
        } else {
            figures.override_entry[static_cast<size_t>(bit - OVERRIDE_BITS_AT)] = Override{};
        }
    }
    figures.touched = 0;
}

std::vector<std::string> ScoreCalculationBlock::source_keys() const {
    std::vector<std::string> keys;
    keys.reserve(static_cast<size_t>(_count));
    for (int32_t index = 0; index < _count; ++index) {
        keys.push_back(source_key(index));
    }
    return keys;
}

void ScoreCalculationBlock::_set_other_settlement_type(std::string_view type) {
    if (!same_text(settlement_type, type)) {
        settlement_type.assign(type);
    }
    if (same_text(type, ScoreSettlement::SETTLEMENT_PEG_HIT)) {
        formula = Formula::PEG_HIT;
    } else if (same_text(type, ScoreSettlement::SETTLEMENT_BUCKET_LAND)) {
        formula = Formula::BUCKET_LAND;
    } else if (same_text(type, ScoreSettlement::SETTLEMENT_DESTROY_GROWTH)) {
        formula = Formula::DESTROY_GROWTH;
    } else {
        formula = Formula::NONE;
    }
}

namespace {

constexpr std::string_view CATALOG_PREFIX = "catalog:";

bool is_catalog_key(std::string_view key, std::string_view catalog_id) {
    return key.size() == CATALOG_PREFIX.size() + catalog_id.size() && key.starts_with(CATALOG_PREFIX) &&
           key.ends_with(catalog_id);
}

}  // namespace

int32_t ScoreCalculationBlock::source_index(std::string_view source_item_id,
                                            std::string_view source_catalog_id, SourceText text) {
    if (source_item_id.empty() && source_catalog_id.empty()) {
        return 0;
    }
    // Compared in place: building the key for every entry would allocate on every hit.
    const bool by_catalog = source_item_id.empty();
    const auto matches = [&](std::string_view key) {
        return by_catalog ? is_catalog_key(key, source_catalog_id) : same_text(key, source_item_id);
    };
    const auto count = static_cast<size_t>(_count);
    // The same items mostly score hit after hit, in the same order: when the key left at this
    // index by the last compilation is the entry's, it is known apart from the keys before it that
    // are still that compilation's, and only those written anew (mostly the peg's) are compared;
    // the search and the copy are skipped.
    const auto rewritten_apart = [&] {
        for (const size_t rewritten : _rewritten) {
            if (matches(_keys[rewritten])) {
                return false;
            }
        }
        return true;
    };
    if (count < _distinct_upto && matches(_keys[count]) && rewritten_apart()) {
        first_item_entry[count] = -1;
        source_texts[count] = text;
        ++_count;
        return static_cast<int32_t>(count);
    }
    for (size_t i = 1; i < count; ++i) {
        if (matches(_keys[i])) {
            return static_cast<int32_t>(i);
        }
    }
    if (count == _keys.size()) {
        _grow_sources(count);
    } else {
        first_item_entry[count] = -1;
    }
    // Written into the key of an earlier compilation: its storage is mostly big enough, and the
    // peg it named mostly had an id of the same length, copied over in place; the general
    // assignment cost more than the rest of registering the source.
    std::string& key = _keys[count];
    if (by_catalog) {
        key.assign(CATALOG_PREFIX).append(source_catalog_id);
    } else if (key.size() == source_item_id.size()) {
        std::memcpy(key.data(), source_item_id.data(), source_item_id.size());
    } else {
        key.clear();
        key.append(source_item_id);
    }
    source_texts[count] = text;
    ++_count;
    if (count < _distinct_upto) {
        _rewritten.push_back(count);
    }
    return static_cast<int32_t>(count);
}

ScoreCalculationBlock::KnownItem* ScoreCalculationBlock::_known_item_probed(const std::shared_ptr<Item>& item,
                                                                            size_t slot) {
    const Item* const raw = item.get();
    KnownItem* free_slot = nullptr;
    for (size_t probed = 0; probed < KNOWN_PROBES; ++probed, slot = (slot + 1) % KNOWN_SLOTS) {
        KnownItem& known = _known[slot];
        if (known.item == raw && !known.held.owner_before(item) && !item.owner_before(known.held)) {
            return &known;
        }
        // A slot another item took in an earlier compilation may be taken over: this one's
        // sources point at the keys of theirs.
        if (free_slot == nullptr && (known.item == nullptr || known.compilation != _compilation)) {
            free_slot = &known;
        }
    }
    // An item without an id is named by its catalogue id, which a compilation finds by its text.
    if (free_slot == nullptr || raw->item_instance_id.empty()) {
        return nullptr;
    }
    free_slot->item = raw;
    free_slot->held = item;
    free_slot->key = raw->item_instance_id;
    free_slot->bit = uint64_t{1} << (std::hash<std::string>{}(free_slot->key) % 64U);
    free_slot->compilation = 0;
    return free_slot;
}

void ScoreCalculationBlock::_grow_sources(size_t index) {
    if (index == _keys.size()) {
        _keys.emplace_back();
        by_source.emplace_back();
        first_item_entry.push_back(-1);
        source_texts.emplace_back();
    }
    if (index >= _known_keys.size()) {
        _known_keys.resize(index + 1, nullptr);
    }
    _source_room = std::min(_keys.size(), _known_keys.size());
}

int32_t ScoreCalculationBlock::_register_known_slow(KnownItem& known, const std::string* item_id, size_t at) {
    if (!_keys_known) {
        // The first known item of the compilation: the keys before it (only "") are read from
        // the known keys from now on.
        _keys_known = true;
        _known_keys[0] = &NO_SOURCE_KEY;
    }
    // Two items of the same id are one source: only a key whose bit another known item of this
    // compilation set may be one of theirs.
    if ((_known_bits & known.bit) != 0U) {
        for (int32_t index = 1; index < _count; ++index) {
            if (same_text(*_known_keys[static_cast<size_t>(index)], known.key)) {
                known.compilation = _compilation;
                known.index = index;
                int32_t& first_item = first_item_entry[static_cast<size_t>(index)];
                if (first_item < 0) {
                    first_item = static_cast<int32_t>(at);
                }
                return index;
            }
        }
    }
    const auto index = static_cast<size_t>(_count);
    _grow_sources(index);
    return _register_known_at(known, item_id, at, index);
}

namespace {

// True when `a` comes before `b` as an override winner.
bool precedes(const ScoreCalculationBlock::Override& a, const ScoreCalculationBlock::Override& b) {
    return a.priority > b.priority || (a.priority == b.priority && a.order > b.order);
}

}  // namespace

void ScoreCalculationBlock::finalize_overrides() {
    constexpr uint32_t ANY_OVERRIDE = ((1U << static_cast<unsigned>(ScoreLane::OVERRIDE_FIGURE_COUNT)) - 1U)
                                      << static_cast<unsigned>(OVERRIDE_BITS_AT);
    if ((_touched_any & ANY_OVERRIDE) == 0U) {
        // Most scores override nothing: no lane has a winner.
        override_winners = {};
        return;
    }
    for (int figure = 0; figure < ScoreLane::OVERRIDE_FIGURE_COUNT; ++figure) {
        OverrideWinners& winners = override_winners[static_cast<size_t>(figure)];
        winners = OverrideWinners{};
        // Most scores override nothing: a lane no source touched has no winner to look for.
        if ((_touched_any & override_bit(figure)) == 0U) {
            continue;
        }
        for (int32_t source = 0; source < source_count(); ++source) {
            const Override& candidate =
                by_source[static_cast<size_t>(source)].override_entry[static_cast<size_t>(figure)];
            if (candidate.order < 0) {
                continue;
            }
            const Override* first = winners.first_source >= 0
                                        ? &by_source[static_cast<size_t>(winners.first_source)]
                                               .override_entry[static_cast<size_t>(figure)]
                                        : nullptr;
            if (!first || precedes(candidate, *first)) {
                winners.second_source = winners.first_source;
                winners.first_source = source;
                continue;
            }
            const Override* second = winners.second_source >= 0
                                         ? &by_source[static_cast<size_t>(winners.second_source)]
                                                .override_entry[static_cast<size_t>(figure)]
                                         : nullptr;
            if (!second || precedes(candidate, *second)) {
                winners.second_source = source;
            }
        }
    }
}

double ScoreCalculationBlock::_add_of_others(int figure, int32_t excluded) const {
    // inf - inf is NaN: sum the other sources again.
    double sum = 0.0;
    for (int32_t source = 0; source < source_count(); ++source) {
        if (source != excluded) {
            sum += by_source[static_cast<size_t>(source)].add[static_cast<size_t>(figure)];
        }
    }
    return sum;
}

double ScoreCalculationBlock::_product_of_others(int figure, int32_t excluded) const {
    // An overflowed, underflowed or NaN product cannot be divided back: inf / inf or 0 / 0 would
    // give NaN. Multiply the other sources' products again instead.
    double product = 1.0;
    for (int32_t source = 0; source < source_count(); ++source) {
        if (source != excluded) {
            product *= by_source[static_cast<size_t>(source)].multiply[static_cast<size_t>(figure)].product;
        }
    }
    return product;
}

}  // namespace game
