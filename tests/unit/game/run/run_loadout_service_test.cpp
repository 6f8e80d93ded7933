/*
 * Checks how RunLoadoutService moves balls, pegs and relics between the bag and the slots or the
 * board. The service and the items database work on the same RunState, so the tests call the
 * service and then read the outcome straight from the id lists, the peg layout and the item pool
 * of that run. A second fixture gives relics a rule that logs acquired, equipped and unequipped
 * actions, which turns the order of those actions into a list of strings that can be compared.
 */
#include "game/run/run_loadout_service.h"

#include <gtest/gtest.h>

#include "game/actions/commands/modify_run_state_command.h"
#include "game/actions/commands/remove_item_command.h"
#include "game/actions/rule_context.h"
#include "game/items/ball_item.h"
#include "game/items/item_rule.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"
#include "game/items/rules/action_phase.h"
#include "game/items/rules/rule_binding.h"
#include "game/items/rules/rule_registry.h"
#include "game/items/run_state.h"
#include "game/run/items_database.h"
#include "tests/support/economy_catalogue.h"

namespace {

using game::RunLoadoutService;

/// Writes every lifecycle action it sees into a shared log: "<type>:<owner name>", with
/// ":removed" when the relic leaves the run. Optionally acts on its own lifecycle.
class LifecycleLogRule : public game::ItemRule {
public:
    // Held by pointer, so a clone made by the copy constructor appends to the same log as its
    // original.
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    // Makes the relic remove its own item while its acquisition is still being handled.
    bool remove_on_acquire = false;
    /// Ball slots this relic adds while equipped.
    double ball_slots = 0.0;

    std::shared_ptr<game::ItemRule> clone() const override {
        return std::make_shared<LifecycleLogRule>(*this);
    }
    void setup_rules(game::RuleRegistry& registry, game::Item* owner, int64_t rule_index) override {
        for (game::ActionType type : {game::ActionType::ITEM_ACQUIRED, game::ActionType::ITEM_EQUIPPED,
                                      game::ActionType::ITEM_UNEQUIPPED}) {
            // The handler keeps this shared pointer, so the rule lives as long as its binding. The
            // rule must itself be held by a shared_ptr, or shared_from_this throws. The owner is
            // captured as a raw pointer and is not kept alive this way.
            auto self = std::static_pointer_cast<LifecycleLogRule>(shared_from_this());
            registry.register_binding(
                game::RuleBinding::make(
                    "lifecycle_log", type, game::ActionPhase::MODIFY,
                    game::RuleContext::handler([self, type, owner](game::RuleContext& ctx) {
                        self->on_lifecycle(ctx, type, owner);
                    }))
                    ->with_owner(owner, self, rule_index));
        }
    }
    void on_lifecycle(game::RuleContext& ctx, const std::string& type, game::Item* owner) {
        // A payload without the flag counts as false, so a plain unequip logs
        // "item_unequipped:Other" and one that leaves the run logs "item_unequipped:New:removed".
        const bool removed = ctx.get_payload("removed_from_run", false).as_bool();
        log->push_back(type + ":" + owner->display_name + (removed ? ":removed" : ""));
        const game::ItemRef item = ctx.get_payload("item").item<game::Item>();
        if (type == "item_acquired" && remove_on_acquire) {
            ctx.commit_command(game::RemoveItemCommand::make(item));
        }
        // Acquiring is left out because equipping follows as its own action; counting both would
        // add the slots twice. With ball_slots at 1.0, equipping commits +1 and unequipping -1,
        // which cancel out.
        if (ball_slots != 0.0 && type != "item_acquired") {
            const double delta = type == "item_equipped" ? ball_slots : -ball_slots;
            ctx.commit_command(game::ModifyRunStateCommand::make("balls_per_run", delta));
        }
    }
};

// Starts with five owned balls, of which the first four fill the four ball slots. balls[4] is the
// one left in the bag.
class RunLoadoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 5; ++i) {
            balls.push_back(add<game::BallItem>(false));
        }
        run->equipped_ball_ids = {balls[0]->id(), balls[1]->id(), balls[2]->id(), balls[3]->id()};
    }

    // Leaves the item in the bag unless told otherwise, whereas add_item called without its second
    // argument also equips a relic.
    template <class Kind>
    std::shared_ptr<Kind> add(bool auto_equip = false) {
        auto item = std::make_shared<Kind>();
        item->display_name = "Loadout Test Item";
        database.add_item(item, auto_equip);
        return item;
    }
    // Writes the layout entry directly instead of going through the service, so a fixed peg can be
    // laid down and the entry's index is known to the test.
    std::shared_ptr<game::PegItem> place(int64_t slot, bool removable = true) {
        auto peg = add<game::PegItem>();
        peg->removable_from_board = removable;
        run->peg_layout.push_back({peg->id(), slot});
        return peg;
    }

    test::EconomyShippedContent content;
    // The order of these members matters: the database is built from the run's pointer and the
    // service from both, and destruction goes the other way round.
    std::unique_ptr<game::RunState> run = game::RunState::generate_new_run();
    game::ItemsDatabase database{run.get()};
    RunLoadoutService loadout{run.get(), &database};
    std::vector<std::shared_ptr<game::BallItem>> balls;
};

