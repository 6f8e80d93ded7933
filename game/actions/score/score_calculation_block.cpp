#include "game/actions/score/score_calculation_block.h"

#include <cmath>
#include <string>
#include <utility>

#include "game/actions/same_text.h"
#include "game/actions/score/score_settlement.h"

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
    source_keys.resize(1);
    source_keys.front().clear();
    add_totals = {};
    multiply_totals = {};
    override_winners = {};
    by_source.resize(1);
    by_source.front() = SourceFigures{};
    first_item_entry.resize(1);
    first_item_entry.front() = -1;
}

void ScoreCalculationBlock::set_settlement_type(std::string_view type) {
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

int32_t ScoreCalculationBlock::source_index(std::string_view source_item_id,
                                            std::string_view source_catalog_id) {
    constexpr std::string_view CATALOG_PREFIX = "catalog:";
    if (source_item_id.empty() && source_catalog_id.empty()) {
        return 0;
    }
    // Compared in place: building the key for every entry would allocate on every hit.
    const bool by_catalog = source_item_id.empty();
    for (size_t i = 1; i < source_keys.size(); ++i) {
        const std::string_view key = source_keys[i];
        const bool same = by_catalog ? key.size() == CATALOG_PREFIX.size() + source_catalog_id.size() &&
                                           key.starts_with(CATALOG_PREFIX) && key.ends_with(source_catalog_id)
                                     : same_text(key, source_item_id);
        if (same) {
            return static_cast<int32_t>(i);
        }
    }
    if (by_catalog) {
        std::string key;
        key.reserve(CATALOG_PREFIX.size() + source_catalog_id.size());
        key.append(CATALOG_PREFIX).append(source_catalog_id);
        source_keys.push_back(std::move(key));
    } else {
        source_keys.emplace_back(source_item_id);
    }
    by_source.emplace_back();
    first_item_entry.push_back(-1);
    return static_cast<int32_t>(source_keys.size() - 1);
}

namespace {

// True when `a` comes before `b` as an override winner.
bool precedes(const ScoreCalculationBlock::Override& a, const ScoreCalculationBlock::Override& b) {
    return a.priority > b.priority || (a.priority == b.priority && a.order > b.order);
}

}  // namespace

void ScoreCalculationBlock::finalize_overrides() {
    for (int figure = 0; figure < ScoreLane::OVERRIDE_FIGURE_COUNT; ++figure) {
        OverrideWinners& winners = override_winners[static_cast<size_t>(figure)];
        winners = OverrideWinners{};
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
