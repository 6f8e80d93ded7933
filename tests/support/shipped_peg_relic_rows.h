#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/rng.h"
#include "engine/physics/physics_world.h"
#include "game/actions/action_frame.h"
#include "game/actions/commands/add_cash_command.h"
#include "game/board/actors/ball.h"
#include "game/board/actors/bucket.h"
#include "game/items/bucket_deck.h"
#include "game/items/item.h"
#include "game/items/item_rule.h"
#include "game/itemtext/feedback_text.h"
#include "tests/support/shipped_board.h"

namespace test {

/// One row of a table of shipped items: the item, what its card promises, and the play on a
/// ShippedBoard that shows its rule acting. The play builds its own board from the shipped
/// definitions and checks what the rule did with the numbers read from the item's definition.
struct ShippedItemRow {
    const char* catalog_id;
    /// What the row shows, in a few words; printed with every failure of the row.
    const char* shows;
    std::function<void(ShippedBoard&)> play;
};

inline void PrintTo(const ShippedItemRow& row, std::ostream* out) {
    *out << row.catalog_id;
}

/// Names a parameterised row after its item ("peg_relay").
inline std::string shipped_row_name(const ::testing::TestParamInfo<ShippedItemRow>& info) {
    std::string name = info.param.catalog_id;
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

/// The test of a table of rows: each row plays on a board of its own. Chance rolls draw from the
/// global stream, so a fixed seed keeps every row repeatable.
class ShippedItemTable : public ::testing::TestWithParam<ShippedItemRow> {
protected:
    void SetUp() override {
        _saved = eng::Rng::global().state();
        eng::Rng::global().seed(39);
    }
    void TearDown() override { eng::Rng::global().set_state(_saved); }

    void play_row() {
        const ShippedItemRow& row = GetParam();
        SCOPED_TRACE(std::string(row.catalog_id) + ": " + row.shows);
        ShippedBoard board;
        row.play(board);
    }

private:
    eng::Rng::State _saved;
};

/// A tunable of the item's rule `rule_index`, as its definition sets it; fails the test when the
/// item has no such rule or tunable.
inline eng::Variant tunable(const game::ItemRef& item, std::string_view name, size_t rule_index = 0) {
    EXPECT_NE(item, nullptr);
    if (!item || rule_index >= item->rules.size() || !item->rules[rule_index]) {
        ADD_FAILURE() << (item ? item->catalog_id : "null") << " has no rule " << rule_index;
        return {};
    }
    eng::Variant value = item->rules[rule_index]->get_tunable(name);
    EXPECT_FALSE(value.is_null()) << item->catalog_id << " has no tunable " << name;
    return value;
}
inline int64_t tunable_int(const game::ItemRef& item, std::string_view name, size_t rule_index = 0) {
    return tunable(item, name, rule_index).as_int();
}
inline double tunable_real(const game::ItemRef& item, std::string_view name, size_t rule_index = 0) {
    return tunable(item, name, rule_index).as_float();
}

/// The values of the score entries one step's actions of `action_type` put on `lane` on behalf of
/// `source` (any source for null).
inline std::vector<double> lane_values(const BoardStep& step, std::string_view action_type,
                                       std::string_view lane, const game::Item* source = nullptr) {
    std::vector<double> values;
    for (const auto& frame : step.of(action_type)) {
        for (const auto& entry : frame->settlement->trace->entries) {
            if (entry->lane == lane && (source == nullptr || entry->source_item.get() == source ||
                                        entry->source_item_id == source->id())) {
                values.push_back(entry->value);
            }
        }
    }
    return values;
}
inline double lane_sum(const BoardStep& step, std::string_view action_type, std::string_view lane,
                       const game::Item* source = nullptr) {
    double sum = 0.0;
    for (const double value : lane_values(step, action_type, lane, source)) {
        sum += value;
    }
    return sum;
}

/// The distinct commands of one type a step committed: a world change that waits for the board's
/// flush is recorded again when the flush carries it out.
inline std::vector<game::GameplayCommandRef> distinct_commands(const BoardStep& step,
                                                               std::string_view type_name) {
    std::vector<game::GameplayCommandRef> found;
    for (const auto& command : step.commands(type_name)) {
        if (std::find(found.begin(), found.end(), command) == found.end()) {
            found.push_back(command);
        }
    }
    return found;
}

/// The cash the step's cash commands gave.
inline double cash_commanded(const BoardStep& step) {
    double cash = 0.0;
    for (const auto& command : distinct_commands(step, "add_cash")) {
        cash += std::static_pointer_cast<game::AddCashCommand>(command)->amount;
    }
    return cash;
}

/// The item's stat as the board reads it, with the run's modifiers.
inline double stat(ShippedBoard& board, const game::ItemRef& item, std::string_view stat_id) {
    return item ? item->get_stat_value(stat_id, &board.run.ensure_stat_modifier_registry()) : 0.0;
}

/// Moves the board on by one physics frame without stepping its world (the balls stay where they
/// are): the actions that follow get a new frame's action budget, as a long shot spreads its hits
/// over many frames in the game.
inline void next_frame(ShippedBoard& board) {
    board.board->set_auto_step(false);
    board.stage.process_physics(eng::PhysicsWorld::FIXED_STEP);
    board.board->set_auto_step(true);
}

/// Deals a field of the shipped buckets, in positions 0, 1, ..., as the run's bucket deck holds it,
/// so that what uses a field card up (or takes it out of the deck) finds it there.
inline void deal_buckets(ShippedBoard& board, const std::vector<std::string>& catalog_ids) {
    if (!board.run.bucket_deck) {
        board.run.bucket_deck = std::make_shared<game::BucketDeck>();
    }
    board.run.bucket_deck->initialized = true;
    board.run.bucket_deck->field_pile = catalog_ids;
    for (size_t i = 0; i < catalog_ids.size(); ++i) {
        board.set_bucket(static_cast<int64_t>(i), catalog_ids[i]);
    }
}

/// `ball` landing in bucket `index` through the bucket's own landing, as its contact lands it: the
/// ball counts as landed (refires ask for that) and lands once per drop.
inline BoardStep land_in_bucket(ShippedBoard& board, game::Ball* ball, int64_t index) {
    return board.record([&] {
        game::Bucket* bucket = board.bucket(index);
        EXPECT_NE(bucket, nullptr) << "no bucket " << index;
        EXPECT_NE(ball, nullptr);
        if (bucket != nullptr && ball != nullptr) {
            ball->set_global_pos(bucket->get_global_position());
            EXPECT_TRUE(bucket->process_landing(*ball)) << "bucket " << index << " took no landing";
        }
    });
}

/// The hit score the ball's base gives per hit-score layer on a hit.
inline double per_layer(ShippedBoard& board, const std::shared_ptr<game::BallItem>& ball) {
    return stat(board, ball, "score") * game::ItemRule::HIT_SCORE_LAYER_BALL_SCORE_FACTOR;
}

/// Whether the board showed this text, or the player's words for this feedback key.
inline bool shown(const ShippedBoard& board, std::string_view text) {
    const std::string words = game::FeedbackText::text(text);
    return std::find_if(board.texts.begin(), board.texts.end(), [&](const std::string& shown_text) {
               return shown_text == text || shown_text == words;
           }) != board.texts.end();
}

}  // namespace test
