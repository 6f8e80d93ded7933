/*
 * Checks the records that describe a ball or peg being destroyed, from request through destroy
 * event to payout. Factories and initialisers take the item and position from the actor when there
 * is one, and a payout then copies those values and keeps a link to its destroy event. Bonus
 * payouts are copies marked as such that still point at the same destroy. The tests also cover
 * missing, moved and freed actors, where the stored item and position have to stand in.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/items/ball_item.h"
#include "game/items/destroy_event.h"
#include "game/items/destroy_payout_event.h"
#include "game/items/destroy_request.h"
#include "game/items/peg_destroy_event.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"
#include "tests/support/fake_board.h"

namespace {

using game::DestroyEvent;
using game::DestroyPayoutEvent;
using game::DestroyRequest;
using game::PegDestroyEvent;

// The fixture is rebuilt for every test, so a test may move its actors without affecting the next
// one. Sources are passed as pointers to these members, and the records are compared against their
// addresses.
class DestroyRecords : public ::testing::Test {
protected:
    void SetUp() override {
        ball.carried_item = std::make_shared<game::BallItem>();
        ball.position = {5, 6};
        peg.item = std::make_shared<game::PegItem>();
        // The item's board position differs by one from the actor's position below, so an expected
        // value of (100, 200) or (101, 201) tells which of the two a record used.
        peg.item->global_peg_position = {100, 200};
        peg.position = {101, 201};
    }

    test::FakeBall ball;
    test::FakeBall other_ball;
    test::FakePeg peg;
    std::shared_ptr<game::RelicItem> relic = std::make_shared<game::RelicItem>();
};

TEST_F(DestroyRecords, BallDestroyFactories) {
    // The ball being destroyed and the ball that caused it are different actors here, so mixing up
    // the two arguments would fail the checks on ball_item or source_ball.
    auto temp = DestroyEvent::make_temp(&ball, DestroyEvent::Source::RELIC, relic, &other_ball, &peg);
    EXPECT_EQ(temp->kind, DestroyEvent::Kind::TEMP);
    EXPECT_EQ(temp->source, DestroyEvent::Source::RELIC);
    EXPECT_EQ(temp->ball_item, ball.carried_item);
    EXPECT_EQ(temp->position, eng::Vector2(5, 6));
    EXPECT_EQ(temp->source_item, relic);
    EXPECT_EQ(temp->source_ball.get(), &other_ball);
    EXPECT_EQ(temp->source_peg.get(), &peg);

    // Without an actor there is nothing to read an item or a place from. The position is marked
    // unset, which keeps it distinct from a real point on the board.
    auto nobody = DestroyEvent::make_temp(nullptr);
    EXPECT_EQ(nobody->ball_item, nullptr);
    EXPECT_TRUE(nobody->position.is_unset());

    EXPECT_EQ(DestroyEvent::make_perm(&ball)->kind, DestroyEvent::Kind::PERMANENT);

    // Destroying by item leaves the actor empty even though a ball carrying this item exists: the
    // factory does not look for it, so the position stays unset as well.
    auto by_item = DestroyEvent::make_perm_by_item(ball.carried_item, DestroyEvent::Source::PEG);
    EXPECT_EQ(by_item->kind, DestroyEvent::Kind::PERMANENT);
    EXPECT_FALSE(by_item->ball);
    EXPECT_EQ(by_item->ball_item, ball.carried_item);
    EXPECT_TRUE(by_item->position.is_unset());

    // A paid removal takes no source argument; the factory fills in SHOP itself.
    auto sold = DestroyEvent::make_paid_remove(ball.carried_item);
    EXPECT_EQ(sold->kind, DestroyEvent::Kind::PAID_REMOVE);
    EXPECT_EQ(sold->source, DestroyEvent::Source::SHOP);
    EXPECT_STREQ(DestroyEvent::source_name(sold->source), "SHOP");
}

// The same event is initialised twice on purpose. The second call has to clear what the first one
// wrote, or a reused record would carry the old peg and source ball into a new destroy.
TEST_F(DestroyRecords, PegDestroyInitialisersFillAndReturnTheRecord) {
    PegDestroyEvent event;
    PegDestroyEvent& same = event.init_temp(&peg, PegDestroyEvent::Source::BALL, nullptr, &ball);
    // The initialiser returns a reference to the record it was called on, not a copy, so calls can
    // be chained.
    EXPECT_EQ(&same, &event);
    EXPECT_EQ(event.kind, PegDestroyEvent::Kind::TEMP);
    EXPECT_EQ(event.peg_item, peg.item);
    EXPECT_EQ(event.position, eng::Vector2(101, 201));
    EXPECT_EQ(event.source_ball.get(), &ball);

    event.init_perm_by_item(peg.item, PegDestroyEvent::Source::SELF);
    EXPECT_EQ(event.kind, PegDestroyEvent::Kind::PERMANENT);
    EXPECT_FALSE(event.peg);
    // With no actor given, a peg falls back to its item's global_peg_position, (100, 200). A ball
    // destroyed by item has no such fallback and stays unset.
    EXPECT_EQ(event.position, eng::Vector2(100, 200));
    EXPECT_FALSE(event.source_ball);
    EXPECT_STREQ(PegDestroyEvent::source_name(event.source), "SELF");
}

// A request keeps the position it was created with and can also ask its actor for the current one.
// The cases cover a live actor that moved, an item without an actor, both together, and an actor
// that has been freed.
TEST_F(DestroyRecords, RequestsFindTheirTargetAndItsPosition) {
    auto ball_request =
        DestroyRequest::make_ball(&ball, DestroyEvent::Kind::PERMANENT, DestroyEvent::Source::BUCKET);
    EXPECT_EQ(ball_request->target_kind, DestroyRequest::TargetKind::BALL);
    // The request holds its source as a plain integer, so the enum value has to be cast before the
    // two can be compared.
    EXPECT_EQ(ball_request->source, static_cast<int64_t>(DestroyEvent::Source::BUCKET));
    EXPECT_EQ(ball_request->get_target_item(), ball.carried_item);
    ball.position = {7, 8};
    EXPECT_EQ(ball_request->get_target_position(), eng::Vector2(7, 8));  // where the actor is now
    EXPECT_EQ(ball_request->position, eng::Vector2(5, 6));

    // From an item alone: the item's board position, which get_target_position then returns.
    auto by_item = DestroyRequest::make_peg(nullptr, peg.item, PegDestroyEvent::Kind::TEMP);
    EXPECT_EQ(by_item->target_kind, DestroyRequest::TargetKind::PEG);
    EXPECT_EQ(by_item->position, eng::Vector2(100, 200));
    EXPECT_EQ(by_item->get_target_position(), eng::Vector2(100, 200));
    EXPECT_EQ(by_item->get_target_item(), peg.item);

    auto given_item = std::make_shared<game::PegItem>();
    // When both are passed, each supplies a different part: the explicit item replaces the one on
    // the peg, while the position still comes from the actor, (101, 201). Passing a null item
    // selects the peg's own item instead.
    auto with_both = DestroyRequest::make_peg(&peg, given_item, PegDestroyEvent::Kind::PERMANENT);
    EXPECT_EQ(with_both->peg_item, given_item);
    EXPECT_EQ(with_both->position, eng::Vector2(101, 201));
    EXPECT_EQ(DestroyRequest::make_peg(&peg, nullptr, PegDestroyEvent::Kind::TEMP)->peg_item, peg.item);

    // A freed actor falls back to the stored position.
    auto gone = std::make_unique<test::FakePeg>();
    gone->position = {1, 2};
    auto request = DestroyRequest::make_peg(gone.get(), nullptr, PegDestroyEvent::Kind::TEMP);
    // Moving the peg after the request was made separates the two possible answers. Once the peg
    // is freed the result is (1, 2), the position stored at creation, and not (3, 4), the last one
    // the actor had.
    gone->position = {3, 4};
    gone.reset();
    EXPECT_EQ(request->get_target_position(), eng::Vector2(1, 2));
}

// The kind is translated between separate enums, so each value is checked by name. The remaining
// checks confirm that the payout carries over the blocked flags, item, actor, position and sources
// of its destroy.
TEST_F(DestroyRecords, PayoutsMapKindsAndCopyTheDestroy) {
    struct BallCase {
        DestroyEvent::Kind kind;
        DestroyPayoutEvent::Kind expected;
    };
    // The last case casts 9, which is outside the kinds listed above it, and expects PERMANENT: an
    // unknown kind is paid out as a permanent destroy.
    for (const BallCase c :
         {BallCase{DestroyEvent::Kind::TEMP, DestroyPayoutEvent::Kind::TEMP},
          BallCase{DestroyEvent::Kind::PERMANENT, DestroyPayoutEvent::Kind::PERMANENT},
          BallCase{DestroyEvent::Kind::PAID_REMOVE, DestroyPayoutEvent::Kind::PAID_REMOVE},
          BallCase{static_cast<DestroyEvent::Kind>(9), DestroyPayoutEvent::Kind::PERMANENT}}) {
        auto event = DestroyEvent::make_temp(&ball);
        // The kind is overwritten after construction so that one factory can serve all the cases,
        // including the value no factory would produce.
        event->kind = c.kind;
        EXPECT_EQ(DestroyPayoutEvent::from_ball_destroy(event)->kind, c.expected);
    }
    struct PegCase {
        PegDestroyEvent::Kind kind;
        DestroyPayoutEvent::Kind expected;
    };
    for (const PegCase c : {PegCase{PegDestroyEvent::Kind::TEMP, DestroyPayoutEvent::Kind::TEMP},
                            PegCase{PegDestroyEvent::Kind::PERMANENT, DestroyPayoutEvent::Kind::PERMANENT}}) {
        auto event = std::make_shared<PegDestroyEvent>();
        event->init_perm(&peg);
        event->kind = c.kind;
        EXPECT_EQ(DestroyPayoutEvent::from_peg_destroy(event)->kind, c.expected);
    }

    auto blocked = DestroyEvent::make_temp(&ball, DestroyEvent::Source::BUCKET, relic, nullptr, &peg);
    // The flags are set before the payout is made because it copies them at that moment.
    blocked->actual_removal_blocked = true;
    blocked->blocked_by_imperishable = true;
    auto payout = DestroyPayoutEvent::from_ball_destroy(blocked);
    EXPECT_TRUE(payout->is_ball_destroy());
    EXPECT_TRUE(payout->is_temp_destroy());
    EXPECT_TRUE(payout->actual_removal_blocked);
    EXPECT_TRUE(payout->blocked_by_imperishable);
    EXPECT_EQ(payout->item, ball.carried_item);
    EXPECT_EQ(payout->ball.get(), &ball);
    EXPECT_EQ(payout->position, eng::Vector2(5, 6));
    EXPECT_EQ(payout->source_item, relic);
    EXPECT_EQ(payout->source_peg.get(), &peg);
    EXPECT_EQ(payout->ball_destroy_event, blocked);
    EXPECT_FALSE(payout->is_bonus_trigger);

    auto peg_event = std::make_shared<PegDestroyEvent>();
    peg_event->init_temp(&peg);
    // The second argument marks the payout as a bonus. The ball payout above leaves it out and is
    // therefore not one.
    auto peg_payout = DestroyPayoutEvent::from_peg_destroy(peg_event, true);
    EXPECT_TRUE(peg_payout->is_peg_destroy());
    EXPECT_EQ(peg_payout->item, peg.item);
    EXPECT_EQ(peg_payout->peg_destroy_event, peg_event);
    EXPECT_TRUE(peg_payout->is_bonus_trigger);
}

TEST_F(DestroyRecords, BonusCopiesStayBonusesAndLinkTheSameDestroy) {
    auto event = DestroyEvent::make_perm(&ball);
    auto payout = DestroyPayoutEvent::from_ball_destroy(event);
    auto bonus = payout->make_bonus_copy();
    // Copying a copy has to keep the bonus mark and link straight to the original destroy, so a
    // chain of bonuses still leads back to one event.
    auto bonus_of_bonus = bonus->make_bonus_copy();
    EXPECT_NE(bonus, payout);
    EXPECT_TRUE(bonus->is_bonus_trigger);
    EXPECT_TRUE(bonus_of_bonus->is_bonus_trigger);
    EXPECT_EQ(bonus->ball_destroy_event, event);
    EXPECT_EQ(bonus_of_bonus->ball_destroy_event, event);
    // Making a bonus must leave the payout it came from unmarked.
    EXPECT_FALSE(payout->is_bonus_trigger);

    auto peg_event = std::make_shared<PegDestroyEvent>();
    peg_event->init_temp(&peg);
    EXPECT_EQ(DestroyPayoutEvent::from_peg_destroy(peg_event)->make_bonus_copy()->peg_destroy_event,
              peg_event);

    // A payout made without a destroy (a rule paying out on a landing) is copied field by field.
    DestroyPayoutEvent loose;
    // No destroy event is linked, so the copy can only learn that this is a temporary peg destroy
    // from the fields set here.
    loose.target_kind = DestroyPayoutEvent::TargetKind::PEG;
    loose.kind = DestroyPayoutEvent::Kind::TEMP;
    loose.item = peg.item;
    auto loose_bonus = loose.make_bonus_copy();
    EXPECT_TRUE(loose_bonus->is_bonus_trigger);
    EXPECT_TRUE(loose_bonus->is_peg_destroy());
    EXPECT_TRUE(loose_bonus->is_temp_destroy());
    EXPECT_EQ(loose_bonus->item, peg.item);
}

}  // namespace
