/*
 * Moves a run from screen to screen by its flow state. A request arrives on the bus, its handler
 * checks that it applies, calls the matching GameState step, autosaves at certain points and then
 * shows the next scene or overlay. The usual circle is a cleared round, the reward choice, the
 * shop and the next round. bind has to come before start, because it supplies the context that
 * start and the handlers work on. Showing a board and preparing the preview behind the starting
 * roll are coroutines, so they look up their hosts again after a wait.
 */
#include "game/flow/game_flow_controller.h"

#include <random>

#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "game/board/hud/objectives_panel.h"
#include "game/flow/main_scene_router.h"
#include "game/flow/overlay_controller.h"
#include "game/flow/start_roll_overlay.h"
#include "game/flow/test_scenario.h"
#include "game/fx/world/framework/vfx_random.h"
#include "game/run/game_context.h"
#include "game/run/game_event_bus.h"
#include "game/run/game_state.h"
#include "game/run/run_save_service.h"
#include "game/run/shop_session.h"

namespace game {

namespace {

constexpr const char* REPORTER = "GameFlowController";
using FlowState = GameState::FlowState;
using SavePoint = RunSaveService::SavePoint;

}  // namespace

GameFlowController::GameFlowController() : eng::Node(NODE_NAME) {}

// Looked up by id on each call, so callers have to be ready for null and should not keep the
// pointer across a co_await.
MainSceneRouter* GameFlowController::router() const {
    return eng::object_cast<MainSceneRouter>(_router);
}

OverlayController* GameFlowController::overlays() const {
    return eng::object_cast<OverlayController>(_overlays);
}

void GameFlowController::bind(std::shared_ptr<GameContext> run_context, MainSceneRouter* scene_router,
                              OverlayController* overlay_controller) {
    // The hosts are stored ahead of the guard below, so a later bind replaces them while the
    // context stays the one first bound.
    _router = scene_router != nullptr ? scene_router->id() : eng::ObjectId();
    _overlays = overlay_controller != nullptr ? overlay_controller->id() : eng::ObjectId();
    if (context_bound) {
        // The handlers stay on the bus they were connected to; a second bind only moves hosts.
        return;
    }
    context = std::move(run_context);
    // Without a context or a bus nothing is connected and context_bound stays false, so a later
    // bind can still do the whole job.
    if (!context || !context->bus) {
        return;
    }
    context_bound = true;
    GameEventBus& bus = *context->bus;
    bus.start_balls_confirmed.connect(id(), [this] { on_start_balls_confirmed(); });
    bus.round_cleared.connect(id(), [this] { on_round_cleared(); });
    bus.round_retry_requested.connect(id(), [this] { on_round_retry_requested(); });
    bus.reward_picked.connect(id(), [this](int64_t index) { on_reward_picked(index); });
    bus.reward_skipped.connect(id(), [this] { on_reward_skipped(); });
    bus.shop_offer_buy_requested.connect(id(), [this](int64_t index) { on_shop_offer_buy_requested(index); });
    bus.shop_refresh_requested.connect(id(), [this] { on_shop_refresh_requested(); });
    bus.shop_next_requested.connect(id(), [this] { on_shop_next_requested(); });
    bus.shop_bag_requested.connect(id(), [this] { on_shop_bag_requested(); });
    bus.bag_closed.connect(id(), [this] { on_bag_closed(); });
}

void GameFlowController::start() {
    if (!context || !context->state) {
        eng::Log::error(REPORTER, "start without a run context");
        return;
    }
    // Presentation randomness only; the run's own rolls come from its seeded content streams.
    // A test seed keeps scripted runs reproducible.
    if (std::optional<uint64_t> test_seed = eng::Rng::test_seed_from_environment()) {
        eng::Rng::global().seed(*test_seed);
        VfxRandom::seed_for_run(*test_seed);
    } else {
        std::random_device device;
        // One 32-bit draw fills the upper half of the seed and the other is mixed into the lower
        // half: draws of 1 and 2 give 0x0000000100000002. Unlike the branch above, this one leaves
        // VfxRandom alone.
        eng::Rng::global().seed((static_cast<uint64_t>(device()) << 32) ^ device());
    }
    GameState& state = *context->state;
    switch (state.flow_state()) {
        case FlowState::SHOP:
        case FlowState::SHOP_EDIT:
        case FlowState::BAG:
        case FlowState::SELL:
            // The sub-screens of the shop are not resumed themselves; a run saved in one of them
            // returns to the shop's main view. Passing false asks for no new offers and makes no
            // new autosave.
            open_shop(false);
            break;
        case FlowState::REWARD:
            show_reward_choice();
            break;
        case FlowState::BOARD_READY:
        case FlowState::BOARD_SHOT_READY:
        case FlowState::RESOLVING:
        case FlowState::CLEARING:
        case FlowState::FAILED:
            // Whatever point the round had reached, even FAILED, resuming goes through the board's
            // begin_round.
            start_board_round(true);
            break;
        case FlowState::BOOTSTRAPPING:
        case FlowState::STARTING_ROLL:
            // A run that already has balls needs no roll, even if its saved state is
            // STARTING_ROLL; only a run without balls is sent to the overlay.
            if (state.has_equipped_balls()) {
                start_board_round(true);
            } else if (!abort_scenario_if_active("the run has no ball to play")) {
                // A script has no one to pick from the starting roll; it would wait for ever.
                show_starting_roll();
            }
            break;
    }
}

void GameFlowController::start_board_round(bool reuse_current_scene) {
    // Outside the stage the request is dropped without a log line, and no task is started.
    if (!is_in_stage()) {
        return;
    }
    start_task(show_board_round(reuse_current_scene));
}

eng::Task GameFlowController::show_board_round(bool reuse_current_scene) {
    if (OverlayController* overlay_controller = overlays()) {
        overlay_controller->clear_overlay();
    }
    // The board behind the roll may still be loading when the player confirms. Waiting here puts
    // the entry preview before begin_round; if the preview is already done, the task returns at
    // once through start_board_preview_ready.
    if (context->state->flow_state() == FlowState::STARTING_ROLL) {
        eng::Task preview = prepare_start_preview_board();
        co_await preview;
    }
    // Fetched after the wait above rather than before it, since the router may have been freed in
    // the meantime.
    MainSceneRouter* scene_router = router();
    if (scene_router == nullptr) {
        report_board_unavailable();
        co_return;
    }
    // With reuse_current_scene false the scene starts as null, so the next check always asks the
    // router for a board through show_board. With true, the current board is kept only if its
    // operations include begin_round.
    eng::Node* scene = reuse_current_scene ? scene_router->get_current_board() : nullptr;
    const MainSceneRouter::SceneOps* ops = scene != nullptr ? scene_router->current_scene_ops() : nullptr;
    if (scene == nullptr || ops == nullptr || !ops->begin_round) {
        scene = scene_router->show_board(context);
        ops = scene != nullptr ? scene_router->current_scene_ops() : nullptr;
    }
    // Checked again because show_board can return null, or the scene it shows can lack
    // begin_round. Both end in the same report, which also stops a running scenario.
    if (scene == nullptr || ops == nullptr || !ops->begin_round) {
        report_board_unavailable();
        co_return;
    }
    eng::Task round = ops->begin_round(*scene);
    co_await round;
}

void GameFlowController::report_board_unavailable() {
    eng::Log::error(REPORTER, "no play screen can be shown; the round cannot start");
    abort_scenario_if_active("no play screen");
}

bool GameFlowController::abort_scenario_if_active(const std::string& reason) {
    TestScenario* scenario = TestScenario::instance();
    if (scenario == nullptr || !scenario->has_active_scenario()) {
        return false;
    }
    scenario->abort_scenario(reason);
    return true;
}

void GameFlowController::show_starting_roll() {
    GameState& state = *context->state;
    state.set_flow_state(FlowState::STARTING_ROLL);
    // Results that are already there are kept, so coming back to an unfinished roll shows the same
    // balls instead of rolling new ones.
    if (state.start_roll_results.empty()) {
        state.roll_starting_balls();
    }
    if (MainSceneRouter* scene_router = router()) {
        // Starts loading the board while the roll plays; prepare_start_preview_board later waits
        // for this load to end.
        scene_router->preload_board();
    }
    OverlayController* overlay_controller = overlays();
    StartBallRollOverlay* overlay =
        overlay_controller != nullptr ? overlay_controller->show_start_ball_roll(context, true) : nullptr;
    // With no overlay there is no animation whose end could start the preview, so it is started
    // right away.
    if (overlay == nullptr) {
        start_task(prepare_start_preview_board());
        return;
    }
    // The handler keeps the id and not the pointer, because the overlay can be gone by the time
    // the animation signal or the task after it runs. finish_roll_animation looks the overlay up
    // again from this id.
    const eng::ObjectId overlay_id = overlay->id();
    overlay->roll_animation_finished.connect(
        id(), [this, overlay_id] { start_task(finish_roll_animation(overlay_id)); },
        eng::ConnectFlags::ONE_SHOT);
}

eng::Task GameFlowController::finish_roll_animation(eng::ObjectId overlay_id) {
    eng::Task preview = prepare_start_preview_board();
    co_await preview;
    // The overlay is told that the outside work is over however the preview ended, even if no
    // board could be prepared, so that it does not go on waiting.
    if (auto* overlay = eng::object_cast<StartBallRollOverlay>(overlay_id)) {
        overlay->mark_external_ready();
    }
}

// Prepares the board behind the starting roll at most once. Both finish_roll_animation and
// show_board_round may call it, and the two can be waiting at the same time: the first to resume
// sets start_board_preview_ready and the second finds it set and returns.
eng::Task GameFlowController::prepare_start_preview_board() {
    if (start_board_preview_ready) {
        co_return;
    }
    MainSceneRouter* scene_router = router();
    if (scene_router == nullptr) {
        co_return;
    }
    eng::Task wait = scene_router->wait_for_board_preload();
    co_await wait;
    // Everything read before the wait may be out of date, so the router, the ready flag and the
    // flow state are all checked afresh.
    scene_router = router();
    if (start_board_preview_ready || scene_router == nullptr) {
        co_return;
    }
    // Once the run has left the starting roll, the current board may belong to a round, and
    // show_board below could replace it. The flag stays false on this path.
    if (context->state->flow_state() != FlowState::STARTING_ROLL) {
        co_return;
    }
    eng::Node* scene = scene_router->get_current_board();
    const MainSceneRouter::SceneOps* ops = scene != nullptr ? scene_router->current_scene_ops() : nullptr;
    if (scene == nullptr || ops == nullptr || !ops->prepare_board_entry_preview) {
        scene = scene_router->show_board(context);
        ops = scene != nullptr ? scene_router->current_scene_ops() : nullptr;
    }
    // Without a play screen there is nothing to prepare; marking the preview done lets the
    // player confirm, and the round's own start reports the missing screen instead of the
    // roll overlay waiting for ever.
    if (scene != nullptr && ops != nullptr && ops->prepare_board_entry_preview) {
        ops->prepare_board_entry_preview(*scene);
    } else {
        eng::Log::warning(REPORTER, "no play screen to prepare behind the starting roll");
    }
    start_board_preview_ready = true;
}

// Reached both from a round just cleared and from start when a saved run stands at REWARD, so each
// step here, the autosave included, is repeated on resume.
void GameFlowController::show_reward_choice() {
    GameState& state = *context->state;
    state.confirm_bucket_rewards();
    state.trigger_autosave(SavePoint::REWARD_CHOICES);
    // The panel is optional: it stays null when no board is on show, as can happen after a resume,
    // and the overlay is then shown without it.
    ObjectivesPanel* panel = nullptr;
    if (MainSceneRouter* scene_router = router()) {
        eng::Node* scene = scene_router->get_current_board();
        const MainSceneRouter::SceneOps* ops = scene_router->current_scene_ops();
        if (scene != nullptr && ops != nullptr && ops->get_objectives_panel) {
            panel = ops->get_objectives_panel(*scene);
        }
    }
    if (OverlayController* overlay_controller = overlays()) {
        overlay_controller->show_reward_choice(context, panel);
    }
}

void GameFlowController::open_shop(bool generate_new_offers) {
    GameState& state = *context->state;
    if (OverlayController* overlay_controller = overlays()) {
        overlay_controller->clear_overlay();
    }
    // Set before a shop screen is asked for, because the fallback below calls
    // on_shop_next_requested, which drops the request unless the state is SHOP.
    state.set_flow_state(FlowState::SHOP);
    state.enter_shop(generate_new_offers);
    // True after a reward was picked or skipped; false on resume and on the way back from the bag.
    // Only a new visit is announced and saved, so reopening the same shop does not count as
    // entering it again.
    if (generate_new_offers) {
        state.notify_shop_entered();
        state.trigger_autosave(SavePoint::SHOP_ENTER);
    }
    MainSceneRouter* scene_router = router();
    eng::Node* shop = scene_router != nullptr ? scene_router->show_shop(context) : nullptr;
    if (shop == nullptr) {
        // Without a shop screen the run must still go on: straight to the next round.
        eng::Log::warning(REPORTER, "no shop screen; going on to the next round");
        // Calls the handler directly, so the same guards apply as to a request from the bus,
        // can_start_next_round among them.
        on_shop_next_requested();
        return;
    }
    if (const MainSceneRouter::SceneOps* ops = scene_router->current_scene_ops();
        ops != nullptr && ops->show_main) {
        ops->show_main(*shop);
    }
}

// ---- bus handlers ---------------------------------------------------------------------------

void GameFlowController::on_start_balls_confirmed() {
    GameState& state = *context->state;
    state.confirm_starting_balls();
    state.trigger_autosave(SavePoint::START_BALL_ROLL);
    // Reuses the board prepared behind the roll, so the player goes on with the scene already on
    // show.
    start_board_round(true);
}

void GameFlowController::on_round_cleared() {
    GameState& state = *context->state;
    // Rewards are granted and rolled before show_reward_choice, because that method autosaves: the
    // save is made with the rolled choices already in place.
    state.grant_next_bucket_rewards();
    state.roll_rewards();
    state.set_flow_state(FlowState::REWARD);
    show_reward_choice();
}

void GameFlowController::on_round_retry_requested() {
    GameState& state = *context->state;
    // The order matters: retry_current_round is called only in FAILED, so a stray request cannot
    // restart a round in progress. If it returns false, nothing more happens.
    if (state.flow_state() != FlowState::FAILED || !state.retry_current_round()) {
        return;
    }
    // False asks for a board through show_board instead of going on with the one the round failed
    // on.
    start_board_round(false);
}

void GameFlowController::on_reward_picked(int64_t index) {
    GameState& state = *context->state;
    // An index from the bus is only trusted once it names one of the rolled rewards.
    if (state.flow_state() != FlowState::REWARD || index < 0 ||
        index >= static_cast<int64_t>(state.reward_roll_results.size())) {
        return;
    }
    state.select_reward(index);
    open_shop(true);
}

void GameFlowController::on_reward_skipped() {
    GameState& state = *context->state;
    if (state.flow_state() != FlowState::REWARD) {
        return;
    }
    state.skip_reward();
    open_shop(true);
}

void GameFlowController::on_shop_offer_buy_requested(int64_t index) {
    GameState& state = *context->state;
    if (state.flow_state() != FlowState::SHOP || !state.shop_session) {
        return;
    }
    ShopSession& shop = *state.shop_session;
    if (index < 0 || index >= static_cast<int64_t>(shop.offer_items.size())) {
        return;
    }
    // Comes after the range check, so both calls get an index that names an existing offer.
    if (shop.is_offer_sold(index) || !shop.can_buy_offer(index)) {
        return;
    }
    state.buy_shop_offer(index);
    // Saved after the purchase and before the redraw, so the save includes the purchase even when
    // no shop view is there to refresh.
    state.trigger_autosave(SavePoint::SHOP_MUTATION);
    if (MainSceneRouter* scene_router = router()) {
        eng::Node* scene = scene_router->get_current_shop();
        const MainSceneRouter::SceneOps* ops = scene_router->current_scene_ops();
        if (scene != nullptr && ops != nullptr && ops->refresh_current_view) {
            ops->refresh_current_view(*scene);
        }
    }
}

void GameFlowController::on_shop_refresh_requested() {
    GameState& state = *context->state;
    // The null test on shop_session has to stand before can_refresh, which is called through it.
    if (state.flow_state() != FlowState::SHOP || !state.shop_session || !state.shop_session->can_refresh()) {
        return;
    }
    state.refresh_shop();
    state.trigger_autosave(SavePoint::SHOP_MUTATION);
    if (MainSceneRouter* scene_router = router()) {
        eng::Node* scene = scene_router->get_current_shop();
        const MainSceneRouter::SceneOps* ops = scene_router->current_scene_ops();
        if (scene != nullptr && ops != nullptr && ops->refresh_current_view) {
            ops->refresh_current_view(*scene);
        }
    }
}

void GameFlowController::on_shop_next_requested() {
    GameState& state = *context->state;
    if (state.flow_state() != FlowState::SHOP || !state.can_start_next_round()) {
        return;
    }
    start_board_round(false);
}

void GameFlowController::on_shop_bag_requested() {
    GameState& state = *context->state;
    if (state.flow_state() != FlowState::SHOP) {
        return;
    }
    MainSceneRouter* scene_router = router();
    eng::Node* bag = scene_router != nullptr ? scene_router->show_bag(context) : nullptr;
    if (bag == nullptr) {
        // The shop was already freed for the bag; show it again rather than leave an empty screen.
        open_shop(false);
        return;
    }
    // The state changes only once the bag is on show. If show_bag fails, the run is still in SHOP,
    // and on_bag_closed would ignore a stray close request.
    state.set_flow_state(FlowState::BAG);
    if (const MainSceneRouter::SceneOps* ops = scene_router->current_scene_ops();
        ops != nullptr && ops->refresh_current_view) {
        ops->refresh_current_view(*bag);
    }
}

void GameFlowController::on_bag_closed() {
    GameState& state = *context->state;
    if (state.flow_state() != FlowState::BAG) {
        return;
    }
    // open_shop(false) makes no autosave of its own, so changes made in the bag are saved on the
    // next line, after the state has left BAG.
    open_shop(false);
    state.trigger_autosave(SavePoint::SHOP_MUTATION);
}

}  // namespace game
