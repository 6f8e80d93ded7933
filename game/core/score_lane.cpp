/*
 * Builds the lane table on the first lookup and answers every question about a lane from it.
 * Lookups by id all go through find(), which hands out pointers into a table that is never
 * rebuilt, so callers may keep them and compare rows by address. The text functions turn an id or
 * a value into translation keys and fall back to a readable result when the lane or its text is
 * missing.
 */
#include "game/core/score_lane.h"

#include <array>
#include <string>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/text_filler.h"
#include "engine/core/translation.h"
#include "game/core/short_number_text.h"

namespace game {

namespace {

constexpr const char* PEG_HIT = "peg_hit_score";
constexpr const char* BUCKET_LAND = "bucket_land_score";
constexpr const char* DESTROY_GROWTH = "destroy_growth";

// The key for lanes that name none of their own: "add" gives "score_lane.value.add".
std::string operation_value_key(std::string_view operation) {
    return eng::fill_text("score_lane.value.%s", {eng::Variant(operation)});
}

// The rows and an index into them. The index holds views of the rows' own id strings and pointers
// to the rows, so a copy of this struct would still refer to the first one's rows; it is built in
// place in table() and stays there.
struct LaneTable {
    std::array<ScoreLaneDefinition, ScoreLane::LANE_COUNT> rows;
    std::unordered_map<std::string_view, const ScoreLaneDefinition*> by_id;

    LaneTable() {
        struct Row {
            const char* id;
            const char* type;
            const char* operation;
            int64_t order;
            const char* value_key;  // null: the operation's key
            // -1 when the formula does not read the lane.
            int figure;
        };
        // The figure must come from the enum that matches the operation, since the number alone
        // does not tell them apart: ADD_HIT_BASE_SCORE, MUL_HIT_BASE and OVR_HIT are all 0.
        // LANE_COUNT has to change together with the rows: one row too many does not compile, and
        // one too few leaves a null id that no string can be built from. Order numbers are
        // distinct within a settlement type but repeat across types, and the rows are not listed
        // in that order.
        const Row source[ScoreLane::LANE_COUNT] = {
            {ScoreLane::HIT_BASE_SCORE_ADD, PEG_HIT, ScoreLane::OP_ADD, 30, nullptr,
             ScoreLane::ADD_HIT_BASE_SCORE},
            {ScoreLane::PEG_MULTIPLIER_ADD, PEG_HIT, ScoreLane::OP_ADD, 20, "score_lane.value.mult_delta",
             ScoreLane::ADD_PEG_MULTIPLIER},
            {ScoreLane::HIT_BASE_MULTIPLIER, PEG_HIT, ScoreLane::OP_MULTIPLY, 35,
             "score_lane.value.multiplier", ScoreLane::MUL_HIT_BASE},
            {ScoreLane::HIT_STAT_MULTIPLY, PEG_HIT, ScoreLane::OP_MULTIPLY, 37, "score_lane.value.multiplier",
             -1},
            {ScoreLane::HIT_EXTRA_MULTIPLIER, PEG_HIT, ScoreLane::OP_MULTIPLY, 40,
             "score_lane.value.multiplier", ScoreLane::MUL_HIT_EXTRA},
            {ScoreLane::HIT_SCORE_OVERRIDE, PEG_HIT, ScoreLane::OP_OVERRIDE, 50, "score_lane.value.override",
             ScoreLane::OVR_HIT},
            {ScoreLane::TEMP_BALL_SATURATION, PEG_HIT, ScoreLane::OP_MULTIPLY, 60,
             "score_lane.value.multiplier", -1},
            {ScoreLane::BUCKET_BASE_SCORE_ADD, BUCKET_LAND, ScoreLane::OP_ADD, 10, nullptr,
             ScoreLane::ADD_BUCKET_BASE_SCORE},
            {ScoreLane::BUCKET_MONEY_VALUE_ADD, BUCKET_LAND, ScoreLane::OP_ADD, 20, nullptr,
             ScoreLane::ADD_BUCKET_MONEY_VALUE},
            {ScoreLane::BUCKET_BASE_MULTIPLIER, BUCKET_LAND, ScoreLane::OP_MULTIPLY, 25,
             "score_lane.value.multiplier", ScoreLane::MUL_BUCKET_BASE},
            {ScoreLane::BUCKET_EXTRA_MULTIPLIER, BUCKET_LAND, ScoreLane::OP_MULTIPLY, 30,
             "score_lane.value.multiplier", ScoreLane::MUL_BUCKET_EXTRA},
            {ScoreLane::CAPPED_CASH_GAIN, BUCKET_LAND, ScoreLane::OP_ADD, 90, "score_lane.value.money_add",
             ScoreLane::ADD_CASH_CAPPED},
            {ScoreLane::UNCAPPED_CASH_GAIN, BUCKET_LAND, ScoreLane::OP_ADD, 100, "score_lane.value.money_add",
             ScoreLane::ADD_CASH_UNCAPPED},
            {ScoreLane::BUCKET_BASE_SCORE_OVERRIDE, BUCKET_LAND, ScoreLane::OP_OVERRIDE, 110,
             "score_lane.value.override", ScoreLane::OVR_BUCKET_BASE},
            {ScoreLane::BUCKET_MONEY_VALUE_OVERRIDE, BUCKET_LAND, ScoreLane::OP_OVERRIDE, 111,
             "score_lane.value.override", ScoreLane::OVR_BUCKET_MONEY},
            {ScoreLane::DESTROY_GROWTH_MULTIPLIER, DESTROY_GROWTH, ScoreLane::OP_MULTIPLY, 20,
             "score_lane.value.multiplier", ScoreLane::MUL_DESTROY},
        };
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row& row = source[i];
            ScoreLaneDefinition& definition = rows[i];
            definition.lane_id = row.id;
            definition.settlement_type = row.type;
            definition.operation = row.operation;
            definition.order = row.order;
            definition.label_key = std::string("score_lane.") + row.id;
            definition.value_key =
                row.value_key ? std::string(row.value_key) : operation_value_key(row.operation);
            definition.figure = row.figure;
            using Counted = ScoreLaneDefinition::Counted;
            // A view, so the comparisons below look at the characters; two plain pointers would be
            // compared by address.
            const std::string_view operation = row.operation;
            // The figure is tested before the operation: hit_stat_multiply multiplies by name, but
            // its -1 makes it NO. Whatever is neither add nor multiply ends as OVERRIDE, so a new
            // operation needs its own case here.
            definition.counted = row.figure < 0                        ? Counted::NO
                                 : operation == ScoreLane::OP_ADD      ? Counted::ADD
                                 : operation == ScoreLane::OP_MULTIPLY ? Counted::MULTIPLY
                                                                       : Counted::OVERRIDE;
            // The key views lane_id inside the row, so the id must be set before this and never
            // altered after. With a duplicate id the first row would keep the entry.
            by_id.emplace(definition.lane_id, &definition);
        }
    }
};

const LaneTable& table() {
    static const LaneTable lanes;
    return lanes;
}

}  // namespace