TEST_F(RunLoadoutTest, EquippedBallsReorderWithClampedTarget) {
    const std::string first = balls[0]->id();
    // Its own slot is no move, and source index 7 lies beyond the four equipped balls. Target 9 is
    // pulled back to the last place, so the order 0 1 2 3 becomes 1 2 3 0.
    EXPECT_FALSE(loadout.move_ball_to_equipped(first, RunLoadoutService::SOURCE_BALL_EQUIPPED, 0, 0));
    EXPECT_FALSE(loadout.move_ball_to_equipped(first, RunLoadoutService::SOURCE_BALL_EQUIPPED, 7, 0));
    EXPECT_TRUE(loadout.move_ball_to_equipped(first, RunLoadoutService::SOURCE_BALL_EQUIPPED, 0, 9));
    EXPECT_EQ(run->equipped_ball_ids.back(), first);
    EXPECT_EQ(run->equipped_ball_ids.front(), balls[1]->id());
}

TEST_F(RunLoadoutTest, BagBallReplacesOrAppendsWithinSlots) {
    const std::string bag = balls[4]->id();
    // Index 4 would append a fifth ball while all four slots are taken. Index 1 replaces a ball,
    // so the count stays at four.
    EXPECT_FALSE(loadout.move_ball_to_equipped(bag, RunLoadoutService::SOURCE_BALL_RESERVE, -1, 4));
    EXPECT_TRUE(loadout.move_ball_to_equipped(bag, RunLoadoutService::SOURCE_BALL_RESERVE, -1, 1));
    EXPECT_EQ(run->equipped_ball_ids[1], bag);
    // Three balls remain after this, so slot 3 no longer exists for the next call, and the append
    // at 8 finds a free slot and lands at the end.
    EXPECT_TRUE(loadout.unequip_ball_from_slot(1));
    EXPECT_FALSE(loadout.unequip_ball_from_slot(3));
    EXPECT_TRUE(loadout.move_ball_to_equipped(balls[1]->id(), RunLoadoutService::SOURCE_BALL_RESERVE, -1, 8));
    EXPECT_EQ(run->equipped_ball_ids.back(), balls[1]->id());
}

TEST_F(RunLoadoutTest, PegMovesRespectFixedPegs) {
    auto a = place(3);
    auto b = place(4);
    auto fixed = place(5, false);
    EXPECT_TRUE(loadout.move_or_swap_peg(3, 4));
    // A swap exchanges the positions inside the entries; the entries keep their order in the
    // layout.
    EXPECT_EQ(run->peg_layout[0].position, 4);
    EXPECT_EQ(run->peg_layout[1].position, 3);
    // Refused in turn: a slot onto itself, an empty source, a fixed peg as the source and a fixed
    // peg as the target.
    EXPECT_FALSE(loadout.move_or_swap_peg(4, 4));
    EXPECT_FALSE(loadout.move_or_swap_peg(9, 4));
    EXPECT_FALSE(loadout.move_or_swap_peg(5, 6));
    EXPECT_FALSE(loadout.move_or_swap_peg(4, 5));
    EXPECT_FALSE(loadout.remove_peg_layout_at_slot(5));
    EXPECT_FALSE(loadout.remove_peg_from_run(fixed->id()));
    // The second argument overrides the fixed flag. The layout entry and the owned item both go,
    // which leaves the two swapped pegs.
    EXPECT_TRUE(loadout.remove_peg_from_run(fixed->id(), true));
    EXPECT_EQ(run->peg_layout.size(), 2u);
    EXPECT_FALSE(database.get_item_by_id(fixed->id()));
}

