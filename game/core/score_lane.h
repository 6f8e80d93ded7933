#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/score_lane_definition.h"

namespace game {

/// The fixed table of score lanes: the named ledgers a settlement's entries go on, each with its
/// settlement type, operation, display order and translation keys. Built once on first use and
/// never changed, so it is shared by every settlement. Stateless otherwise.
class ScoreLane {
public:
    ScoreLane() = delete;

    static constexpr const char* OP_ADD = "add";
    static constexpr const char* OP_MULTIPLY = "multiply";
    static constexpr const char* OP_OVERRIDE = "override";

    static constexpr const char* HIT_BASE_SCORE_ADD = "hit_base_score_add";
    static constexpr const char* PEG_MULTIPLIER_ADD = "peg_multiplier_add";
    static constexpr const char* HIT_BASE_MULTIPLIER = "hit_base_multiplier";
    /// Recorded and shown, but the formula does not read it.
    static constexpr const char* HIT_STAT_MULTIPLY = "hit_stat_multiply";
    static constexpr const char* HIT_EXTRA_MULTIPLIER = "hit_extra_multiplier";
    static constexpr const char* HIT_SCORE_OVERRIDE = "hit_base_score_override";
    /// Recorded and shown, but the formula does not read it.
    static constexpr const char* TEMP_BALL_SATURATION = "temp_ball_saturation";
    static constexpr const char* BUCKET_BASE_SCORE_ADD = "bucket_base_score_add";
    static constexpr const char* BUCKET_MONEY_VALUE_ADD = "bucket_money_value_add";
    static constexpr const char* BUCKET_BASE_MULTIPLIER = "bucket_base_multiplier";
    static constexpr const char* BUCKET_EXTRA_MULTIPLIER = "bucket_extra_multiplier";
    static constexpr const char* CAPPED_CASH_GAIN = "capped_cash_gain";
    static constexpr const char* UNCAPPED_CASH_GAIN = "uncapped_cash_gain";
    static constexpr const char* BUCKET_BASE_SCORE_OVERRIDE = "bucket_base_score_override";
    static constexpr const char* BUCKET_MONEY_VALUE_OVERRIDE = "bucket_money_value_override";
    static constexpr const char* DESTROY_GROWTH_MULTIPLIER = "destroy_growth_multiplier";

    static constexpr int LANE_COUNT = 16;

    // Slots of the figures a calculation block keeps (ScoreLaneDefinition::figure).
    enum AddFigure {
        ADD_HIT_BASE_SCORE,
        ADD_PEG_MULTIPLIER,
        ADD_BUCKET_BASE_SCORE,
        ADD_BUCKET_MONEY_VALUE,
        ADD_CASH_CAPPED,
        ADD_CASH_UNCAPPED,
        ADD_FIGURE_COUNT
    };
    enum MultiplyFigure {
        MUL_HIT_BASE,
        MUL_HIT_EXTRA,
        MUL_BUCKET_BASE,
        MUL_BUCKET_EXTRA,
        MUL_DESTROY,
        MULTIPLY_FIGURE_COUNT
    };
    enum OverrideFigure { OVR_HIT, OVR_BUCKET_BASE, OVR_BUCKET_MONEY, OVERRIDE_FIGURE_COUNT };

    /// The lane's row, or null for an id not in the table (silent; see `require_definition`).
    static const ScoreLaneDefinition* find(std::string_view lane_id);
    /// The lane's row; for an unknown id an empty row and the error "ScoreLane: unregistered lane
    /// <id>".
    static ScoreLaneDefinition require_definition(std::string_view lane_id);

    /// "" for an unknown lane.
    static std::string operation(std::string_view lane_id);
    static std::string settlement_type(std::string_view lane_id);
    /// 0 for an unknown lane.
    static int64_t order(std::string_view lane_id);
    /// The translated label ("score_lane.<id>"), or the key when it has no text.
    static std::string breakdown_name(std::string_view lane_id);
    /// The lane's value template filled with the short number text of `value`; the number alone
    /// when the template has no text. An unknown lane uses the "add" template.
    static std::string value_text(std::string_view lane_id, double value);
    /// The translation of `key`, or the key itself.
    static std::string tr_text(std::string_view key);
};

}  // namespace game
