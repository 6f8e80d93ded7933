#include "game/actions/action_participants.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/actions/gameplay_action.h"
#include "game/items/bucket_item.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"
#include "tests/support/resolver_fake_board.h"

namespace {

/// The fake board with the real board's container stamps: the same stamp while the test says the
/// containers stand as they did. With `items` set it also tells, as the real board does, when a
/// peg or a bucket is given another item; at 0 it does not, and the collector asks every slot.
class StampedBoard : public test::ResolverFakeBoard {
public:
    uint64_t stamp = 7;
    uint64_t items = 0;

    uint64_t peg_items_stamp() override { return items; }
    uint64_t bucket_items_stamp() override { return items; }

    uint64_t peg_container_nodes_since(std::vector<game::PegActor*>& out, uint64_t known) override {
        if (known != stamp) {
            peg_container_nodes_into(out);
        }
        return stamp;
    }
    uint64_t bucket_container_nodes_since(std::vector<game::BucketActor*>& out, uint64_t known) override {
        if (known != stamp) {
            bucket_container_nodes_into(out);
        }
        return stamp;
    }
};

struct Listed {
    std::string role;
    const game::Item* item;
    const game::PegActor* peg;
    bool operator==(const Listed&) const = default;
};

std::vector<Listed> listed(const std::vector<game::ActionTargetRef>& targets) {
    std::vector<Listed> out;
    for (const auto& target : targets) {
        out.push_back({target->role, target->item.get(), target->peg.get()});
    }
    return out;
}

std::shared_ptr<game::PegItem> peg_item(const std::string& catalog_id) {
    auto item = std::make_shared<game::PegItem>();
    item->catalog_id = catalog_id;
    return item;
}

// The collector keeps the board's records while the board stands as it did, and writes each hit
// over the last finished list. Whatever it reuses, every hit lists what a collector seeing the
// board for the first time would: an item swapped on a peg that never moved, a slot emptied, a
// bucket's card swapped, a peg gone, the ball or the hit carrying another ball item, and a record a
// rule kept from an earlier hit left as that hit listed it. So on a board that tells when items
// change, and on one that does not.
TEST(ParticipantCollectorTest, AReusedListReadsAsAFreshOneWhateverTheBoardDid) {
    for (const bool tells_item_changes : {false, true}) {
        SCOPED_TRACE(tells_item_changes ? "the board tells item changes" : "the board does not");
        StampedBoard board;
        board.items = tells_item_changes ? 1 : 0;
        test::ResolverFakePeg hit_peg;
        hit_peg.item = peg_item("peg.hit");
        std::vector<test::ResolverFakePeg> pegs(3);
        for (size_t i = 0; i < pegs.size(); ++i) {
            pegs[i].item = peg_item("peg." + std::to_string(i));
        }
        board.peg_container = {&pegs[0], &hit_peg, &pegs[1], &pegs[2]};
        std::vector<test::ResolverFakeBucket> buckets(2);
        for (auto& bucket : buckets) {
            bucket.item = std::make_shared<game::BucketItem>();
        }
        board.bucket_container = {&buckets[0], &buckets[1]};
        board.relics_equipped = {std::make_shared<game::RelicItem>()};
        test::ResolverFakeBall ball;
        ball.carried_item = std::make_shared<game::BallItem>();

        game::ParticipantCollector collector;
        collector.setup(&board, &board);
        const auto hit = game::GameplayAction::make(
            "peg_hit", {{"peg", game::ActionValue(&hit_peg)}, {"ball", game::ActionValue(&ball)}});
        auto fresh = [&] {
            game::ParticipantCollector first_look;
            first_look.setup(&board, &board);
            return listed(first_look.collect(*hit));
        };

        std::vector<game::ActionTargetRef> list;
        collector.collect_into(*hit, list);
        ASSERT_EQ(listed(list), fresh());
        ASSERT_EQ(list.size(), 8u);
        const game::ActionTargetRef first_board_peg = list[2];
        const game::ActionTargetRef kept_by_a_rule = list[0];

        // An item written on the board moves the item stamp, as the real board's pegs and buckets
        // move theirs.
        auto item_written = [&] {
            if (board.items != 0) {
                ++board.items;
            }
        };
        /// What the board-peg records version does: it names the records, so it stays while each
        /// listed slot has the record it had, and moves when one is made again.
        enum class Version { STAYS, MOVES, EITHER };
        struct Step {
            const char* what;
            std::function<void()> change;
            /// The first board peg stood where it was all along: its record serves again.
            bool first_peg_stayed;
            Version version;
        };
        const Step steps[] = {
            {"nothing moved", [] {}, true, Version::STAYS},
            {"an item swapped on a peg that stayed",
             [&] {
                 pegs[1].item = peg_item("peg.swapped");
                 item_written();
             },
             true, Version::MOVES},
            {"a slot emptied in place",
             [&] {
                 pegs[2].item = nullptr;
                 item_written();
             },
             true, Version::STAYS},
            {"a bucket's card swapped",
             [&] {
                 buckets[1].item = std::make_shared<game::BucketItem>();
                 item_written();
             },
             true, Version::STAYS},
            {"the ball carries another item", [&] { ball.carried_item = std::make_shared<game::BallItem>(); },
             true, Version::STAYS},
            {"the hit names the ball's item itself",
             [&] { hit->payload.set("ball_item", game::ActionValue(std::make_shared<game::BallItem>())); },
             true, Version::STAYS},
            {"a peg taken off the board",
             [&] {
                 board.peg_container = {&hit_peg, &pegs[1]};
                 ++board.stamp;
             },
             false, Version::MOVES},
            {"a peg back on the board",
             [&] {
                 board.peg_container = {&pegs[0], &hit_peg, &pegs[1], &pegs[2]};
                 pegs[2].item = peg_item("peg.back");
                 item_written();
                 ++board.stamp;
             },
             false, Version::MOVES},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            collector.keep_list(list);
            EXPECT_TRUE(list.empty());
            const uint64_t version = collector.board_peg_records_version();
            step.change();
            collector.collect_into(*hit, list);
            EXPECT_EQ(listed(list), fresh());
            EXPECT_EQ(collector.collected_roles().size(), list.size());
            if (step.first_peg_stayed) {
                EXPECT_EQ(list[2], first_board_peg);
            }
            // While it stays, the resolver's answers for the board's pegs serve again.
            if (step.version == Version::STAYS) {
                EXPECT_EQ(collector.board_peg_records_version(), version);
            } else if (step.version == Version::MOVES) {
                EXPECT_NE(collector.board_peg_records_version(), version);
            }
        }
        // The rule's record is its own, as the first hit listed it.
        EXPECT_EQ(kept_by_a_rule->role, "target_peg");
        EXPECT_EQ(kept_by_a_rule->item, hit_peg.item);
        EXPECT_NE(list[0], kept_by_a_rule);
    }
}

// A hit peg's record serves each later hit of that peg while the peg carries the same item; given
// another item between two hits, the next hit lists a record of the new item, and a record an
// earlier frame kept still reads as it was listed.
TEST(ParticipantCollectorTest, AHitPegsRecordServesItsLaterHitsUntilThePegCarriesAnotherItem) {
    StampedBoard board;
    board.items = 1;
    test::ResolverFakePeg first;
    first.item = peg_item("peg.first");
    test::ResolverFakePeg second;
    second.item = peg_item("peg.second");
    board.peg_container = {&first, &second};
    test::ResolverFakeBall ball;
    ball.carried_item = std::make_shared<game::BallItem>();
    game::ParticipantCollector collector;
    collector.setup(&board, &board);
    const auto hit_of = [&](test::ResolverFakePeg& peg) {
        return game::GameplayAction::make(
            "peg_hit", {{"peg", game::ActionValue(&peg)}, {"ball", game::ActionValue(&ball)}});
    };

    // The first hit reads the board, which lets go of every kept hit record.
    collector.collect(*hit_of(second));
    const std::vector<game::ActionTargetRef> on_first = collector.collect(*hit_of(first));
    const std::vector<game::ActionTargetRef> on_second = collector.collect(*hit_of(second));
    const std::vector<game::ActionTargetRef> on_first_again = collector.collect(*hit_of(first));
    ASSERT_FALSE(on_first.empty());
    ASSERT_FALSE(on_first_again.empty());
    EXPECT_EQ(on_first_again[0], on_first[0]);
    EXPECT_NE(on_second[0], on_first[0]);
    EXPECT_EQ(on_second[0]->item, second.item);

    const game::ItemRef old_item = first.item;
    first.item = peg_item("peg.swapped");
    ++board.items;
    const std::vector<game::ActionTargetRef> after_swap = collector.collect(*hit_of(first));
    EXPECT_EQ(after_swap[0]->role, "target_peg");
    EXPECT_EQ(after_swap[0]->item, first.item);
    EXPECT_EQ(after_swap[0]->peg.get(), &first);
    EXPECT_EQ(on_first[0]->item, old_item);
    game::ParticipantCollector first_look;
    first_look.setup(&board, &board);
    EXPECT_EQ(listed(after_swap), listed(first_look.collect(*hit_of(first))));
}

}  // namespace