TEST_F(RunLoadoutTest, PlaceInventoryPegChecksSlotsAndFixedPegs) {
    auto fixed = place(5, false);
    auto bag_peg = add<game::PegItem>();
    // 27 and -1 lie outside the board, and slot 5 is held by the fixed peg.
    EXPECT_FALSE(loadout.place_inventory_peg(bag_peg->id(), 27));
    EXPECT_FALSE(loadout.place_inventory_peg(bag_peg->id(), -1));
    EXPECT_FALSE(loadout.place_inventory_peg(bag_peg->id(), 5));
    // A fixed peg may not be moved through here either.
    EXPECT_FALSE(loadout.place_inventory_peg(fixed->id(), 6));
    EXPECT_EQ(run->peg_layout[0].position, 5);

    auto placed = place(7);
    // Taken while the peg is the newest item in the pool, to check after its displacement that it
    // has not moved.
    const size_t placed_index = run->item_pool.size() - 1;
    EXPECT_TRUE(loadout.place_inventory_peg(bag_peg->id(), 7));
    EXPECT_EQ(run->peg_layout.size(), 2u);
    EXPECT_EQ(run->peg_layout.back(), (game::RunState::PegPlacement{bag_peg->id(), 7}));
    // The peg already stands on slot 7, so nothing changes. Slot 8 then moves its existing entry
    // instead of adding a second one.
    EXPECT_FALSE(loadout.place_inventory_peg(bag_peg->id(), 7));
    EXPECT_TRUE(loadout.place_inventory_peg(bag_peg->id(), 8));
    EXPECT_EQ(run->peg_layout.back().position, 8);
    // The displaced peg keeps its place in the pool; one taken into the bag moves to the end.
    EXPECT_EQ(run->item_pool[placed_index], placed);
    EXPECT_TRUE(loadout.remove_peg_layout_at_slot(8));
    EXPECT_EQ(run->item_pool.back(), bag_peg);
}

TEST_F(RunLoadoutTest, RelicSlotsSwapMoveAndReplace) {
    std::vector<std::shared_ptr<game::RelicItem>> relics;
    for (int i = 0; i < 3; ++i) {
        relics.push_back(add<game::RelicItem>());
    }
    run->equipped_relic_ids = {relics[0]->id(), relics[1]->id()};
    EXPECT_TRUE(
        loadout.move_relic_to_equipped(relics[0]->id(), RunLoadoutService::SOURCE_RELIC_EQUIPPED, 0, 1));
    EXPECT_EQ(run->equipped_relic_ids, (std::vector<std::string>{relics[1]->id(), relics[0]->id()}));
    // Index 4 lies past the two equipped relics and means the last place. relics[0] already stands
    // there, so the call changes nothing, while relics[1] does get there from index 0.
    EXPECT_FALSE(
        loadout.move_relic_to_equipped(relics[0]->id(), RunLoadoutService::SOURCE_RELIC_EQUIPPED, 1, 4));
    EXPECT_TRUE(
        loadout.move_relic_to_equipped(relics[1]->id(), RunLoadoutService::SOURCE_RELIC_EQUIPPED, 0, 4));
    EXPECT_EQ(run->equipped_relic_ids.back(), relics[1]->id());
    // A relic coming from the reserve gets no such clamping: index 6 is refused.
    EXPECT_FALSE(
        loadout.move_relic_to_equipped(relics[2]->id(), RunLoadoutService::SOURCE_RELIC_RESERVE, -1, 6));

    EXPECT_TRUE(
        loadout.move_relic_to_equipped(relics[2]->id(), RunLoadoutService::SOURCE_RELIC_RESERVE, -1, 0));
    EXPECT_EQ(run->equipped_relic_ids[0], relics[2]->id());
    EXPECT_EQ(relics[2]->run_state, run.get());

    // Trimming cuts from the end, so of relics[2] and relics[1] the first one stays.
    run->relic_slots = 1;
    loadout.trim_equipped_relics_to_slots();
    EXPECT_EQ(run->equipped_relic_ids, (std::vector<std::string>{relics[2]->id()}));
}

TEST_F(RunLoadoutTest, RemovingRelicsFromTheRun) {
    auto equipped = add<game::RelicItem>();
    auto bag = add<game::RelicItem>();
    run->equipped_relic_ids = {equipped->id()};
    loadout.remove_relic_from_run(equipped->id());
    loadout.remove_relic_from_run(bag->id());
    // An id the run does not own is ignored without disturbing the two removals before it.
    loadout.remove_relic_from_run("not_owned");
    EXPECT_TRUE(run->equipped_relic_ids.empty());
    EXPECT_FALSE(database.get_item_by_id(equipped->id()));
    EXPECT_FALSE(database.get_item_by_id(bag->id()));
}

