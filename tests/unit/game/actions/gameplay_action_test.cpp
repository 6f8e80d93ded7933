/*
 * Exercises the values an action carries: the payload it copies while sharing the objects inside,
 * the sources and targets that name its participants, and the ActionValue that holds a plain
 * value, an item, an actor or a record. The tests build these through their factories and
 * constructors, change or free the original object, then read it back through typed getters or
 * describe(). A mismatched type, a null pointer and a freed object read as empty rather than fail.
 * Share counts are compared around copies and moves, so a new line between two counts must not
 * take or drop a share.
 */
#include "game/actions/gameplay_action.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/actions/action_result.h"
#include "game/actions/command_dispatch/gameplay_command.h"
#include "game/items/ball_item.h"
#include "game/items/hit_event.h"
#include "game/items/peg_item.h"
#include "tests/support/actions_fakes.h"

namespace {

using game::ActionPayload;
using game::ActionSource;
using game::ActionTarget;
using game::ActionValue;
using game::GameplayAction;

// Entries are copied at make, so changing the caller's payload afterwards does not reach the
// action: amount stays 2 after the caller sets 99. An item inside an entry is still the same
// object on both sides, so damage written through the caller's pointer reads as 7.0 through the
// action.
TEST(GameplayAction, MakeCopiesThePayloadButSharesItsObjects) {
    auto ball_item = test::make_actions_item<game::BallItem>("ball_1");
    ActionPayload raised{{"amount", 2}, {"ball_item", ball_item}};
    auto action =
        GameplayAction::make(game::ActionType::CASH_GAIN, raised, ActionSource::from_system("cash"));
    raised.set("amount", 99);
    EXPECT_EQ(action->get_payload("amount").as_int(), 2);
    ball_item->damage = 7.0;
    EXPECT_DOUBLE_EQ(action->get_payload("ball_item").item<game::BallItem>()->damage, 7.0);

    EXPECT_EQ(action->action_id, 0);
    EXPECT_EQ(action->status, "pending");
    EXPECT_TRUE(action->targets.empty());
    EXPECT_EQ(action->source->system_label, "cash");
}

TEST(GameplayAction, AFreedActorReadsAsNoneNotAsTheDefault) {
    auto peg = std::make_unique<test::ActionsFakePeg>();
    // The cast stores the fake as its PegActor base, the type it is read back as below.
    auto action =
        GameplayAction::make(game::ActionType::PEG_HIT, {{"peg", static_cast<game::PegActor*>(peg.get())}});
    EXPECT_EQ(action->get_payload("peg").actor<game::PegActor>(), peg.get());
    peg.reset();
    // The key is still in the payload, so the default 5 is not used: it stands in for a missing
    // key, not for an actor that has gone.
    EXPECT_TRUE(action->get_payload("peg", 5).is_none());
    EXPECT_TRUE(action->payload.lookup("peg")->is_freed());
    // Clearing reports how many entries it emptied, here the single peg, and keeps the key, which
    // is why the later read still gives none instead of 5.
    EXPECT_EQ(action->payload.clear_freed_objects(), 1u);
    EXPECT_TRUE(action->payload.has("peg"));
    EXPECT_TRUE(action->get_payload("peg", 5).is_none());
}

// Objects are dropped from the described payload, and the payload key itself tells two cases
// apart: an action that carried only objects shows an empty dictionary, while one raised with no
// payload has no such key. The source key is likewise left out when the action has no source.
TEST(GameplayAction, DescribeKeepsOnlyPlainPayloadValues) {
    auto only_objects = GameplayAction::make(
        game::ActionType::PEG_HIT,
        {{"peg_item", std::make_shared<game::PegItem>()}, {"hit_event", std::make_shared<game::HitEvent>()}});
    only_objects->action_id = 4;
    const eng::Dictionary described = only_objects->describe();
    EXPECT_EQ(described.get("action_id").str(), "4");
    EXPECT_EQ(described.get("action_type").str(), "peg_hit");
    EXPECT_EQ(described.get("status").str(), "pending");
    EXPECT_EQ(described.get("chain_depth").as_int(), 0);
    ASSERT_TRUE(described.has("payload"));
    EXPECT_TRUE(described.get("payload").as_dictionary().empty());
    EXPECT_FALSE(described.has("source"));

    EXPECT_FALSE(GameplayAction::make(game::ActionType::ROUND_START)->describe().has("payload"));

    auto mixed = GameplayAction::make(game::ActionType::ROUND_END,
                                      {{"include_relics", false}, {"item", std::make_shared<game::Item>()}},
                                      ActionSource::from_system("round_end"));
    const eng::Dictionary mixed_description = mixed->describe();
    // A false is a plain value and must survive the filter; only the item beside it goes.
    EXPECT_EQ(mixed_description.get("payload").as_dictionary(), (eng::Dictionary{{"include_relics", false}}));
    EXPECT_EQ(mixed_description.get("source").as_dictionary().get("system_label").str(), "round_end");
}

TEST(ActionSourceAndTarget, MissingItemsAndActorsGiveEmptyIds) {
    auto source = ActionSource::from_item(nullptr, "source_ball", "rule", "imperishable");
    EXPECT_EQ(source->catalog_id, "");
    EXPECT_EQ(source->describe().get("item_id").str(), "");
    EXPECT_EQ(source->describe().get("keyword_id").str(), "imperishable");

    auto target = ActionTarget::from_peg("target_peg", nullptr);
    EXPECT_EQ(target->role, "target_peg");
    EXPECT_EQ(target->item, nullptr);
    EXPECT_EQ(target->catalog_id(), "");
    // The whole dictionary is compared, so a null peg must not add a key of its own, unlike the
    // ball flag that a target with an actor shows in the next test.
    EXPECT_EQ(target->describe(), (eng::Dictionary{{"role", "target_peg"}, {"catalog_id", ""}}));
}

TEST(ActionSourceAndTarget, ActorParticipantsTakeTheActorsItems) {
    // The targets only point at these stack objects, so the ball and the bucket must outlive them.
    test::ActionsFakeBall ball;
    ball.carried_item = test::make_actions_item<game::BallItem>("ball_3", "ball.standard");
    test::ActionsFakeBucket bucket;
    bucket.item = test::make_actions_item<game::BucketItem>("bucket_1", "bucket.gold");

    auto from_ball = ActionTarget::from_ball("source_ball", &ball);
    EXPECT_EQ(from_ball->item, ball.carried_item);
    EXPECT_EQ(from_ball->ball.get(), &ball);
    // The actor shows up as the flag true and not as a pointer; the catalogue id comes from the
    // item the ball carries.
    EXPECT_EQ(from_ball->describe(),
              (eng::Dictionary{{"role", "source_ball"}, {"catalog_id", "ball.standard"}, {"ball", true}}));

    auto from_bucket = ActionTarget::from_bucket("landed_bucket", &bucket);
    EXPECT_EQ(from_bucket->item, bucket.item);
    EXPECT_TRUE(from_bucket->describe().get("bucket").as_bool());

    auto item = test::make_actions_item("relic_1", "relic.lens");
    auto described = ActionSource::from_item(item, "equipped_relic", "lens_rule")->describe();
    EXPECT_EQ(described.get("item_id").str(), "relic_1");
    EXPECT_EQ(described.get("catalog_id").str(), "relic.lens");
    EXPECT_EQ(described.get("role").str(), "equipped_relic");
}

TEST(ActionValue, RecordsAreReadBackByTheirFamilyOrExactType) {
    auto command = test::ActionsTestCommand::make("refire_ball", nullptr);
    ActionValue as_command(command);
    EXPECT_EQ(as_command.object<game::GameplayCommand>(), command);
    EXPECT_EQ(as_command.object<test::ActionsTestCommand>(), command);
    // Asking for an unrelated record type gives null instead of misreading the stored pointer. The
    // same holds below for a hit asked for as a command and a ball item asked for as a peg item.
    EXPECT_EQ(as_command.object<game::HitEvent>(), nullptr);

    auto hit = std::make_shared<game::HitEvent>();
    ActionValue as_hit(hit);
    EXPECT_EQ(as_hit.object<game::HitEvent>(), hit);
    EXPECT_EQ(as_hit.object<game::GameplayCommand>(), nullptr);

    ActionValue ball_item(test::make_actions_item<game::BallItem>("b"));
    EXPECT_NE(ball_item.item<game::BallItem>(), nullptr);
    EXPECT_EQ(ball_item.item<game::PegItem>(), nullptr);
    EXPECT_EQ(ball_item.value(), eng::Variant());

    // An empty Variant and a null item pointer both become none, so a reader has one empty state
    // to test for.
    EXPECT_TRUE(ActionValue(eng::Variant()).is_none());
    EXPECT_TRUE(ActionValue(std::shared_ptr<game::Item>()).is_none());
    EXPECT_EQ(ActionValue(2.5), ActionValue(2.5));
    EXPECT_FALSE(ActionValue(2.5) == ActionValue(hit));
}

// A look in place answers as a share would, for an owned or a borrowed record, and a freed
// record reads as none either way.
TEST(ActionValue, ARecordLookedAtInPlaceIsTheOneItsShareGives) {
    auto command = test::ActionsTestCommand::make("refire_ball", nullptr);
    auto hit = std::make_shared<game::HitEvent>();
    struct Case {
        const char* label;
        ActionValue value;
    };
    const std::vector<Case> cases = {
        {"an owned command", ActionValue(command)},
        {"an owned hit", ActionValue(hit)},
        {"a borrowed hit", ActionValue::borrowed(hit)},
        {"a borrowed command", ActionValue::borrowed(command)},
        {"an item", ActionValue(test::make_actions_item<game::BallItem>("b"))},
        {"a plain value", ActionValue(2.5)},
        {"none", ActionValue()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // For a type the record is not, both sides are null, so the rows with an item, a plain
        // value or none fit the same comparison.
        EXPECT_EQ(c.value.object_in_place<game::HitEvent>(), c.value.object<game::HitEvent>().get());
        EXPECT_EQ(c.value.object_in_place<game::GameplayCommand>(),
                  c.value.object<game::GameplayCommand>().get());
        EXPECT_EQ(c.value.object_in_place<test::ActionsTestCommand>(),
                  c.value.object<test::ActionsTestCommand>().get());
    }
    // The loop would also pass if both reads gave null, so the borrowed records are checked
    // against their real addresses. The indexes follow the order of the table.
    EXPECT_EQ(cases[2].value.object_in_place<game::HitEvent>(), hit.get());
    EXPECT_EQ(cases[3].value.object_in_place<test::ActionsTestCommand>(), command.get());

    // Moved along, a borrowed record stays borrowed and takes no share; a copy owns one.
    ActionValue borrowed = ActionValue::borrowed(hit);
    // Counted after the borrow, so the move must leave this number as it is and the copy must
    // raise it by exactly one.
    const long shares = hit.use_count();
    ActionValue moved = std::move(borrowed);
    EXPECT_EQ(hit.use_count(), shares);
    EXPECT_EQ(moved.object_in_place<game::HitEvent>(), hit.get());
    const ActionValue copy = moved;
    EXPECT_EQ(hit.use_count(), shares + 1);
    EXPECT_EQ(copy.object_in_place<game::HitEvent>(), hit.get());

    auto gone = std::make_shared<game::HitEvent>();
    const ActionValue freed = ActionValue::borrowed(gone);
    const std::shared_ptr<void> no_owner;
    // The borrowed value holds no share, so gone is the sole owner and this reset destroys the
    // event.
    gone.reset();
    EXPECT_EQ(freed.object_in_place<game::HitEvent>(), nullptr);
    EXPECT_EQ(freed.object<game::HitEvent>(), nullptr);
    EXPECT_EQ(freed.object_sharing<game::HitEvent>(no_owner), nullptr);
    EXPECT_FALSE(freed.as_bool());
    EXPECT_TRUE(ActionValue(freed).is_none());
}

TEST(ActionValue, EveryKindSurvivesCopiesMovesAndAssignmentsIntoEveryOtherKind) {
    auto item = test::make_actions_item<game::BallItem>("ball_9");
    auto hit = std::make_shared<game::HitEvent>();
    test::ActionsFakePeg peg;
    {
        // The vector's elements are copied out of the initializer list and hold shares of the item
        // and the hit. The inner block ends their life before the use counts are read; without it
        // the counts could not be back at 1.
        const std::vector<ActionValue> kinds = {
            ActionValue(),    ActionValue(std::string(40, 'x')), ActionValue(item), ActionValue(&peg),
            ActionValue(hit), ActionValue::borrowed(hit),
        };
        // Six kinds give 36 pairs, each kind also onto itself, so an assignment must both release
        // what its target held and take on the new content.
        for (const ActionValue& from : kinds) {
            for (const ActionValue& into : kinds) {
                ActionValue copied = into;
                copied = from;
                EXPECT_EQ(copied, from);
                ActionValue moved = into;
                ActionValue source = from;
                moved = std::move(source);
                EXPECT_EQ(moved, from);
                // A value moved from holds nothing any more, whatever it held.
                EXPECT_TRUE(source.is_none());  // NOLINT(bugprone-use-after-move)
                ActionValue self = from;
                const ActionValue& alias = self;
                // Assigning through the alias makes this a self-assignment: an operator that let
                // go of its old content before reading the new would lose the value here.
                self = alias;
                EXPECT_EQ(self, from);
            }
        }
        EXPECT_EQ(kinds[3].actor<game::PegActor>(), &peg);
        EXPECT_EQ(kinds[4].object<game::HitEvent>(), hit);
    }
    // Every copy let go of what it shared.
    EXPECT_EQ(item.use_count(), 1);
    EXPECT_EQ(hit.use_count(), 1);
}

TEST(ActionResult, DescribeCopiesTheBreakdown) {
    game::ActionResult result;
    result.score = 12;
    result.score_value = 12;
    result.guard_reason = "escape_pod";
    result.score_breakdown.push_back({{"lane", "hit_base_score_add"}});
    const eng::Dictionary described = result.describe();
    // Emptied after describe(), so the one entry counted below can come only from the
    // description's own copy.
    result.score_breakdown.clear();
    EXPECT_DOUBLE_EQ(described.get("score").as_float(), 12.0);
    EXPECT_EQ(described.get("guard_reason").str(), "escape_pod");
    EXPECT_FALSE(described.get("cancelled").as_bool());
    EXPECT_EQ(described.get("breakdown").as_array().size(), 1u);
}

}  // namespace
