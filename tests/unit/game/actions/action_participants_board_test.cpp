#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/actions/action_participants.h"
#include "game/board/actors/bucket.h"
#include "game/board/actors/peg.h"
#include "game/items/ball_item.h"
#include "game/items/hit_event.h"
#include "tests/support/shipped_board.h"

namespace {

struct Listed {
    std::string role;
    const game::Item* item;
    eng::ObjectId peg;
    eng::ObjectId ball;
    eng::ObjectId bucket;
    const game::GameplayBoard* relic_board;
    bool operator==(const Listed&) const = default;
};

std::vector<Listed> listed(const std::vector<game::ActionTargetRef>& targets) {
    std::vector<Listed> out;
    for (const auto& target : targets) {
        const auto* relic = dynamic_cast<const game::RelicItem*>(target->item.get());
        out.push_back({target->role, target->item.get(), target->peg.object_id(), target->ball.object_id(),
                       target->bucket.object_id(), relic != nullptr ? relic->board : nullptr});
    }
    return out;
}

/// Reads each peg hit's list as its rules saw it, beside what a collector seeing the board for the
/// first time lists for the same hit, and keeps no frame: the resolver reuses each, so every hit
/// writes over the list of the one before, as in play.
struct HitLists : game::ActionFrameObserver {
    game::GameplayController* controller = nullptr;
    game::ActionFrameObserver* forward_to = nullptr;
    std::vector<std::vector<Listed>> seen;
    std::vector<std::vector<Listed>> fresh;