TEST_F(RunLoadoutTest, NewBoardPegIsAddedAndLaidOnItsSlot) {
    auto peg = std::make_shared<game::PegItem>();
    // The peg was never given to the database; this one call both takes it into the run and lays
    // it on slot 11.
    loadout.add_new_peg_runtime(11, peg);
    EXPECT_EQ(run->peg_layout.back(), (game::RunState::PegPlacement{peg->id(), 11}));
    EXPECT_TRUE(loadout.is_item_equipped(peg.get()));
    EXPECT_TRUE(loadout.is_item_equipped(balls[0].get()));
    EXPECT_FALSE(loadout.is_item_equipped(balls[4].get()));
    EXPECT_EQ(loadout.get_placed_peg_ids(), (std::vector<std::string>{peg->id()}));
}

}  // namespace

namespace {

// Hands one shared log to the rule of each relic it makes, so the order of actions across several
// relics can be read from a single list.
class RunLoadoutLifecycleTest : public RunLoadoutTest {
protected:
    std::shared_ptr<game::RelicItem> relic(const std::string& name, double ball_slots = 0.0) {
        auto item = std::make_shared<game::RelicItem>();
        item->display_name = name;
        auto rule = std::make_shared<LifecycleLogRule>();
        rule->log = log;
        rule->ball_slots = ball_slots;
        item->rules = {rule};
        return item;
    }
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
};

TEST_F(RunLoadoutLifecycleTest, AcquireEquipSwapReplaceAndRemoveInOrder) {
    auto old_relic = relic("Old");
    auto new_relic = relic("New");
    // Added with the default, the relic is acquired and then equipped. The next one passes false
    // and stops after being acquired.
    database.add_item(old_relic);
    database.add_item(new_relic, false);
    EXPECT_EQ(*log,
              (std::vector<std::string>{"item_acquired:Old", "item_equipped:Old", "item_acquired:New"}));

    log->clear();
    auto other = relic("Other");
    database.add_item(other);
    // Clears the lines of the new relic's own arrival, so that what follows shows what the swap
    // logs. Reordering equipped relics fires no lifecycle action.
    log->clear();
    EXPECT_TRUE(loadout.move_relic_to_equipped(other->id(), RunLoadoutService::SOURCE_RELIC_EQUIPPED, 1, 0));
    EXPECT_TRUE(log->empty());

    // The swap put the other relic in slot 0, so that is the one replaced. It is unequipped before
    // the new one is equipped.
    EXPECT_TRUE(
        loadout.move_relic_to_equipped(new_relic->id(), RunLoadoutService::SOURCE_RELIC_RESERVE, -1, 0));
    EXPECT_EQ(*log, (std::vector<std::string>{"item_unequipped:Other", "item_equipped:New"}));

    log->clear();
    auto bag_relic = relic("Bag");
    // A relic active in the bag logs no equip when added, yet its removal logs an unequip marked
    // as removed, like that of an equipped relic.
    bag_relic->set_active_in_bag(true);
    database.add_item(bag_relic);
    loadout.remove_relic_from_run(bag_relic->id());
    loadout.remove_relic_from_run(new_relic->id());
    EXPECT_EQ(*log, (std::vector<std::string>{"item_acquired:Bag", "item_unequipped:Bag:removed",
                                              "item_unequipped:New:removed"}));
}

TEST_F(RunLoadoutLifecycleTest, AcquisitionRulesMayConsumeTheItem) {
    auto consumed = relic("Consumed");
    std::static_pointer_cast<LifecycleLogRule>(consumed->rules[0])->remove_on_acquire = true;
    consumed->catalog_id = "relic.consumed";
    database.add_item(consumed);
    // The item is gone before add_item returns, so it must not be equipped afterwards. It still
    // counts as seen.
    EXPECT_FALSE(database.get_item_by_id(consumed->id()));
    EXPECT_TRUE(run->equipped_relic_ids.empty());
    EXPECT_EQ(run->permanent_item_seen_count("relic.consumed"), 1);
}

TEST_F(RunLoadoutLifecycleTest, UnequippingASlotRelicTrimsTheBalls) {
    auto slots = relic("Slots", 1.0);
    database.add_item(slots);
    EXPECT_EQ(run->balls_per_run(), 5);
    // The relic raised the slots from 4 to 5, which makes index 4 a valid place to append.
    ASSERT_TRUE(loadout.move_ball_to_equipped(balls[4]->id(), RunLoadoutService::SOURCE_BALL_RESERVE, -1, 4));
    EXPECT_EQ(run->equipped_ball_ids.size(), 5u);

    // Unequipping takes the slot back, and the ball at the end, balls[4], has to leave with it.
    EXPECT_TRUE(loadout.unequip_relic_from_slot(0));
    EXPECT_EQ(run->balls_per_run(), 4);
    EXPECT_EQ(run->equipped_ball_ids.size(), 4u);
    EXPECT_EQ(run->equipped_ball_ids.back(), balls[3]->id());
}

}  // namespace