const ScoreLaneDefinition* ScoreLane::find(std::string_view lane_id) {
    const auto& lanes = table().by_id;
    const auto found = lanes.find(lane_id);
    return found == lanes.end() ? nullptr : found->second;
}

// Returns a copy, unlike find(). The row for an unknown id has empty texts, order 0, figure -1 and
// Counted::NO, so it counts for nothing.
ScoreLaneDefinition ScoreLane::require_definition(std::string_view lane_id) {
    if (const ScoreLaneDefinition* definition = find(lane_id)) {
        return *definition;
    }
    eng::Log::error("ScoreLane", eng::fill_text("unregistered lane %s", {eng::Variant(lane_id)}));
    return {};
}

std::string ScoreLane::operation(std::string_view lane_id) {
    const ScoreLaneDefinition* definition = find(lane_id);
    return definition ? definition->operation : std::string();
}

std::string ScoreLane::settlement_type(std::string_view lane_id) {
    const ScoreLaneDefinition* definition = find(lane_id);
    return definition ? definition->settlement_type : std::string();
}

int64_t ScoreLane::order(std::string_view lane_id) {
    const ScoreLaneDefinition* definition = find(lane_id);
    // The table's orders start at 10, so 0 never belongs to a listed lane.
    return definition ? definition->order : 0;
}

std::string ScoreLane::breakdown_name(std::string_view lane_id) {
    // The key is built from the id without a lookup, so an id outside the table can still have a
    // translated label.
    return tr_text(std::string("score_lane.") + std::string(lane_id));
}

std::string ScoreLane::value_text(std::string_view lane_id, double value) {
    const ScoreLaneDefinition* definition = find(lane_id);
    const std::string key = definition ? definition->value_key : operation_value_key(OP_ADD);
    const std::string number = ShortNumberText::format_number(value);
    const eng::Translation& translation = eng::Translation::instance();
    // Asked first because tr() would give the key back for a missing text, and the player would
    // read that key in place of the number.
    if (!translation.has(key)) {
        return number;
    }
    // The template is translated content: filled, never used as a format string.
    return eng::fill_text(translation.tr(key), {eng::Variant(number)});
}

std::string ScoreLane::tr_text(std::string_view key) {
    return eng::Translation::instance().tr(key);
}

}  // namespace game
