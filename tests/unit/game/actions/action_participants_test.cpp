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
/// containers stand as they did.
class StampedBoard : public test::ResolverFakeBoard {
public:
    uint64_t stamp = 7;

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
// peg gone, and a record a rule kept from an earlier hit left as that hit listed it.
TEST(ParticipantCollectorTest, AReusedListReadsAsAFreshOneWhateverTheBoardDid) {
    StampedBoard board;
    test::ResolverFakePeg hit_peg;
    hit_peg.item = peg_item("peg.hit");
    std::vector<test::ResolverFakePeg> pegs(3);
    for (size_t i = 0; i < pegs.size(); ++i) {
        pegs[i].item = peg_item("peg." + std::to_string(i));
    }
    board.peg_container = {&pegs[0], &hit_peg, &pegs[1], &pegs[2]};
    test::ResolverFakeBucket bucket;
    bucket.item = std::make_shared<game::BucketItem>();
    board.bucket_container = {&bucket};
    board.relics_equipped = {std::make_shared<game::RelicItem>()};

    game::ParticipantCollector collector;
    collector.setup(&board, &board);
    const auto hit = game::GameplayAction::make("peg_hit", {{"peg", game::ActionValue(&hit_peg)}});
    auto fresh = [&] {
        game::ParticipantCollector first_look;
        first_look.setup(&board, &board);
        return listed(first_look.collect(*hit));
    };

    std::vector<game::ActionTargetRef> list;
    collector.collect_into(*hit, list);
    ASSERT_EQ(listed(list), fresh());
    ASSERT_EQ(list.size(), 6u);
    const game::ActionTargetRef first_board_peg = list[1];
    const game::ActionTargetRef kept_by_a_rule = list[0];

    struct Step {
        const char* what;
        std::function<void()> change;
        /// The first board peg stood where it was all along: its record serves again.
        bool first_peg_stayed;
    };
    const Step steps[] = {
        {"nothing moved", [] {}, true},
        {"an item swapped on a peg that stayed", [&] { pegs[1].item = peg_item("peg.swapped"); }, true},
        {"a slot emptied in place", [&] { pegs[2].item = nullptr; }, true},
        {"a peg taken off the board",
         [&] {
             board.peg_container = {&hit_peg, &pegs[1]};
             ++board.stamp;
         },
         false},
        {"a peg back on the board",
         [&] {
             board.peg_container = {&pegs[0], &hit_peg, &pegs[1], &pegs[2]};
             pegs[2].item = peg_item("peg.back");
             ++board.stamp;
         },
         false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        collector.keep_list(list);
        EXPECT_TRUE(list.empty());
        step.change();
        collector.collect_into(*hit, list);
        EXPECT_EQ(listed(list), fresh());
        EXPECT_EQ(collector.collected_roles().size(), list.size());
        if (step.first_peg_stayed) {
            EXPECT_EQ(list[1], first_board_peg);
        }
    }
    // The rule's record is its own, as the first hit listed it.
    EXPECT_EQ(kept_by_a_rule->role, "target_peg");
    EXPECT_EQ(kept_by_a_rule->item, hit_peg.item);
    EXPECT_NE(list[0], kept_by_a_rule);
}

}  // namespace
