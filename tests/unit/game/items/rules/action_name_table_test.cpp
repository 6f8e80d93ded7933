/*
 * Checks that the typed action vocabularies (types, phases and roles) turn into their fixed texts
 * and back without loss. Texts go in through from_name(), which yields an optional, and come out
 * through name(). The second test covers code that still holds plain strings: comparisons work
 * from either side and a value converts to std::string by itself.
 */
#include "game/items/rules/action_name_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "game/items/rules/action_phase.h"
#include "game/items/rules/action_role.h"
#include "game/items/rules/action_type.h"

namespace {

using game::ActionPhase;
using game::ActionRole;
using game::ActionType;

// The three vocabularies share one table; the texts are what content, logs and test logs carry,
// so each value must read back as exactly the text it had before it was typed.
TEST(ActionVocabulary, EveryValueReadsAsItsTextAndBack) {
    // name() feeds from_name() for a sample of types. The ASSERT ends the test before an empty
    // optional could be dereferenced.
    for (const ActionType type : {ActionType::PEG_HIT, ActionType::BUCKET_LAND, ActionType::BALL_ROLL,
                                  ActionType::DESTROY_PAYOUT, ActionType::SHOP_ENTER}) {
        const std::optional<ActionType> read = ActionType::from_name(type.name());
        ASSERT_TRUE(read.has_value()) << type.name();
        EXPECT_EQ(*read, type);
    }
    EXPECT_EQ(ActionType::PEG_HIT.name(), "peg_hit");
    EXPECT_EQ(ActionType::BALL_DROP_VELOCITY_READY.name(), "ball_drop_velocity_ready");
    EXPECT_EQ(ActionType::SHOP_ENTER.name(), "shop_enter");
    EXPECT_EQ(ActionPhase::INTENT.name(), "intent");
    EXPECT_EQ(ActionPhase::AFTER.name(), "after");
    EXPECT_EQ(ActionRole::BOARD_PEG.name(), "board_peg");
    EXPECT_EQ(ActionRole::TARGET_ITEM.name(), "target_item");
    // An empty optional never equals a value, so these comparisons also prove that the text was
    // found.
    EXPECT_EQ(ActionPhase::from_name("guard"), ActionPhase::GUARD);
    EXPECT_EQ(ActionRole::from_name("landed_bucket"), ActionRole::LANDED_BUCKET);

    // The empty text is each vocabulary's empty value; anything else unknown is nothing.
    EXPECT_EQ(ActionType::from_name(""), ActionType::NONE);
    EXPECT_EQ(ActionRole::from_name(""), ActionRole::ANY);
    EXPECT_TRUE(ActionRole::ANY.is_any());
    EXPECT_TRUE(ActionType().is_none());
    // Lookup is exact: swapped letters, other case and a trailing space all miss. "modify" is a
    // real text, but a phase's, so it is no action type either.
    for (std::string_view unknown : {"peg_hti", "PEG_HIT", "peg_hit ", "modify"}) {
        EXPECT_FALSE(ActionType::from_name(unknown).has_value()) << unknown;
    }
    EXPECT_FALSE(ActionPhase::from_name("peg_hit").has_value());
    EXPECT_FALSE(ActionRole::from_name("board_pegs").has_value());
}

TEST(ActionVocabulary, ValuesCompareWithTheTextsActionsStillHold) {
    const std::string held = "bucket_land";
    EXPECT_TRUE(held == ActionType::BUCKET_LAND);
    EXPECT_TRUE(ActionType::BUCKET_LAND == held);
    EXPECT_FALSE(held != ActionType::BUCKET_LAND);
    EXPECT_TRUE(std::string_view("peg_hit") != ActionType::BUCKET_LAND);
    const std::string as_text = ActionRole::SOURCE_BALL;
    EXPECT_EQ(as_text, "source_ball");
    EXPECT_NE(ActionPhase::MODIFY, ActionPhase::AFTER);

    // Of the phases asked here, MODIFY and AFTER run bindings; INTENT, RESOLVE and the empty phase
    // do not.
    EXPECT_TRUE(ActionPhase::MODIFY.runs_bindings());
    EXPECT_TRUE(ActionPhase::AFTER.runs_bindings());
    EXPECT_FALSE(ActionPhase::INTENT.runs_bindings());
    EXPECT_FALSE(ActionPhase::RESOLVE.runs_bindings());
    EXPECT_FALSE(ActionPhase::NONE.runs_bindings());
}

}  // namespace