    void record_action_frame(const game::ActionFrameRef& frame) override {
        if (frame->action && frame->action->action_type == "peg_hit") {
            seen.push_back(listed(frame->targets));
            game::ParticipantCollector first_look;
            first_look.setup(controller, controller);
            fresh.push_back(listed(first_look.collect(*frame->action)));
        }
        if (forward_to != nullptr) {
            forward_to->record_action_frame(frame);
        }
    }
};

// On the shipped board, each writer of what every peg hit lists changes its part between two hits
// of a round: pegs given another item, cleared, moved, taken off and put back; buckets given
// another card and moved; relics equipped, unequipped, woken in the bag, told another board and
// sold; the ball given another item. The next hit's list, as its rules read it, is what a first
// look at the board lists: the same records in the same order.
TEST(ParticipantCollectorBoardTest, EveryWriterOfTheBoardsMembersShowsInTheNextHitsList) {
    test::ShippedBoard board;
    for (int64_t slot = 0; slot < 27; ++slot) {
        board.place_peg(slot % 2 == 0 ? "peg.stone" : "peg.coffee", slot);
    }
    const auto horseshoe = board.add_relic("relic.horseshoe");
    const auto compass = board.own<game::RelicItem>("relic.compass");
    board.database.add_item(compass, false);
    const auto ball_item = board.add_ball("ball.standard");
    board.start_round();
    game::Ball* ball = board.launch(ball_item);
    ASSERT_NE(ball, nullptr);
    eng::Node* pegs = board.board->get_node("PegsContainer");
    eng::Node* buckets = board.board->get_node("BucketsContainer");
    ASSERT_NE(pegs, nullptr);
    ASSERT_NE(buckets, nullptr);

    game::GameplayController& controller = board.controller;
    HitLists lists;
    lists.controller = &controller;
    lists.forward_to = controller.rounds()->shot_attribution();
    controller.action_resolver()->set_frame_observer(&lists, true);
    // Hits on pegs apart, near and wrapping round (by their place on the board, which a peg taken
    // off shifts), so the gap each leaves moves both ways.
    const auto hit = [&](game::Peg* peg) {
        ASSERT_NE(peg, nullptr);
        controller.actions()->resolve_peg_hit_score(peg, ball,
                                                    game::HitEvent::make(ball, peg, true, &board.run));
        for (int frame = 0; frame < 240 && controller.actions()->has_pending_actions(); ++frame) {
            controller.physics_step().run_physics_frame();
        }
    };
    const auto hits = [&] {
        for (const size_t child : {3, 4, 20, 2, 25, 0, 3}) {
            hit(dynamic_cast<game::Peg*>(pegs->get_child(child)));
        }
    };
    std::unique_ptr<eng::Node> taken_off;
    std::vector<test::BoardMemberChange> changes =
        test::board_member_changes(board, horseshoe, compass, taken_off);
    // And what the members alone do not tell: nothing at all, a peg's item for the round only, a
    // relic's board and the ball's item.
    changes.insert(changes.begin(), {"nothing", [] {}});
    changes.push_back(
        {"a peg transformed for the round",
         [&] { controller.pegs()->temp_transform_peg(20, board.own<game::PegItem>("peg.ruby"), false); }});
    changes.push_back({"a relic told another board", [&] { compass->board = nullptr; }});
    changes.push_back(
        {"the ball given another item", [&] { ball->set_item(board.own<game::BallItem>("ball.golden")); }});
    for (const test::BoardMemberChange& change : changes) {
        SCOPED_TRACE(change.what);
        change.change();
        lists.seen.clear();
        lists.fresh.clear();
        hits();
        ASSERT_EQ(lists.seen.size(), 7u);
        for (size_t i = 0; i < lists.seen.size(); ++i) {
            EXPECT_EQ(lists.seen[i], lists.fresh[i]) << "hit " << i;
        }
    }
    controller.action_resolver()->set_frame_observer(lists.forward_to, true);
}

// Lists handed back out of the order they were written, and one handed back after another action
// was collected: the next hit writes over only the list the last hit wrote, and whichever list it
// starts from, it lists what a first look at the board lists.
TEST(ParticipantCollectorBoardTest, TheNextHitWritesOverOnlyTheListTheLastHitWrote) {
    test::ShippedBoard board;
    for (int64_t slot = 0; slot < 9; ++slot) {
        board.place_peg(slot % 2 == 0 ? "peg.stone" : "peg.coffee", slot);
    }
    board.add_relic("relic.horseshoe");
    const auto ball_item = board.add_ball("ball.standard");
    board.start_round();
    game::Ball* ball = board.launch(ball_item);
    ASSERT_NE(ball, nullptr);
    game::GameplayController& controller = board.controller;
    game::ParticipantCollector collector;
    collector.setup(&controller, &controller);
    game::Ball* hitting = ball;
    const auto hit_of = [&](int64_t slot) {
        game::Peg* peg = board.peg(slot);
        EXPECT_NE(peg, nullptr);
        return game::GameplayAction::make(
            "peg_hit", {{"peg", game::ActionValue(peg)}, {"ball", game::ActionValue(hitting)}});
    };
    const auto fresh = [&](const game::GameplayAction& hit) {
        game::ParticipantCollector first_look;
        first_look.setup(&controller, &controller);
        return listed(first_look.collect(hit));
    };
    const auto collected = [&](int64_t slot, std::vector<game::ActionTargetRef>& list) {
        const auto hit = hit_of(slot);
        collector.collect_into(*hit, list);
        EXPECT_EQ(listed(list), fresh(*hit)) << "slot " << slot;
    };

    std::vector<game::ActionTargetRef> first;
    std::vector<game::ActionTargetRef> second;
    std::vector<game::ActionTargetRef> third;
    collected(1, first);
    collector.keep_list(first);
    collected(4, second);
    // Written while the second list is still out: the collector keeps what this one holds.
    collected(7, third);
    collector.keep_list(second);
    collector.keep_list(third);
    collected(2, first);
    collector.keep_list(first);

    // Another action collected between a hit and its list handed back.
    collected(6, second);
    std::vector<game::ActionTargetRef> other;
    collector.collect_into(*game::GameplayAction::make("round_start", {}), other);
    collector.keep_list(second);
    collected(0, third);
    collector.keep_list(third);
    collected(8, first);
    collector.keep_list(first);

    // Another ball, then the peg just hit given another item, each between two hits.
    game::Ball* other_ball = board.launch(board.add_ball("ball.golden"));
    ASSERT_NE(other_ball, nullptr);
    hitting = other_ball;
    collected(3, second);
    collector.keep_list(second);
    board.peg(3)->set_peg_item(board.own<game::PegItem>("peg.gold"));
    collected(3, third);
    collector.keep_list(third);
    hitting = ball;
    collected(3, first);
    EXPECT_EQ(first[0]->item, board.peg(3)->peg_item());
    // The hits after it move the gap off that peg both ways: its board record, back in the list,
    // carries its new item.
    collector.keep_list(first);
    collected(5, second);
    collector.keep_list(second);
    collected(1, third);
    collector.keep_list(third);
    collected(3, first);
    collector.keep_list(first);
    collected(0, second);
}

// Hit after hit, the ball is listed with the item its payload gives, read as a first look reads
// it: the settlement's ball item before the payload's ball item, either only when it is an item,
// and the ball's own without one. Each case follows another, so the kept hit's ball record is
// written over both ways.
TEST(ParticipantCollectorBoardTest, TheNextHitListsTheBallWithTheItemItsPayloadGives) {
    test::ShippedBoard board;
    for (int64_t slot = 0; slot < 5; ++slot) {
        board.place_peg("peg.stone", slot);
    }
    const auto ball_item = board.add_ball("ball.standard");
    board.start_round();
    game::Ball* ball = board.launch(ball_item);
    ASSERT_NE(ball, nullptr);
    const auto golden = board.own<game::BallItem>("ball.golden");
    const auto settled = board.own<game::BallItem>("ball.standard");
    game::GameplayController& controller = board.controller;
    game::ParticipantCollector collector;
    collector.setup(&controller, &controller);

    struct Case {
        const char* what;
        game::ActionValue settlement_item;
        game::ActionValue given_item;
        const game::Item* listed_item;
    };
    const Case cases[] = {
        {"nothing given", {}, {}, ball_item.get()},
        {"another ball item", {}, golden, golden.get()},
        {"a settlement item", settled, {}, settled.get()},
        {"both, the settlement's first", settled, golden, settled.get()},
        {"a settlement value that is no item", "ball.golden", golden, golden.get()},
        {"a ball item value that is no item", {}, int64_t{3}, ball_item.get()},
        {"nothing given again", {}, {}, ball_item.get()},
    };
    std::vector<game::ActionTargetRef> list;
    int64_t slot = 0;
    for (const Case& item_case : cases) {
        SCOPED_TRACE(item_case.what);
        for (int hit = 0; hit < 2; ++hit, slot = (slot + 2) % 5) {
            auto action = game::GameplayAction::make(
                "peg_hit", {{"peg", game::ActionValue(board.peg(slot))}, {"ball", game::ActionValue(ball)}});
            if (!item_case.settlement_item.is_none()) {
                action->payload.set("settlement_ball_item", item_case.settlement_item);
            }
            if (!item_case.given_item.is_none()) {
                action->payload.set("ball_item", item_case.given_item);
            }
            collector.collect_into(*action, list);
            game::ParticipantCollector first_look;
            first_look.setup(&controller, &controller);
            EXPECT_EQ(listed(list), listed(first_look.collect(*action))) << "hit " << hit;
            ASSERT_GE(list.size(), 2u);
            EXPECT_EQ(list[1]->item.get(), item_case.listed_item) << "hit " << hit;
            collector.keep_list(list);
        }
    }
}

}  // namespace
