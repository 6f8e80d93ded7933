// The ruby is asked before its call whether a hit is one of its own to score: what makes a peg a
// mineral changes mid-round here, and the next hit follows the board as it now stands.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "game/actions/action_resolver.h"
#include "game/actions/board/action_frame_observer.h"
#include "game/board/actors/ball.h"
#include "game/board/actors/peg.h"
#include "game/items/peg_item.h"
#include "tests/support/shipped_board.h"
#include "tests/support/shipped_peg_relic_rows.h"

namespace {

using test::lane_sum;
using test::ShippedBoard;

constexpr int64_t RUBY = 13;
constexpr int64_t STONE = 20;
constexpr int64_t MINE = 5;

// Puts a mine on the board (a mineral for the rubies to score), starts the round and launches the
// standard ball.
game::Ball* start_with_a_mine(ShippedBoard& board) {
    board.place_peg("peg.mine", MINE);
    const auto ball = board.add_ball("ball.standard");
    board.start_round();
    return board.launch(ball);
}

TEST(RubyMineralHitAura, HitsFollowWhatIsAMineralMidRound) {
    ShippedBoard board;
    const auto ruby = board.place_peg("peg.ruby", RUBY);
    const auto stone = board.place_peg("peg.stone", STONE);
    game::Ball* node = start_with_a_mine(board);
    ASSERT_NE(node, nullptr);
    const auto ruby_score = [&](int64_t slot) {
        return lane_sum(board.hit(node, slot), "peg_hit", "hit_base_score_add", ruby.get());
    };

    EXPECT_GT(ruby_score(MINE), 0.0);
    EXPECT_EQ(ruby_score(STONE), 0.0);
    EXPECT_EQ(ruby_score(RUBY), 0.0) << "its own peg is no other mineral";

    // The stone becomes a mineral between two hits, then stops being one.
    stone->tags.push_back(game::Item::Tag::MINE);
    EXPECT_GT(ruby_score(STONE), 0.0) << "tag gained";
    stone->tags.erase(std::remove(stone->tags.begin(), stone->tags.end(), game::Item::Tag::MINE),
                      stone->tags.end());
    EXPECT_EQ(ruby_score(STONE), 0.0) << "tag lost";
}

// Every ruby of a board asks the same of a hit: the first one's answer stands for the others only
// within that hit, so each hit after a change finds every ruby following it.
TEST(RubyMineralHitAura, EveryRubyOfTheBoardFollowsEachHit) {
    constexpr int64_t SECOND_RUBY = 9;
    ShippedBoard board;
    const auto first = board.place_peg("peg.ruby", RUBY);
    const auto second = board.place_peg("peg.ruby", SECOND_RUBY);
    const auto stone = board.place_peg("peg.stone", STONE);
    game::Ball* node = start_with_a_mine(board);
    ASSERT_NE(node, nullptr);
    const auto scores = [&](int64_t slot) {
        const auto result = board.hit(node, slot);
        return std::make_pair(lane_sum(result, "peg_hit", "hit_base_score_add", first.get()),
                              lane_sum(result, "peg_hit", "hit_base_score_add", second.get()));
    };

    struct Case {
        const char* what;
        int64_t slot;
        bool stone_is_mineral;
        bool first_scores;
        bool second_scores;
    };
    const Case cases[] = {
        {"no mineral", STONE, false, false, false},
        {"a mine", MINE, false, true, true},
        {"tag gained", STONE, true, true, true},
        {"tag lost", STONE, false, false, false},
        {"tag gained again", STONE, true, true, true},
        {"the first ruby's own peg", RUBY, false, false, true},
        {"the second ruby's own peg", SECOND_RUBY, false, true, false},
    };
    for (const Case& c : cases) {
        const bool tagged =
            std::find(stone->tags.begin(), stone->tags.end(), game::Item::Tag::MINE) != stone->tags.end();
        if (c.stone_is_mineral && !tagged) {
            stone->tags.push_back(game::Item::Tag::MINE);
        } else if (!c.stone_is_mineral && tagged) {
            stone->tags.erase(std::remove(stone->tags.begin(), stone->tags.end(), game::Item::Tag::MINE),
                              stone->tags.end());
        }
        // Twice: the second hit of a slot goes through what the first one's walk kept.
        for (int repeat = 0; repeat < 2; ++repeat) {
            const auto [first_score, second_score] = scores(c.slot);
            EXPECT_EQ(first_score > 0.0, c.first_scores) << c.what << " #" << repeat;
            EXPECT_EQ(second_score > 0.0, c.second_scores) << c.what << " #" << repeat;
        }
    }
}

// A ruby's handler takes the walk's check that has just let its peg through in place of its own.
// While an observer times the bindings, the resolver calls them without that check: hits timed
// and not, one after the other, find the ruby scoring the mineral hits alone, so no check's
// answer is ever taken for a later call.
TEST(RubyMineralHitAura, TimedHitsBetweenCheckedOnesAreCheckedInFull) {
    struct Timing : game::ActionFrameObserver {
        bool wants_binding_durations() const override { return true; }
        void record_action_frame(const game::ActionFrameRef& frame) override { frames.push_back(frame); }
        std::vector<game::ActionFrameRef> frames;
    };
    Timing timing;  // outlives the board, which may still point at it
    ShippedBoard board;
    const auto ruby = board.place_peg("peg.ruby", RUBY);
    board.place_peg("peg.stone", STONE);
    game::Ball* node = start_with_a_mine(board);
    ASSERT_NE(node, nullptr);
    const auto ruby_score = [&](int64_t slot, bool timed) {
        if (!timed) {
            return lane_sum(board.hit(node, slot), "peg_hit", "hit_base_score_add", ruby.get());
        }
        timing.frames.clear();
        board.record([&] {
            board.controller.action_resolver()->set_frame_observer(&timing, true);
            EXPECT_TRUE(board.peg(slot)->handle_ball_contact(*node));
        });
        return lane_sum(test::BoardStep{timing.frames}, "peg_hit", "hit_base_score_add", ruby.get());
    };

    struct Case {
        int64_t slot;
        bool timed;
    };
    const Case cases[] = {{MINE, false}, {STONE, true}, {MINE, true},   {STONE, false},
                          {MINE, false}, {STONE, true}, {STONE, false}, {MINE, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(ruby_score(c.slot, c.timed) > 0.0, c.slot == MINE)
            << "hit on " << c.slot << (c.timed ? ", timed" : "");
    }
}

}  // namespace
