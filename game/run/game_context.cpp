/*
 * Builds the state and bus pair that a run is played with, for a real run or for a debug visit to
 * the shop. `create_runtime` lets an active scenario supply the run state and then fill the
 * finished GameState. `create_debug_default` starts from that context, takes its state through
 * starting balls, rewards and shop, and finally swaps the shop's offers for a fixed spread of
 * catalogue items.
 */
#include "game/run/game_context.h"

#include <set>
#include <string>
#include <vector>

#include "game/items/item.h"
#include "game/items/item_type.h"
#include "game/items/run_state.h"
#include "game/run/game_event_bus.h"
#include "game/run/game_state.h"
#include "game/run/items_database.h"
#include "game/run/offer_pool.h"
#include "game/run/offer_pool_service.h"
#include "game/run/shop_session.h"
#include "game/run/test_scenario_interface.h"

namespace game {

GameContext::GameContext(std::shared_ptr<GameState> given_state, std::shared_ptr<GameEventBus> given_bus)
    : state(std::move(given_state)), bus(std::move(given_bus)) {
    // The parameters have been moved from by now, so the checks read the members.
    if (!state) {
        state = std::make_shared<GameState>();
    }
    if (!bus) {
        bus = std::make_shared<GameEventBus>();
    }
}

std::shared_ptr<GameContext> GameContext::create_runtime() {
    TestScenarioInterface* scenario = TestScenarioInterface::service();
    const bool active = scenario != nullptr && scenario->has_active_scenario();
    // Null is a valid result here: the GameState constructor generates a new run for it.
    std::unique_ptr<RunState> run_state = active ? scenario->build_test_run_state() : nullptr;
    auto state = std::make_shared<GameState>(std::move(run_state));
    if (active) {
        scenario->populate_test_state(*state);
    }
    return std::make_shared<GameContext>(state, std::make_shared<GameEventBus>());
}

std::shared_ptr<GameContext> GameContext::create_debug_default() {
    std::shared_ptr<GameContext> context = create_runtime();
    GameState& state = *context->state;
    // Confirming needs the rolled balls, and the debug offers need the shop session in place
    // before they overwrite its regular offers. None of these methods calls `set_flow_state`.
    state.roll_starting_balls();
    state.confirm_starting_balls();
    state.roll_rewards();
    state.enter_shop(true);
    apply_debug_shop_offers(state);
    return context;
}

void GameContext::apply_debug_shop_offers(GameState& state) {
    std::vector<ItemRef> candidates;
    for (const auto& templates : {state.database->ball_templates(), state.database->peg_templates(),
                                  state.database->relic_templates()}) {
        candidates.insert(candidates.end(), templates.begin(), templates.end());
    }
    // With no service there is no config, `pick` refuses every candidate and the shop ends up
    // without offers.
    const OfferPoolConfig* config = state.offer_pool_service ? &state.offer_pool_service->config : nullptr;

    std::vector<ItemRef> picks;
    std::set<std::string> picked_ids;
    // -1 matches any type or rarity.
    auto pick = [&](int type, int rarity) {
        for (const ItemRef& candidate : candidates) {
            if (!candidate || picked_ids.count(candidate->catalog_id) > 0) {
                continue;
            }
            if (type >= 0 && static_cast<int>(candidate->item_type) != type) {
                continue;
            }
            if (rarity >= 0 && static_cast<int>(candidate->rarity) != rarity) {
                continue;
            }
            if (config == nullptr ||
                !config->has_pool(candidate->catalog_id, static_cast<int64_t>(OfferPool::Type::SHOP))) {
                continue;
            }
            picked_ids.insert(candidate->catalog_id);
            picks.push_back(candidate->clone_item());
            return true;
        }
        return false;
    };
    constexpr int BALL = static_cast<int>(ItemType::Type::BALL);
    constexpr int PEG = static_cast<int>(ItemType::Type::PEG);
    constexpr int RELIC = static_cast<int>(ItemType::Type::RELIC);
    constexpr int COMMON = static_cast<int>(Item::Rarity::COMMON);
    constexpr int RARE = static_cast<int>(Item::Rarity::RARE);
    constexpr int EPIC = static_cast<int>(Item::Rarity::EPIC);
    constexpr int MYTHIC = static_cast<int>(Item::Rarity::MYTHIC);
    const int requests[DEBUG_OFFER_COUNT][2] = {{BALL, COMMON}, {PEG, RARE}, {RELIC, EPIC},
                                                {BALL, MYTHIC}, {PEG, EPIC}, {RELIC, MYTHIC}};
    for (const auto& request : requests) {
        // A request without a match is simply passed over; the loops below fill the gap.
        pick(request[0], request[1]);
    }
    while (static_cast<int>(picks.size()) < DEBUG_OFFER_COUNT) {
        bool any = false;
        for (int rarity : {COMMON, RARE, EPIC, MYTHIC}) {
            if (static_cast<int>(picks.size()) < DEBUG_OFFER_COUNT) {
                // `pick` stands before `||` so that an earlier success in this lap cannot
                // short-circuit it away.
                any = pick(-1, rarity) || any;
            }
        }
        // A lap without a pick means all four rarities are used up; without the break the loop
        // would never end.
        if (!any) {
            break;
        }
    }
    while (static_cast<int>(picks.size()) < DEBUG_OFFER_COUNT && pick(-1, -1)) {
    }
    ShopSession& shop = *state.shop_session;
    shop.offer_items = std::move(picks);
    // The sold flags run parallel to the offers, one per index, so both are replaced together.
    shop.offer_sold.assign(shop.offer_items.size(), false);
}

}  // namespace game
