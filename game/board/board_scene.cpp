#include "game/board/board_scene.h"

#include "game/core/test_scenario_interface.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/variant.h"
#include "engine/platform/input_event.h"
#include "engine/render/draw_list.h"
#include "engine/scene/layer.h"
#include "engine/scene/stage.h"
#include "engine/time/timer.h"
#include "engine/time/tween.h"
#include "engine/time/wait.h"
#include "engine/ui/image_view.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"
#include "game/core/score_value.h"
#include "game/board/actors/ball.h"
#include "game/board/actors/ball_pool.h"
#include "game/board/actors/bucket.h"
#include "game/board/actors/peg.h"
#include "game/board/actors/physics_host.h"
#include "game/board/aim/aim_guide.h"
#include "game/board/debug/run_state_dump.h"
#include "game/board/gameplay_controller.h"
#include "game/board/hud/bottom_actions.h"
#include "game/board/hud/early_finish_button.h"
#include "game/board/hud/objectives_panel.h"
#include "game/board/hud/retry_overlay.h"
#include "game/board/hud/round_feedback.h"
#include "game/board/hud/scoreboard.h"
#include "game/board/hud/shot_countdown_overlay.h"
#include "game/board/layout/board_area.h"
#include "game/board/layout/board_config.h"
#include "game/board/layout/board_rect.h"
#include "game/board/layout/board_scene_builder.h"
#include "game/board/runtime/shot_budget.h"
#include "game/board/turn/gameplay_round_port.h"
#include "game/board/turn/stage_complete_event.h"
#include "game/flow/main_scene_router.h"
#include "game/flow/scene_controller.h"
#include "game/core/test_logger.h"
#include "game/fx/screen/confetti_burst.h"
#include "game/fx/world/world_vfx_layer.h"
#include "game/items/ball_item.h"
#include "game/items/bucket_item.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"
#include "game/run/game_context.h"
#include "game/run/game_event_bus.h"
#include "game/run/game_state.h"
#include "game/run/items_database.h"
#include "game/run/run_save_service.h"
#include "game/items/run_state.h"

namespace game {

const eng::Color BoardScene::STALL_COUNTDOWN_COLOR(1.0, 0.9, 0.28, 1.0);

namespace {

using FlowState = GameState::FlowState;

const eng::Vector2 BOARD_ENTRY_TOP_OFFSET(0.0, -180.0);
const eng::Vector2 BOARD_ENTRY_BOTTOM_OFFSET(0.0, 220.0);
constexpr double BOARD_ENTRY_SECTION_DURATION = 0.6;
constexpr double BOARD_ENTRY_PEG_DURATION = 0.3;
constexpr double BOARD_ENTRY_PEG_START_DELAY = 0.14;
constexpr double BOARD_ENTRY_PEG_START_SCALE = 0.88;
constexpr double BOARD_ENTRY_PEG_STAGGER = 0.018;
constexpr double PEG_REFRESH_EXIT_DURATION = 0.14;
constexpr double PEG_REFRESH_ENTRY_DURATION = 0.24;
constexpr double PEG_REFRESH_STAGGER = 0.016;
const eng::Vector2 PEG_REFRESH_ENTRY_OFFSET(0.0, 24.0);
const eng::Vector2 PEG_REFRESH_EXIT_OFFSET(0.0, -16.0);
constexpr double BOARD_ENTRY_BUCKET_CARD_DURATION = 0.34;
constexpr double BOARD_ENTRY_BUCKET_CARD_START_DELAY = 0.18;
constexpr double BOARD_ENTRY_BUCKET_CARD_STAGGER = 0.045;
constexpr double BUCKET_CARD_EXIT_DURATION = 0.2;
constexpr double BUCKET_CARD_HIT_DURATION = 0.78;
constexpr double BUCKET_CARD_HIT_EXIT_DURATION = 0.24;
constexpr double SCENARIO_QUIT_DELAY = 0.5;

// Simple drawn rectangles for the board's fixed parts; the actors draw themselves.
class ColorRect : public eng::Node {
public:
    ColorRect(std::string name, eng::Rect2 rect, eng::Color color)
        : eng::Node(std::move(name)), _rect(rect), _color(color) {}
    void draw(eng::DrawList& list) override { list.draw_rect(_rect, _color); }
    eng::Rect2 rect() const { return _rect; }

private:
    eng::Rect2 _rect;
    eng::Color _color;
};

class BoardBackdrop : public eng::Node {
public:
    BoardBackdrop() : eng::Node("Backdrop") { set_z_index(-10); }
    void draw(eng::DrawList& list) override {
        list.draw_rect(eng::Rect2(0.0, 0.0, BoardScene::DESIGN_WIDTH, BoardScene::DESIGN_HEIGHT),
                       eng::Color(0.12, 0.14, 0.21, 1.0));
        list.draw_rect(eng::Rect2(60.0, 180.0, 600.0, 900.0), eng::Color(0.16, 0.19, 0.28, 1.0));
        list.draw_rect(eng::Rect2(60.0, 180.0, 24.0, 900.0), eng::Color(0.30, 0.24, 0.20, 1.0));
        list.draw_rect(eng::Rect2(636.0, 180.0, 24.0, 900.0), eng::Color(0.30, 0.24, 0.20, 1.0));
    }
};

std::string ball_id_of(const ItemRef& item) {
    return item != nullptr ? item->id() : std::string();
}

}  // namespace

BoardScene::BoardScene() : eng::Node("BoardScene") {
    _build_tree();
}

BoardScene::~BoardScene() = default;

GameState* BoardScene::game_state() const {
    return _context != nullptr ? _context->state.get() : nullptr;
}

void BoardScene::_build_tree() {
    // The board's actors (walls, peg and bucket slots, bumpers, the pool) come from the layout
    // builder; the screen adds its backdrop and the aim guide and keeps plain nodes for any
    // name the builder did not make, so every path the screen names exists.
    _board = add_child(BoardSceneBuilder::build());
    _board->add_child_at(std::make_unique<BoardBackdrop>(), 0);
    const auto ensure = [this](const char* name) {
        eng::Node* node = _board->find_child(name);
        return node != nullptr ? node : _board->make_child<eng::Node>(name);
    };
    _pegs = ensure("PegsContainer");
    _balls = ensure("BallsContainer");
    // The builder only keeps the effect layer's place; the screen puts a real one there.
    eng::Node* vfx_place = _board->find_child("WorldVfxLayer");
    auto* vfx = dynamic_cast<WorldVfxLayer*>(vfx_place);
    if (vfx == nullptr) {
        const int index = vfx_place != nullptr ? vfx_place->get_index() : _board->get_child_count();
        if (vfx_place != nullptr) {
            _board->remove_child(vfx_place);
        }
        vfx = static_cast<WorldVfxLayer*>(_board->add_child_at(std::make_unique<WorldVfxLayer>(), index));
    }
    vfx->set_z_index(4);
    _world_vfx = vfx->id();
    ensure("BallReturnArea");
    _buckets = ensure("BucketsContainer");
    _slot_rim = _board->find_child("SlotRimBar");
    if (_slot_rim == nullptr) {
        _slot_rim = _board->make_child<ColorRect>("SlotRimBar", eng::Rect2(60.0, 1110.0, 600.0, 10.0),
                                                  eng::Color(0.58, 0.46, 0.30, 1.0));
    }
    _drop_area = _board->find_child("DropArea");
    if (_drop_area == nullptr) {
        _drop_area = _board->make_child<eng::Node>("DropArea");
        _drop_area->set_position({360.0, 220.0});
    }
    _aim_guide = _board->make_child<AimGuide>();
    _aim_guide->set_z_index(6);
    _aim_guide->hide();
    ensure("BallPool");

    _ui = make_child<eng::Layer>("UI", 1);
    _scoreboard = _ui->make_child<Scoreboard>();
    _scoreboard->set_position({20.0, 16.0});
    _scoreboard->set_size({680.0, 118.0});
    _objectives = _ui->make_child<ObjectivesPanel>();
    _objectives->set_size({DESIGN_WIDTH, DESIGN_HEIGHT});
    _bottom = _ui->make_child<BottomActions>();
    _bottom->set_position({0.0, DESIGN_HEIGHT - 177.0});
    _bottom->set_size({DESIGN_WIDTH, 167.0});
    _retry = _ui->make_child<RetryOverlay>();
    _retry->set_size({DESIGN_WIDTH, DESIGN_HEIGHT});
    _confetti = _ui->make_child<ConfettiBurst>();
    _clear_overlay = _ui->make_child<eng::Widget>("ClearOverlay");
    _clear_overlay->set_size({DESIGN_WIDTH, DESIGN_HEIGHT});
    _clear_overlay->set_pointer_filter(eng::PointerFilter::IGNORE);
    _clear_label = _clear_overlay->make_child<eng::Label>("ClearLabel");
    _clear_label->set_position({0.0, 560.0});
    _clear_label->set_size({DESIGN_WIDTH, 120.0});
    _clear_label->set_font_size(84);
    _clear_label->set_bold(true);
    _clear_label->set_outline_size(10);
    _clear_label->set_outline_color(eng::Color(0.35, 0.16, 0.05, 1.0));
    _clear_label->set_font_color(eng::Color(1.0, 0.86, 0.32, 1.0));
    _clear_label->set_horizontal_alignment(eng::HorizontalAlignment::CENTER);
    _clear_overlay->hide();
    _scoreboard_home = _scoreboard->get_position();
    _clear_label_home = _clear_label->get_position();
    _round_feedback = _ui->make_child<RoundFeedback>();
    // The pause menu and its panels belong to other screens; the board keeps their places.
    for (const char* name : {"SettingsMenuPopup", "SettingsPanel", "CollectionPanel"}) {
        auto* placeholder = _ui->make_child<eng::Widget>(name);
        placeholder->set_process_mode(eng::ProcessMode::ALWAYS);
        placeholder->hide();
    }
    auto* countdown_canvas = make_child<eng::Layer>("ShotCountdownCanvas", 2);
    _countdown = countdown_canvas->make_child<ShotCountdownOverlay>();
    _countdown->set_position({0.0, 300.0});
    _countdown->set_size({DESIGN_WIDTH, 160.0});

    _bottom->drop_all_pressed.connect([this] { launch_aimed_ball(); });
    _bottom->drop_tapped.connect([this] { emit_haptic_feedback(8.0); });
    _bottom->edit_requested.connect([this] { on_edit_requested(); });
    _bottom->settings_requested.connect([this] { on_settings_requested(); });
    _bottom->early_finish_hold_started.connect([this] { on_early_finish_hold_started(); });
    _bottom->early_finish_hold_cancelled.connect([this] { on_early_finish_hold_cancelled(); });
    _bottom->early_finish_hold_completed.connect([this] { on_early_finish_hold_completed(); });
    _retry->retry_requested.connect([this] { on_retry_requested(); });
    _retry->restart_requested.connect([this] { on_restart_requested(); });
    _presentation.set_screen_shake_enabled(true);
}

void BoardScene::set_round_port(std::unique_ptr<BoardRoundPort> port) {
    _port = std::move(port);
    _presentation.set_shot_budget(_port != nullptr ? _port->shot_budget() : nullptr);
}

void BoardScene::bind(std::shared_ptr<GameContext> context) {
    _context = std::move(context);
    if (is_inside_tree() && !context_bound) {
        _bind_context();
    }
}

void BoardScene::on_enter_tree() {
    if (_context == nullptr) {
        _context = GameContext::create_debug_default();
    }
    if (!context_bound) {
        _adopt_prewarmed_world_vfx_layer();
    }
    _round_feedback->setup(_confetti, _clear_overlay, _clear_label);
    _configure_touch_scroll_containers(*this);
    if (_drop_all_timer == nullptr) {
        _drop_all_timer = make_child<eng::Timer>("DropAllTimer");
        _drop_all_timer->set_wait_time(DROP_ALL_INTERVAL);
        _drop_all_timer->timeout.connect([this] { _on_drop_all_tick(); });
    }
    _aim_guide->set_bounds(AIM_BOUND_LEFT, AIM_BOUND_RIGHT);
    if (!context_bound) {
        _bind_context();
    }
    if (eng::Stage* stage = get_stage()) {
        _size_connection =
            eng::ScopedConnection(stage->size_changed, stage->size_changed.connect([this] { _layout(); }));
    }
    _layout();
}

ConfettiBurst* BoardScene::confetti() const {
    return static_cast<ConfettiBurst*>(_confetti);
}

void BoardScene::_configure_touch_scroll_containers(eng::Node& root) {
    // Lists over the board scroll by dragging, and a tap on them still reaches their parents.
    if (auto* scroll = dynamic_cast<eng::ScrollView*>(&root)) {
        scroll->set_pointer_filter(eng::PointerFilter::PASS);
        scroll->set_drag_dead_zone(10.0);
    }
    for (const auto& child : root.get_children()) {
        _configure_touch_scroll_containers(*child);
    }
}

WorldVfxLayer* BoardScene::world_vfx_layer() const {
    return eng::object_cast<WorldVfxLayer>(_world_vfx);
}

void BoardScene::_adopt_prewarmed_world_vfx_layer() {
    SceneController* controller = SceneController::instance();
    eng::Node* taken = controller != nullptr ? controller->take_prewarmed_world_vfx_layer() : nullptr;
    auto* prewarmed = dynamic_cast<WorldVfxLayer*>(taken);
    if (prewarmed == nullptr || prewarmed == world_vfx_layer()) {
        return;
    }
    eng::Node* own = world_vfx_layer();
    const int index = own != nullptr ? own->get_index() : _board->get_child_count();
    std::unique_ptr<eng::Node> moved;
    if (eng::Node* holder = prewarmed->get_parent()) {
        moved = holder->remove_child(prewarmed);
    }
    if (moved == nullptr) {
        return;  // not detachable (no parent to take it from): keep the scene's own layer
    }
    if (own != nullptr) {
        own->free_later();
    }
    moved->set_name("WorldVfxLayer");
    moved->set_z_index(4);
    auto* adopted = static_cast<WorldVfxLayer*>(_board->add_child_at(std::move(moved), std::max(0, index)));
    adopted->prepare_for_scene_use();
    _world_vfx = adopted->id();
}

void BoardScene::on_exit_tree() {
    if (_drop_all_timer != nullptr) {
        _drop_all_timer->stop();
    }
    drop_all_running = false;
    _size_connection = eng::ScopedConnection();
}

void BoardScene::_bind_context() {
    context_bound = true;
    GameState* state = game_state();
    if (_port == nullptr && state != nullptr) {
        auto controller = std::make_unique<GameplayController>();
        controller->set_game_state(state);
        if (auto* pool = _board->find_child("BallPool"); auto* ball_pool = dynamic_cast<BallPool*>(pool)) {
            ball_pool->ball_render_mode_override = Ball::RenderModeOverride::NATIVE;
        }
        controller->setup(state->run_state.get(), state->database.get(), state->loadout.get(),
                          state->shop_session.get(), _board, _pegs, _balls, _buckets, _drop_area,
                          dynamic_cast<BallPool*>(_board->find_child("BallPool")), world_vfx_layer(),
                          _context->bus.get());
        _gameplay = controller.get();
        _connect_gameplay_signals(*controller);
        set_round_port(std::make_unique<GameplayRoundPort>(std::move(controller)));
    }
    if (auto* area = dynamic_cast<BoardArea*>(_board->find_child("BallReturnArea"))) {
        area->body_entered.connect([this](eng::Node* body) {
            auto* ball = dynamic_cast<Ball*>(body);
            if (ball != nullptr && _gameplay != nullptr && _gameplay->balls() != nullptr) {
                _gameplay->balls()->return_ball(ball);
            }
        });
    }
    if (WorldVfxLayer* vfx = world_vfx_layer()) {
        vfx->bind(_context);
    }
    const std::weak_ptr<GameContext> weak_context = _context;
    _objectives->set_item_lookup([weak_context](const std::string& item_id) -> ItemRef {
        const std::shared_ptr<GameContext> context = weak_context.lock();
        if (context == nullptr || context->state == nullptr || context->state->database == nullptr) {
            return nullptr;
        }
        return context->state->database->get_item_by_id(item_id);
    });
    apply_settings({});
}

void BoardScene::_connect_gameplay_signals(GameplayController& controller) {
    controller.hud_update_requested.connect([this](bool animate) { request_hud_update(animate); });
    controller.money_text_requested.connect(
        [this](double amount, eng::Vector2 at) { queue_money_text(amount, at); });
    controller.score_text_requested.connect(
        [this](double amount, eng::Vector2 at, bool crit) { queue_score_text(amount, at, crit); });
    controller.score_expression_requested.connect(
        [this](eng::Dictionary payload) { queue_score_expression(payload); });
    controller.feedback_text_requested.connect([this](std::string text, eng::Vector2 at, eng::Color color) {
        queue_feedback_text(text, at, color);
    });
    controller.item_fly_to_bag_requested.connect(
        [this](ItemRef item, eng::Vector2 at) { queue_item_fly_to_bag(item, at); });
    controller.peg_impact_requested.connect([this] {
        on_peg_impact();
        on_board_peg_impacted_audio(static_cast<double>(eng::Clock::monotonic_usec()) / 1e6);
    });
    controller.score_based_shake_requested.connect(
        [this](double amplitude, double duration) { queue_screen_shake(amplitude, duration); });
    controller.haptic_feedback_requested.connect([this](double amount) { emit_haptic_feedback(amount); });
    controller.bucket_cards_refresh_requested.connect([this](Bucket* bucket) {
        queue_bucket_card_refresh(bucket);
        on_board_bucket_landed_audio(static_cast<double>(eng::Clock::monotonic_usec()) / 1e6);
    });
}

eng::Rect2 BoardScene::_get_safe_area_rect() const {
    const eng::Stage* stage = get_stage();
    const eng::Vector2 visible =
        stage != nullptr ? stage->get_visible_size() : eng::Vector2(DESIGN_WIDTH, DESIGN_HEIGHT);
    if (stage != nullptr) {
        if (const SceneController* controller = SceneController::instance()) {
            return controller->safe_area_rect(*stage);
        }
    }
    return eng::Rect2(eng::Vector2(), visible);
}

void BoardScene::_layout() {
    const eng::Stage* stage = get_stage();
    const eng::Vector2 visible =
        stage != nullptr ? stage->get_visible_size() : eng::Vector2(DESIGN_WIDTH, DESIGN_HEIGHT);
    const eng::Rect2 safe = _get_safe_area_rect();
    // Centred across, resting on the bottom of the safe area.
    _board->set_position(safe.position + eng::Vector2(std::max(0.0, (safe.size.x - DESIGN_WIDTH) * 0.5),
                                                      std::max(0.0, safe.size.y - DESIGN_HEIGHT)));
    const eng::Vector2 centre_shift = (safe.position + safe.size * 0.5) - visible * 0.5;
    const double top_inset = safe.position.y;
    const double bottom_inset = std::max(0.0, visible.y - (safe.position.y + safe.size.y));
    _scoreboard->set_position(_scoreboard_home + eng::Vector2(centre_shift.x, top_inset));
    _bottom->set_position({0.0, visible.y - 177.0 - bottom_inset});
    _bottom->set_size({visible.x, 167.0});
    _clear_label->set_position(_clear_label_home + centre_shift);
    const double left = safe.position.x + 12.0;
    const double top = safe.position.y + 190.0;
    _objectives->set_size(visible);
    _objectives->set_expanded_slot_offsets(left, top, left + ObjectivesPanel::CARD_WIDTH, top + 400.0);
    const eng::Vector2 board_pos = _scoreboard->get_position();
    const double board_bottom = board_pos.y + _scoreboard->get_size().y;
    _objectives->set_collapsed_slot_offsets(board_pos.x, board_bottom, board_pos.x + 34.0,
                                            board_bottom + 120.0);
}

eng::Vector2 BoardScene::_fallback_launch_point() const {
    if (const auto* rect = dynamic_cast<const BoardRect*>(_drop_area)) {
        return rect->get_position() + rect->size * 0.5;
    }
    return _drop_area->get_position();
}

eng::Vector2 BoardScene::_board_to_canvas(eng::Vector2 board_point) const {
    return _board->get_global_transform().xform(board_point);
}

eng::Vector2 BoardScene::_canvas_to_board(eng::Vector2 canvas_point) const {
    return _board->get_global_transform().affine_inverse().xform(canvas_point);
}

void BoardScene::_log_event(const std::string& kind, const eng::Dictionary& data) {
    if (_test_logger != nullptr && _test_logger->is_enabled()) {
        _test_logger->event(kind, data);
    }
}

// ---- the round --------------------------------------------------------------------------

void BoardScene::begin_round() {
    ++_round_epoch;
    if (!is_inside_tree()) {
        eng::Log::warning("BoardScene", "begin_round outside the screen tree; nothing started");
        return;
    }
    start_task(_begin_round_task(_round_epoch));
}

eng::Task BoardScene::_begin_round_task(int64_t epoch) {
    GameState* state = game_state();
    if (state == nullptr) {
        co_return;
    }
    state->enter_board_first_shot_ready();
    board_turn_phase = BoardTurnPhase::ROUND_ENTRY;
    if (_bucket_card_refresh_tween != nullptr) {
        _bucket_card_refresh_tween->kill();
    }
    _bucket_card_refresh_queue.clear();
    bucket_card_refresh_running = false;
    state->prepare_round();
    if (round_mode != RoundMode::PRACTICE) {
        state->trigger_autosave(RunSaveService::SavePoint::BOARD_READY);
    }
    end_round_triggered = false;
    _reset_early_finish_state();
    _reset_no_score_timeout();
    if (_port != nullptr) {
        _port->reset_round_runtime();
    }
    _retry->hide();
    if (_port != nullptr) {
        _port->setup_pegs();
        _port->setup_buckets();
        _port->rebuild_rule_registry();
        _port->notify_round_start();
    }
    _sync_pending_ball_queue_from_equipped();
    stop_drop_all();
    _bottom->set_drop_enabled(false);
    _objectives->hide();
    update_hud();
    co_await _play_board_entry_intro();
    if (epoch != _round_epoch) {
        co_return;
    }
    if (state->flow_state == FlowState::BOARD_READY) {
        _enter_shot_ready();
        _refresh_drop_all_button();
        update_hud();
        _objectives->play_intro_drop(true);
    }
    if (auto_fire_enabled) {
        start_auto_drop_all();
    }
}

void BoardScene::prepare_board_entry_preview() {
    board_turn_phase = BoardTurnPhase::ROUND_ENTRY;
    _reset_early_finish_state();
    if (_port != nullptr) {
        _port->setup_pegs();
        _port->setup_buckets();
    }
    _retry->hide();
    _bottom->set_drop_enabled(false);
    _objectives->hide();
    update_hud();
    _set_board_entry_pending_visuals();
}

void BoardScene::_set_board_entry_pending_visuals() {
    const eng::Color clear(1.0, 1.0, 1.0, 0.0);
    for (eng::Node* node :
         {static_cast<eng::Node*>(_scoreboard), static_cast<eng::Node*>(_bottom), _buckets, _slot_rim}) {
        node->set_modulate(clear);
    }
    for (const auto& child : _pegs->get_children()) {
        child->set_modulate(clear);
    }
}

void BoardScene::restart_round_ready_after_external_state_change() {
    GameState* state = game_state();
    _reset_early_finish_state();
    _sync_pending_ball_queue_from_equipped();
    if (_port != nullptr) {
        _port->setup_pegs();
        _port->setup_buckets();
        _port->rebuild_rule_registry();
    }
    if (state != nullptr) {
        state->enter_board_first_shot_ready();
    }
    board_turn_phase = BoardTurnPhase::SHOT_READY;
    end_round_triggered = false;
    update_hud();
    _refresh_drop_all_button();
}

void BoardScene::_enter_shot_ready() {
    board_turn_phase = BoardTurnPhase::SHOT_READY;
    if (GameState* state = game_state()) {
        if (state->flow_state == FlowState::RESOLVING) {
            state->enter_board_next_shot_ready();
        } else if (state->flow_state == FlowState::BOARD_READY && pending_ball_queue.empty()) {
            _sync_pending_ball_queue_from_equipped();
        }
    }
    stop_drop_all();
    _refresh_drop_all_button();
    update_hud();
    // Entering shot ready stops drop-all, so an auto-firing scenario would otherwise launch only
    // the round's first ball and then wait forever; it starts again for every later shot.
    if (auto_fire_enabled && board_turn_phase == BoardTurnPhase::SHOT_READY && !pending_ball_queue.empty() &&
        game_state() != nullptr && game_state()->flow_state == FlowState::BOARD_SHOT_READY) {
        start_auto_drop_all();
    }
}

// ---- entry and refresh animations ----------------------------------------------------------

std::vector<eng::Node*> BoardScene::_sorted_pegs(bool entry_order) const {
    std::vector<eng::Node*> pegs;
    for (const auto& child : _pegs->get_children()) {
        auto* peg = dynamic_cast<PegActor*>(child.get());
        if (peg != nullptr && peg->is_board_empty_slot()) {
            continue;
        }
        pegs.push_back(child.get());
    }
    std::stable_sort(pegs.begin(), pegs.end(), [entry_order](const eng::Node* a, const eng::Node* b) {
        const eng::Vector2 pa = entry_order ? a->get_global_position() : a->get_position();
        const eng::Vector2 pb = entry_order ? b->get_global_position() : b->get_position();
        const bool same_row = entry_order ? eng::is_equal_approx(pa.y, pb.y) : std::abs(pa.y - pb.y) <= 1.0;
        return same_row ? pa.x < pb.x : pa.y < pb.y;
    });
    return pegs;
}

std::vector<eng::Node*> BoardScene::_sorted_buckets() const {
    std::vector<eng::Node*> buckets;
    for (const auto& child : _buckets->get_children()) {
        buckets.push_back(child.get());
    }
    std::stable_sort(buckets.begin(), buckets.end(), [](const eng::Node* a, const eng::Node* b) {
        return a->get_global_position().x < b->get_global_position().x;
    });
    return buckets;
}

eng::Task BoardScene::_play_board_entry_intro() {
    if (_board_entry_tween != nullptr) {
        _board_entry_tween->kill();
    }
    struct Section {
        eng::Node* node;
        eng::Vector2 home;
        eng::Vector2 offset;
    };
    std::vector<Section> sections = {
        {_scoreboard, _scoreboard->get_position(), BOARD_ENTRY_TOP_OFFSET},
        {_bottom, _bottom->get_position(), BOARD_ENTRY_BOTTOM_OFFSET},
        {_buckets, _buckets->get_position(), BOARD_ENTRY_BOTTOM_OFFSET},
        {_slot_rim, _slot_rim->get_position(), BOARD_ENTRY_BOTTOM_OFFSET},
    };
    const std::vector<eng::Node*> pegs = _sorted_pegs(true);
    std::vector<eng::Vector2> peg_scales;
    for (eng::Node* peg : pegs) {
        peg_scales.push_back(peg->get_scale());
        peg->set_modulate(eng::Color(1.0, 1.0, 1.0, 0.0));
        peg->set_scale(peg->get_scale() * BOARD_ENTRY_PEG_START_SCALE);
    }
    const std::vector<eng::Node*> buckets = _sorted_buckets();
    for (eng::Node* bucket : buckets) {
        if (auto* card = dynamic_cast<Bucket*>(bucket)) {
            card->prepare_entry_card_visual();
        }
    }
    for (Section& section : sections) {
        section.node->set_position(section.home + section.offset);
        section.node->set_modulate(eng::Color(1.0, 1.0, 1.0, 0.0));
    }
    std::shared_ptr<eng::Tween> tween = create_tween();
    _board_entry_tween = tween;
    tween->set_parallel(true);
    tween->tween_interval(BOARD_ENTRY_SECTION_DURATION);
    for (const Section& section : sections) {
        tween->tween_position(section.node, section.home, BOARD_ENTRY_SECTION_DURATION)
            .set_trans(eng::TransitionType::CUBIC)
            .set_ease(eng::EaseType::OUT);
        tween->tween_modulate_alpha(section.node, 1.0, BOARD_ENTRY_SECTION_DURATION * 0.75);
    }
    for (size_t i = 0; i < pegs.size(); ++i) {
        const double delay = BOARD_ENTRY_PEG_START_DELAY + BOARD_ENTRY_PEG_STAGGER * static_cast<double>(i);
        tween->tween_modulate_alpha(pegs[i], 1.0, BOARD_ENTRY_PEG_DURATION).set_delay(delay);
        tween->tween_scale(pegs[i], peg_scales[i], BOARD_ENTRY_PEG_DURATION)
            .set_delay(delay)
            .set_trans(eng::TransitionType::BACK)
            .set_ease(eng::EaseType::OUT);
    }
    for (size_t i = 0; i < buckets.size(); ++i) {
        if (auto* card = dynamic_cast<Bucket*>(buckets[i])) {
            card->tween_entry_card_visual(*tween,
                                          BOARD_ENTRY_BUCKET_CARD_START_DELAY +
                                              BOARD_ENTRY_BUCKET_CARD_STAGGER * static_cast<double>(i),
                                          BOARD_ENTRY_BUCKET_CARD_DURATION);
        }
    }
    co_await eng::Wait::tween(tween);
}

void BoardScene::_collect_refresh_pegs() {
    if (_peg_refresh_tween != nullptr) {
        _peg_refresh_tween->kill();
    }
    _refresh_pegs.clear();
    for (eng::Node* peg : _sorted_pegs(false)) {
        if (auto* actor = dynamic_cast<Peg*>(peg);
            actor != nullptr && (actor->disabled() || actor->peg_item() == nullptr)) {
            continue;
        }
        eng::Color modulate = peg->get_modulate();
        modulate.a = 1.0;
        _refresh_pegs.push_back({peg->id(), peg->get_position(), peg->get_scale(), modulate});
    }
}

std::shared_ptr<eng::Tween> BoardScene::_stagger_refresh_pegs(bool entering) {
    std::shared_ptr<eng::Tween> tween = create_tween();
    _peg_refresh_tween = tween;
    tween->set_parallel(true);
    const double duration = entering ? PEG_REFRESH_ENTRY_DURATION : PEG_REFRESH_EXIT_DURATION;
    const eng::EaseType ease = entering ? eng::EaseType::OUT : eng::EaseType::IN;
    for (size_t i = 0; i < _refresh_pegs.size(); ++i) {
        const PegRecord& record = _refresh_pegs[i];
        auto* peg = eng::object_cast<eng::Node>(record.node);
        const double delay = PEG_REFRESH_STAGGER * static_cast<double>(i);
        const eng::Vector2 target = entering ? record.position : record.position + PEG_REFRESH_EXIT_OFFSET;
        tween->tween_position(peg, target, duration)
            .set_delay(delay)
            .set_trans(eng::TransitionType::CUBIC)
            .set_ease(ease);
        tween->tween_modulate_alpha(peg, entering ? record.modulate.a : 0.0, duration)
            .set_delay(delay)
            .set_trans(eng::TransitionType::CUBIC)
            .set_ease(ease);
    }
    return tween;
}

void BoardScene::_restore_refresh_pegs() {
    for (const PegRecord& record : _refresh_pegs) {
        if (auto* peg = eng::object_cast<eng::Node>(record.node)) {
            peg->set_position(record.position);
            peg->set_modulate(record.modulate);
        }
    }
}

eng::Task BoardScene::_play_peg_refresh_exit() {
    _collect_refresh_pegs();
    if (_refresh_pegs.empty()) {
        co_return;
    }
    std::shared_ptr<eng::Tween> tween = _stagger_refresh_pegs(false);
    co_await eng::Wait::tween(tween);
    _restore_refresh_pegs();
}

eng::Task BoardScene::_play_peg_refresh_entry() {
    _collect_refresh_pegs();
    for (const PegRecord& record : _refresh_pegs) {
        if (auto* peg = eng::object_cast<eng::Node>(record.node)) {
            peg->set_position(record.position + PEG_REFRESH_ENTRY_OFFSET);
            peg->set_modulate(eng::Color(record.modulate.r, record.modulate.g, record.modulate.b, 0.0));
        }
    }
    if (_refresh_pegs.empty()) {
        co_return;
    }
    std::shared_ptr<eng::Tween> tween = _stagger_refresh_pegs(true);
    co_await eng::Wait::tween(tween);
    _restore_refresh_pegs();
}

eng::Task BoardScene::_play_bucket_card_replacement() {
    if (_bucket_card_refresh_tween != nullptr) {
        _bucket_card_refresh_tween->kill();
    }
    std::shared_ptr<eng::Tween> exit = create_tween();
    _bucket_card_refresh_tween = exit;
    exit->set_parallel(true);
    exit->tween_interval(BUCKET_CARD_EXIT_DURATION);
    for (eng::Node* bucket : _sorted_buckets()) {
        if (auto* card = dynamic_cast<Bucket*>(bucket)) {
            card->tween_exit_card_visual(*exit, BUCKET_CARD_EXIT_DURATION);
        }
    }
    co_await eng::Wait::tween(exit);
    if (_port != nullptr) {
        _port->setup_buckets();
        _port->rebuild_rule_registry();
    }
    const std::vector<eng::Node*> buckets = _sorted_buckets();
    for (eng::Node* bucket : buckets) {
        if (auto* card = dynamic_cast<Bucket*>(bucket)) {
            card->prepare_entry_card_visual();
        }
    }
    std::shared_ptr<eng::Tween> entry = create_tween();
    _bucket_card_refresh_tween = entry;
    entry->set_parallel(true);
    entry->tween_interval(BOARD_ENTRY_BUCKET_CARD_DURATION);
    for (size_t i = 0; i < buckets.size(); ++i) {
        if (auto* card = dynamic_cast<Bucket*>(buckets[i])) {
            card->tween_entry_card_visual(*entry, BOARD_ENTRY_BUCKET_CARD_STAGGER * static_cast<double>(i),
                                          BOARD_ENTRY_BUCKET_CARD_DURATION);
        }
    }
    co_await eng::Wait::tween(entry);
}

void BoardScene::queue_bucket_card_refresh(eng::Node* bucket) {
    if (board_turn_phase == BoardTurnPhase::ROUND_ENTRY || bucket == nullptr) {
        return;
    }
    const eng::ObjectId bucket_id = bucket->id();
    if (std::find(_bucket_card_refresh_queue.begin(), _bucket_card_refresh_queue.end(), bucket_id) !=
        _bucket_card_refresh_queue.end()) {
        return;
    }
    _bucket_card_refresh_queue.push_back(bucket_id);
    if (!bucket_card_refresh_running && is_inside_tree()) {
        bucket_card_refresh_running = true;
        start_task(_run_bucket_card_refresh_queue());
    }
}

eng::Task BoardScene::_run_bucket_card_refresh_queue() {
    bucket_card_refresh_running = true;
    while (!_bucket_card_refresh_queue.empty()) {
        const eng::ObjectId bucket_id = _bucket_card_refresh_queue.front();
        _bucket_card_refresh_queue.erase(_bucket_card_refresh_queue.begin());
        auto* bucket = eng::object_cast<eng::Node>(bucket_id);
        if (bucket == nullptr) {
            continue;
        }
        if (_bucket_card_refresh_tween != nullptr) {
            _bucket_card_refresh_tween->kill();
        }
        std::shared_ptr<eng::Tween> hit = create_tween();
        _bucket_card_refresh_tween = hit;
        hit->set_parallel(true);
        hit->tween_interval(BUCKET_CARD_HIT_DURATION);
        if (auto* card = dynamic_cast<Bucket*>(bucket)) {
            card->tween_hit_card_visual(*hit, BUCKET_CARD_HIT_DURATION);
        }
        co_await eng::Wait::tween(hit);
        bucket = eng::object_cast<eng::Node>(bucket_id);
        if (bucket == nullptr) {
            continue;
        }
        std::shared_ptr<eng::Tween> home = create_tween();
        _bucket_card_refresh_tween = home;
        home->set_parallel(true);
        home->tween_interval(BUCKET_CARD_HIT_EXIT_DURATION);
        if (auto* card = dynamic_cast<Bucket*>(bucket)) {
            card->tween_home_card_visual(*home, BUCKET_CARD_HIT_EXIT_DURATION);
        }
        co_await eng::Wait::tween(home);
    }
    bucket_card_refresh_running = false;
}

bool BoardScene::is_bucket_card_refresh_busy() const {
    return bucket_card_refresh_running || !_bucket_card_refresh_queue.empty();
}

// ---- settling, refresh and round finishing ----------------------------------------------------

bool BoardScene::_is_current_shot_settled() const {
    if (_port != nullptr) {
        if (_port->active_ball_count() > 0 || _port->has_pending_actions() ||
            _port->has_pending_world_mutations() || _port->has_pending_delayed_ball_spawns()) {
            return false;
        }
    }
    return !is_bucket_card_refresh_busy();
}

void BoardScene::_settle_current_shot() {
    if (_port != nullptr) {
        _port->flush_shot_score_attribution();
        _port->end_shot_budget();
    }
    if (early_finish_requested) {
        _finish_early_round();
        return;
    }
    if (pending_ball_queue.empty()) {
        _begin_round_finishing();
        return;
    }
    board_turn_phase = BoardTurnPhase::BUCKET_REFRESH;
    _refresh_drop_all_button();
    bucket_card_refresh_running = true;
    start_task(_refresh_board_between_shots(_round_epoch));
}

eng::Task BoardScene::_refresh_board_between_shots(int64_t epoch) {
    co_await _play_peg_refresh_exit();
    if (epoch != _round_epoch) {
        co_return;
    }
    if (_port != nullptr) {
        _port->setup_pegs();
    }
    refresh_aim_peg_obstacles();
    co_await _play_peg_refresh_entry();
    if (epoch != _round_epoch) {
        co_return;
    }
    co_await _play_bucket_card_replacement();
    if (epoch != _round_epoch) {
        co_return;
    }
    bucket_card_refresh_running = !_bucket_card_refresh_queue.empty();
    if (board_turn_phase == BoardTurnPhase::BUCKET_REFRESH) {
        if (early_finish_requested) {
            _finish_early_round();
        } else {
            _enter_shot_ready();
        }
    }
}

void BoardScene::_begin_round_finishing() {
    if (end_round_triggered) {
        return;
    }
    board_turn_phase = BoardTurnPhase::ROUND_FINISHING;
    end_round_triggered = true;
    stop_drop_all();
    if (is_inside_tree()) {
        start_task(_finish_round_task(_round_epoch));
    }
}

void BoardScene::_finish_early_round() {
    if (_port != nullptr) {
        _port->record_unlaunched_balls(pending_ball_queue);
    }
    _begin_round_finishing();
}

eng::Task BoardScene::_finish_round_task(int64_t epoch) {
    GameState* state = game_state();
    if (state == nullptr) {
        co_return;
    }
    const std::vector<std::string> unlaunched =
        early_finish_requested ? pending_ball_queue : std::vector<std::string>{};
    if (_port != nullptr) {
        _port->notify_round_over(unlaunched);
    }
    state->update_best_score_from_current_score();
    if (quit_after_round) {
        co_await eng::Wait::seconds(SCENARIO_QUIT_DELAY);
        _log_event("scenario_done", {});
        quit_requested.emit();
        co_return;
    }
    if (round_mode == RoundMode::PRACTICE) {
        if (_port != nullptr) {
            _port->notify_round_over_relics();
        }
        practice_shot_finished.emit();
        co_return;
    }
    RunState* run = state->run_state.get();
    const double score = run != nullptr ? ScoreValue::finite(run->score) : 0.0;
    GameEventBus* bus = _context != nullptr ? _context->bus.get() : nullptr;
    if (score < state->target_score) {
        if (_port != nullptr) {
            _port->notify_round_over_relics();
        }
        state->flow_state = FlowState::FAILED;
        // A scripted run never saved, so the autosave on disk is the player's own: keep it.
        if (state->save_service != nullptr && !TestScenarioInterface::is_scenario_active()) {
            state->save_service->delete_save();
        }
        _bottom->set_drop_enabled(false);
        _retry->show_failure(score, state->target_score, state->can_retry_current_round());
        update_hud();
        if (bus != nullptr) {
            bus->round_failed.emit();
        }
        co_return;
    }
    state->flow_state = FlowState::CLEARING;
    _bottom->set_drop_enabled(false);
    if (_port != nullptr) {
        _port->notify_round_over_relics();
    }
    state->grant_round_clear_cash();
    update_hud();
    co_await _round_feedback->show_round_clear_sequence();
    if (epoch != _round_epoch) {
        co_return;
    }
    if (_analytics != nullptr && run != nullptr) {
        StageCompleteEvent::send(*_analytics, *run);
    }
    state->advance_round();
    if (bus != nullptr) {
        bus->round_cleared.emit();
    }
}

void BoardScene::on_retry_requested() {
    GameState* state = game_state();
    if (state == nullptr || state->flow_state != FlowState::FAILED || !state->can_retry_current_round()) {
        return;
    }
    if (_context->bus != nullptr) {
        _context->bus->round_retry_requested.emit();
    }
}

void BoardScene::on_restart_requested() {
    GameState* state = game_state();
    if (state == nullptr || state->flow_state != FlowState::FAILED) {
        return;
    }
    new_run_requested.emit();
}

// ---- launching ---------------------------------------------------------------------------------

void BoardScene::_sync_pending_ball_queue_from_equipped() {
    pending_ball_queue.clear();
    launch_ready_notified_ball_id.clear();
    GameState* state = game_state();
    if (state == nullptr || state->database == nullptr) {
        return;
    }
    for (const auto& ball : state->database->get_equipped_balls()) {
        pending_ball_queue.push_back(ball_id_of(ball));
    }
}

bool BoardScene::can_player_drop() const {
    if (external_drop_lock || early_finish_requested || early_finish_hold_active ||
        pending_ball_queue.empty()) {
        return false;
    }
    if (_port != nullptr && _port->active_ball_count() > 0) {
        return false;
    }
    if (board_turn_phase != BoardTurnPhase::SHOT_READY || is_bucket_card_refresh_busy()) {
        return false;
    }
    const GameState* state = game_state();
    return state != nullptr && state->is_board_shot_ready();
}

void BoardScene::launch_aimed_ball() {
    if (drop_all_running || !can_player_drop()) {
        return;
    }
    if (_context != nullptr && _context->bus != nullptr) {
        _context->bus->drop_all_requested.emit();
    }
    _drop_next_pending_ball(current_aim_velocity());
}

void BoardScene::start_auto_drop_all() {
    if (!is_inside_tree() || drop_all_running || !can_player_drop()) {
        return;
    }
    if (_context != nullptr && _context->bus != nullptr) {
        _context->bus->drop_all_requested.emit();
    }
    drop_all_running = true;
    _refresh_drop_all_button();
    _drop_next_pending_ball({});
    if (drop_all_running && !pending_ball_queue.empty() && _ensure_drop_all_timer_ready()) {
        _drop_all_timer->start(DROP_ALL_INTERVAL);
    }
}

void BoardScene::_on_drop_all_tick() {
    if (board_turn_phase == BoardTurnPhase::SHOT_PRESENTING ||
        (_port != nullptr && _port->active_ball_count() > 0)) {
        return;
    }
    if (!can_player_drop()) {
        stop_drop_all();
        return;
    }
    _drop_next_pending_ball({});
}

bool BoardScene::_ensure_drop_all_timer_ready() {
    if (_drop_all_timer == nullptr) {
        if (!is_inside_tree()) {
            return false;
        }
        _drop_all_timer = make_child<eng::Timer>("DropAllTimer");
        _drop_all_timer->set_wait_time(DROP_ALL_INTERVAL);
        _drop_all_timer->timeout.connect([this] { _on_drop_all_tick(); });
    }
    return _drop_all_timer->is_inside_tree();
}

void BoardScene::stop_drop_all() {
    if (_drop_all_timer != nullptr && _drop_all_timer->is_inside_tree()) {
        _drop_all_timer->stop();
    }
    drop_all_running = false;
    _refresh_drop_all_button();
}

void BoardScene::_notify_pending_player_launch_ready() {
    if (pending_ball_queue.empty()) {
        return;
    }
    const std::string& front = pending_ball_queue.front();
    if (launch_ready_notified_ball_id == front) {
        return;
    }
    launch_ready_notified_ball_id = front;
    GameState* state = game_state();
    if (_port != nullptr && state != nullptr && state->database != nullptr) {
        _port->notify_player_launch_ready(state->database->get_ball_by_id(front),
                                          static_cast<int64_t>(pending_ball_queue.size()) - 1);
    }
}

void BoardScene::_drop_next_pending_ball(eng::Vector2 velocity) {
    GameState* state = game_state();
    if (pending_ball_queue.empty() || state == nullptr || state->database == nullptr) {
        return;
    }
    const std::string front = pending_ball_queue.front();
    std::shared_ptr<BallItem> ball = state->database->get_ball_by_id(front);
    if (ball == nullptr) {
        pending_ball_queue.erase(pending_ball_queue.begin());
        _refresh_drop_all_button();
        return;
    }
    _notify_pending_player_launch_ready();
    pending_ball_queue.erase(pending_ball_queue.begin());
    if (launch_ready_notified_ball_id == front) {
        launch_ready_notified_ball_id.clear();
    }
    ++player_ball_launches_this_round;
    if (player_ball_launches_this_round == 1 && round_mode == RoundMode::NORMAL) {
        _bottom->set_early_finish_mode(true, true);
    }
    state->enter_board_resolving();
    board_turn_phase = BoardTurnPhase::SHOT_PRESENTING;
    _objectives->set_expanded(false);
    eng::Vector2 spawn = _board_to_canvas(_fallback_launch_point());
    if (_port != nullptr) {
        _port->set_player_drop_pending_count_after_drop(static_cast<int64_t>(pending_ball_queue.size()));
        spawn = _port->get_board_launch_point();
        const eng::Dictionary feedback = _port->prepare_pre_drop_feedback(ball, spawn);
        if (feedback.get("has_feedback").is_bool() && feedback.get("has_feedback").as_bool()) {
            eng::Dictionary parameters;
            parameters.set("multiplier", feedback.get("multiplier"));
            const eng::Variant at = feedback.get("canvas_position");
            if (_context != nullptr && _context->bus != nullptr) {
                _context->bus->emit_vfx("coin.flip",
                                        at.type() == eng::Variant::Type::VECTOR2 ? at.as_vector2() : spawn,
                                        parameters);
            }
        }
    }
    if (!is_inside_tree()) {
        return;
    }
    board_turn_phase = BoardTurnPhase::SHOT_RESOLVING;
    if (_port != nullptr) {
        _port->drop_ball(ball, spawn, true, velocity);
    }
    _reset_no_score_timeout();
    if (pending_ball_queue.empty()) {
        stop_drop_all();
    } else {
        _refresh_drop_all_button();
    }
    update_hud();
}

bool BoardScene::_can_edit_loadout_before_launch() const {
    const GameState* state = game_state();
    return board_turn_phase == BoardTurnPhase::SHOT_READY && state != nullptr &&
           state->can_edit_loadout_before_launch();
}

bool BoardScene::can_request_early_finish() const {
    const GameState* state = game_state();
    if (state == nullptr || state->run_state == nullptr) {
        return false;
    }
    if (round_mode != RoundMode::NORMAL || early_finish_requested || end_round_triggered ||
        player_ball_launches_this_round < 1) {
        return false;
    }
    if (ScoreValue::finite(state->run_state->score) < state->target_score) {
        return false;
    }
    return board_turn_phase == BoardTurnPhase::SHOT_READY ||
           board_turn_phase == BoardTurnPhase::SHOT_PRESENTING ||
           board_turn_phase == BoardTurnPhase::SHOT_RESOLVING ||
           board_turn_phase == BoardTurnPhase::BUCKET_REFRESH;
}

void BoardScene::_refresh_drop_all_button() {
    _bottom->set_drop_enabled(can_player_drop() && !drop_all_running);
    _bottom->set_bag_enabled(_can_edit_loadout_before_launch() && !external_bag_lock);
    _bottom->set_early_finish_mode(round_mode == RoundMode::NORMAL && player_ball_launches_this_round > 0,
                                   false);
    _bottom->set_early_finish_available(can_request_early_finish());
    _maybe_show_early_finish_coachmark();
}

void BoardScene::_maybe_show_early_finish_coachmark() {
    if (has_seen_early_finish || auto_fire_enabled || quit_after_round || !can_request_early_finish() ||
        board_turn_phase != BoardTurnPhase::SHOT_READY || pending_ball_queue.empty()) {
        return;
    }
    has_seen_early_finish = true;
    early_finish_hint_seen.emit();
    _bottom->show_early_finish_coachmark();
}

// ---- early finish ----------------------------------------------------------------------------------

void BoardScene::_reset_early_finish_state() {
    player_ball_launches_this_round = 0;
    early_finish_requested = false;
    early_finish_hold_active = false;
    early_finish_hold_paused_auto_drop = false;
    _bottom->set_early_finish_mode(false, false);
    _bottom->set_early_finish_waiting(false);
}

void BoardScene::on_early_finish_hold_started() {
    if (!can_request_early_finish()) {
        return;
    }
    early_finish_hold_active = true;
    if (drop_all_running && _drop_all_timer != nullptr && !_drop_all_timer->is_stopped()) {
        _drop_all_timer->stop();
        early_finish_hold_paused_auto_drop = true;
    }
    _refresh_drop_all_button();
}

void BoardScene::on_early_finish_hold_cancelled() {
    early_finish_hold_active = false;
    if (early_finish_hold_paused_auto_drop && drop_all_running && !pending_ball_queue.empty() &&
        _ensure_drop_all_timer_ready()) {
        _drop_all_timer->start(DROP_ALL_INTERVAL);
    }
    early_finish_hold_paused_auto_drop = false;
    _refresh_drop_all_button();
}

void BoardScene::on_early_finish_hold_completed() {
    early_finish_hold_active = false;
    if (!can_request_early_finish()) {
        _bottom->set_early_finish_waiting(false);
        _refresh_drop_all_button();
        return;
    }
    early_finish_requested = true;
    early_finish_hold_paused_auto_drop = false;
    stop_drop_all();
    _bottom->set_early_finish_waiting(true);
    emit_haptic_feedback(35.0);
    if (board_turn_phase == BoardTurnPhase::SHOT_READY) {
        _finish_early_round();
    }
}

// ---- the no-score stall timer -------------------------------------------------------------------------

void BoardScene::_reset_no_score_timeout() {
    no_score_stall_timer = 0.0;
    stall_countdown_active = false;
    stall_countdown_remaining = 0.0;
    stall_countdown_last_second = 0;
}

void BoardScene::_update_no_score_timeout(double delta) {
    if (_port == nullptr || _port->active_ball_count() <= 0) {
        _reset_no_score_timeout();
        return;
    }
    if (stall_countdown_active) {
        stall_countdown_remaining -= delta;
        _show_stall_countdown_tick();
        if (stall_countdown_remaining <= 0.0) {
            _complete_no_score_timeout();
        }
        return;
    }
    no_score_stall_timer += delta;
    if (no_score_stall_timer >= NO_SCORE_STALL_SECONDS) {
        _start_no_score_countdown();
    }
}

void BoardScene::_start_no_score_countdown() {
    stall_countdown_active = true;
    stall_countdown_remaining = static_cast<double>(STALL_COUNTDOWN_SECONDS);
    stall_countdown_last_second = STALL_COUNTDOWN_SECONDS + 1;
    eng::Dictionary data;
    data.set("active_balls", _port != nullptr ? _port->active_ball_count() : int64_t{0});
    data.set("pending_balls", static_cast<int64_t>(pending_ball_queue.size()));
    _log_event("no_score_countdown_start", data);
    _show_stall_countdown_tick();
}

void BoardScene::_show_stall_countdown_tick() {
    const int second = static_cast<int>(std::ceil(stall_countdown_remaining - 1e-9));
    if (second >= 1 && second != stall_countdown_last_second) {
        stall_countdown_last_second = second;
        queue_feedback_text(std::to_string(second), _get_stall_countdown_position(), STALL_COUNTDOWN_COLOR);
    }
}

void BoardScene::_complete_no_score_timeout() {
    eng::Dictionary data;
    data.set("active_balls", _port != nullptr ? _port->active_ball_count() : int64_t{0});
    data.set("pending_balls", static_cast<int64_t>(pending_ball_queue.size()));
    _log_event("no_score_timeout", data);
    queue_feedback_text("Timeout", _get_stall_countdown_position(), STALL_COUNTDOWN_COLOR);
    if (_port != nullptr) {
        _port->return_active_balls_for_timeout();
    }
    _reset_no_score_timeout();
}

eng::Vector2 BoardScene::_get_stall_countdown_position() const {
    return _board->get_global_position() + eng::Vector2(DESIGN_WIDTH * 0.5, DESIGN_HEIGHT * 0.42);
}

// ---- presentation, HUD and haptics ---------------------------------------------------------------------

void BoardScene::queue_money_text(double amount, eng::Vector2 canvas_position) {
    _presentation.queue_money_text(amount, canvas_position);
}

void BoardScene::queue_score_text(double amount, eng::Vector2 canvas_position, bool is_crit) {
    if (amount != 0.0) {
        _reset_no_score_timeout();
    }
    if (amount > 0.0) {
        queue_haptic_feedback(amount);
    }
    _presentation.queue_score_text(amount, canvas_position, is_crit);
}

void BoardScene::queue_score_expression(const eng::Dictionary& payload) {
    const eng::Variant final_amount = payload.get("final_amount");
    const double amount = final_amount.is_null() ? 0.0 : final_amount.as_float();
    if (amount != 0.0) {
        _reset_no_score_timeout();
    }
    if (amount > 0.0) {
        queue_haptic_feedback(amount);
    }
    _presentation.queue_score_expression(payload);
}

void BoardScene::queue_feedback_text(const std::string& text, eng::Vector2 canvas_position,
                                     eng::Color color) {
    _presentation.queue_feedback_text(text, canvas_position, color);
}

void BoardScene::queue_item_fly_to_bag(const ItemRef& item, eng::Vector2 canvas_position) {
    _presentation.queue_item_fly_to_bag(item, canvas_position);
}

void BoardScene::queue_screen_shake(double amplitude, double duration) {
    if (screen_shake_on) {
        _presentation.queue_screen_shake(amplitude, duration);
    }
}

void BoardScene::on_peg_impact() {
    queue_screen_shake(2.0, 0.04);
    emit_haptic_feedback(16.0);
}

void BoardScene::emit_haptic_feedback(double score_amount) {
    if (haptics_on && _context != nullptr && _context->bus != nullptr) {
        _context->bus->haptic_feedback_requested.emit(score_amount);
    }
}

void BoardScene::queue_haptic_feedback(double score_amount) {
    if (haptics_on) {
        _pending_haptic_score += score_amount;
    }
}

void BoardScene::_flush_haptic_feedback() {
    const double amount = _pending_haptic_score;
    _pending_haptic_score = 0.0;
    _haptic_elapsed = 0.0;
    if (amount > 0.0) {
        emit_haptic_feedback(amount);
    }
}

void BoardScene::request_hud_update(bool animate_score) {
    _hud_update_pending = true;
    _hud_animate_pending = _hud_animate_pending || animate_score;
}

void BoardScene::update_hud(bool animate_score) {
    (void)animate_score;
    _hud_update_pending = false;
    _hud_animate_pending = false;
    _hud_elapsed = 0.0;
    ++_hud_updates;
    GameState* state = game_state();
    if (state == nullptr || state->run_state == nullptr) {
        return;
    }
    RunState& run = *state->run_state;
    bool balls_changed = false;
    if (run.equipped_ball_ids != _hud_ball_ids) {
        _hud_ball_ids = run.equipped_ball_ids;
        _hud_ball_items.clear();
        if (state->database != nullptr) {
            for (const std::string& id : _hud_ball_ids) {
                if (auto ball = state->database->get_ball_by_id(id)) {
                    _hud_ball_items.push_back(ball);
                }
            }
        }
        balls_changed = true;
    }
    const int64_t used =
        static_cast<int64_t>(run.equipped_ball_ids.size()) - static_cast<int64_t>(pending_ball_queue.size());
    _scoreboard->set_score(run.score);
    _scoreboard->set_best(state->best_score);
    _scoreboard->set_stage(run.current_level);
    _scoreboard->set_stage_round(run.level_round);
    if (balls_changed || used != _hud_used_balls) {
        _scoreboard->set_balls(_hud_ball_items, used);
        _hud_used_balls = used;
    }
    _objectives->update_score(run.score, state->target_score);
    _objectives->update_breakdown(_port != nullptr ? _port->get_round_score_breakdown() : eng::Array());
    _refresh_drop_all_button();
}

void BoardScene::_flush_board_frame(double delta) {
    if (eng::Stage* stage = get_stage()) {
        _presentation.set_frame(static_cast<int64_t>(stage->get_frame_count()));
    }
    if (_presentation.is_flush_pending()) {
        _presentation.flush(*this);
    }
    if (_pending_haptic_score > 0.0) {
        _haptic_elapsed += delta;
        if (_haptic_elapsed >= HAPTIC_FEEDBACK_INTERVAL - 1e-9) {
            _flush_haptic_feedback();
        }
    }
    if (_hud_update_pending) {
        _hud_elapsed += delta;
        const GameState* state = game_state();
        const bool resolving = state != nullptr && state->flow_state == FlowState::RESOLVING;
        if (!resolving || _hud_elapsed >= RESOLVING_HUD_UPDATE_INTERVAL - 1e-9) {
            const bool animate = _hud_animate_pending;
            update_hud(animate);
        }
    }
}

void BoardScene::money_text(double amount, eng::Vector2 canvas_position) {
    if (_context != nullptr && _context->bus != nullptr) {
        _context->bus->money_text_requested.emit(amount, canvas_position);
    }
}

void BoardScene::score_text(double amount, eng::Vector2 canvas_position, bool is_crit) {
    if (_context != nullptr && _context->bus != nullptr) {
        _context->bus->score_text_requested.emit(amount, canvas_position, is_crit);
    }
}

void BoardScene::feedback_text(const std::string& text, eng::Vector2 canvas_position, eng::Color color) {
    if (_context != nullptr && _context->bus != nullptr) {
        _context->bus->feedback_text_requested.emit(text, canvas_position, color);
    }
}

void BoardScene::score_expression(const eng::Dictionary& payload) {
    if (_context != nullptr && _context->bus != nullptr) {
        _context->bus->score_expression_requested.emit(payload);
    }
}

void BoardScene::item_to_bag(const ItemRef& item, const eng::Dictionary& payload) {
    eng::TextureRef texture;
    if (auto ball = std::dynamic_pointer_cast<BallItem>(item)) {
        texture = ball->ball_texture;
    } else if (auto peg = std::dynamic_pointer_cast<PegItem>(item)) {
        texture = peg->peg_texture;
    } else if (auto relic = std::dynamic_pointer_cast<RelicItem>(item)) {
        texture = relic->relic_texture;
    } else if (auto bucket = std::dynamic_pointer_cast<BucketItem>(item)) {
        texture = bucket->card_texture;
    }
    if (texture == nullptr) {
        return;
    }
    const eng::Variant anchor = payload.get("anchor_position");
    const eng::Vector2 start =
        anchor.type() == eng::Variant::Type::VECTOR2 ? anchor.as_vector2() : eng::Vector2();
    auto* picture = _ui->make_child<eng::ImageView>("ItemFlight", texture);
    picture->set_pointer_filter(eng::PointerFilter::IGNORE);
    picture->set_size({64.0, 64.0});
    picture->set_pivot_offset({32.0, 32.0});
    picture->set_position(start - eng::Vector2(32.0, 32.0));
    picture->set_modulate(eng::Color(1.0, 1.0, 1.0, 0.96));
    picture->set_scale({0.9, 0.9});
    const eng::Vector2 target = _bottom->get_bag_button_center() - eng::Vector2(32.0, 32.0);
    std::shared_ptr<eng::Tween> flight = picture->create_tween();
    flight->set_parallel(true);
    // The picture is a widget: move and scale it through the widget so it shrinks about its centre.
    const eng::ObjectId flying = picture->id();
    flight
        ->tween_method(
            [flying](eng::Vector2 at) {
                if (auto* widget = eng::object_cast<eng::Widget>(flying)) {
                    widget->set_position(at);
                }
            },
            picture->get_position(), target, 0.52)
        .set_trans(eng::TransitionType::CUBIC)
        .set_ease(eng::EaseType::IN_OUT);
    flight
        ->tween_method(
            [flying](double scale) {
                if (auto* widget = eng::object_cast<eng::Widget>(flying)) {
                    widget->set_scale({scale, scale});
                }
            },
            0.9, 0.36, 0.52)
        .set_trans(eng::TransitionType::BACK)
        .set_ease(eng::EaseType::IN);
    flight->tween_modulate_alpha(picture, 0.0, 0.18).set_delay(0.38);
    flight->chain();
    const eng::ObjectId picture_id = picture->id();
    flight->tween_callback([picture_id] {
        if (auto* node = eng::object_cast<eng::Node>(picture_id)) {
            node->free_later();
        }
    });
    _bottom->pulse_bag_icon();
}

void BoardScene::screen_shake(double amplitude, double duration) {
    if (_context != nullptr && _context->bus != nullptr) {
        _context->bus->screen_shake_requested.emit(amplitude, duration);
    }
}

void BoardScene::on_board_peg_impacted_audio(double now_seconds) {
    if (!board_audio_on || now_seconds - _last_peg_audio_time < PEG_AUDIO_MIN_INTERVAL) {
        return;
    }
    _last_peg_audio_time = now_seconds;
    if (_context != nullptr && _context->bus != nullptr) {
        _context->bus->peg_impact_audio_requested.emit();
    }
}

void BoardScene::on_board_bucket_landed_audio(double now_seconds) {
    if (!board_audio_on || now_seconds - _last_bucket_audio_time < BUCKET_AUDIO_MIN_INTERVAL) {
        return;
    }
    _last_bucket_audio_time = now_seconds;
    if (_context != nullptr && _context->bus != nullptr) {
        _context->bus->bucket_land_audio_requested.emit(0.0);
    }
}

// ---- aiming ---------------------------------------------------------------------------------------------

eng::Vector2 BoardScene::current_aim_velocity() const {
    return eng::Vector2(std::sin(aim_angle), std::cos(aim_angle)) * AIM_LAUNCH_SPEED;
}

void BoardScene::update_aim_from_pointer(eng::Vector2 board_point) {
    const eng::Vector2 launch =
        _port != nullptr ? _canvas_to_board(_port->get_board_launch_point()) : _fallback_launch_point();
    const eng::Vector2 direction = board_point - launch;
    if (direction.length_squared() < 1.0) {
        return;
    }
    aim_angle = std::clamp(std::atan2(direction.x, direction.y), -AIM_MAX_ANGLE, AIM_MAX_ANGLE);
    _refresh_aim_guide();
}

ItemRef BoardScene::next_ball_item() const {
    const GameState* state = game_state();
    if (pending_ball_queue.empty() || state == nullptr || state->database == nullptr) {
        return nullptr;
    }
    return state->database->get_ball_by_id(pending_ball_queue.front());
}

void BoardScene::refresh_aim_peg_obstacles() {
    std::vector<eng::Vector2> centers;
    double radius = AIM_PEG_BODY_RADIUS;
    const double board_scale = _board->get_global_scale().x;
    if (_pegs->get_child_count() > 0 && board_scale != 0.0) {
        radius = AIM_PEG_BODY_RADIUS * _pegs->get_child(0)->get_global_scale().x / board_scale;
    }
    for (const auto& child : _pegs->get_children()) {
        if (auto* peg = dynamic_cast<Peg*>(child.get())) {
            if (peg->disabled() || peg->is_board_empty_slot()) {
                continue;
            }
        }
        centers.push_back(_canvas_to_board(child->get_global_position()));
    }
    _aim_guide->set_peg_obstacles(std::move(centers), radius);
}

void BoardScene::_refresh_aim_guide() {
    const eng::Vector2 launch =
        _port != nullptr ? _canvas_to_board(_port->get_board_launch_point()) : _fallback_launch_point();
    _aim_guide->set_aim(launch, current_aim_velocity(), AIM_PREVIEW_GRAVITY, next_ball_item());
}

void BoardScene::_update_aim_guide() {
    const bool live = (_bottom->is_drop_enabled() || external_drop_lock) && !eng::is_alive(_edit_overlay);
    if (live != aim_guide_active) {
        aim_guide_active = live;
        _aim_guide->set_visible(live);
        aim_dragging = false;
        if (live) {
            aim_angle = 0.0;
            refresh_aim_peg_obstacles();
        }
    }
    if (aim_guide_active) {
        _refresh_aim_guide();
    }
}

// ---- input, dump and settings
// ------------------------------------------------------------------------------

void BoardScene::input(const eng::InputEvent& event) {
    if (!aim_guide_active) {
        return;
    }
    if (event.is_pointer_press()) {
        const eng::Rect2 bar(_bottom->get_global_position(), _bottom->get_size());
        if (bar.has_point(event.position) || _objectives->is_toggle_at(event.position)) {
            return;  // the bar's buttons and the card's toggle take their own presses
        }
        aim_dragging = true;
        update_aim_from_pointer(_canvas_to_board(event.position));
    } else if (event.is_pointer_release()) {
        aim_dragging = false;
    } else if (event.is_pointer_motion() && aim_dragging) {
        update_aim_from_pointer(_canvas_to_board(event.position));
    }
}

void BoardScene::unhandled_input(const eng::InputEvent& event) {
    if (event.type == eng::InputEventType::KEY && event.pressed && !event.echo && event.key == eng::Key::F9) {
        dump_debug_run_state();
    }
}

std::string BoardScene::dump_debug_run_state() {
    GameState* state = game_state();
    if (state == nullptr) {
        return {};
    }
    return RunStateDump::write(*state, _pegs);
}

void BoardScene::_poll_debug_run_state_dump(double delta) {
    _debug_poll_elapsed += delta;
    if (_debug_poll_elapsed < DEBUG_DUMP_POLL_SECONDS - 1e-9) {
        return;
    }
    _debug_poll_elapsed = 0.0;
    const std::string request = eng::Paths::user_path(RunStateDump::REQUEST_FILE_NAME);
    if (eng::Files::exists(request)) {
        eng::Files::remove_file(request);
        dump_debug_run_state();
    }
}

void BoardScene::apply_settings(const eng::Dictionary& settings) {
    const eng::Variant shake = settings.get("screen_shake", true);
    const eng::Variant vibration = settings.get("vibration", true);
    const eng::Variant volume = settings.get("sfx_volume", 80.0);
    screen_shake_on = shake.is_bool() ? shake.as_bool() : true;
    haptics_on = vibration.is_bool() ? vibration.as_bool() : true;
    board_audio_on = (volume.is_null() ? 80.0 : volume.as_float()) > 0.0;
    if (_context != nullptr && _context->bus != nullptr) {
        _context->bus->screen_shake_enabled_changed.emit(screen_shake_on);
    }
    if (!haptics_on) {
        _pending_haptic_score = 0.0;
        _haptic_elapsed = 0.0;
    }
    _presentation.set_screen_shake_enabled(screen_shake_on);
}

void BoardScene::on_edit_requested() {
    if (!_can_edit_loadout_before_launch() || eng::is_alive(_edit_overlay)) {
        return;
    }
    eng::Stage* stage = get_stage();
    if (stage == nullptr || !stage->scenes().has_scene(EDIT_SCENE)) {
        eng::Log::warning("BoardScene", "no edit scene registered; the bag opens nothing");
        return;
    }
    std::unique_ptr<eng::Node> overlay = stage->scenes().instantiate(EDIT_SCENE);
    if (overlay == nullptr) {
        return;
    }
    overlay->set_z_index(EDIT_OVERLAY_Z_INDEX);
    // The editor reads the run's loadout from the context, so it is bound before it enters.
    if (const MainSceneRouter::SceneOps* ops = MainSceneRouter::scene_ops(EDIT_SCENE);
        ops != nullptr && ops->bind) {
        ops->bind(*overlay, _context);
    }
    eng::Node* added = _ui->add_child(std::move(overlay));
    _edit_overlay = added->id();
    if (_context != nullptr && _context->bus != nullptr) {
        _edit_done_connection =
            eng::ScopedConnection(_context->bus->edit_done_requested,
                                  _context->bus->edit_done_requested.connect(
                                      [this] { on_edit_overlay_done(); }, eng::ConnectFlags::ONE_SHOT));
    }
    edit_overlay_opened.emit(added);
}

eng::Node* BoardScene::get_current_edit_scene() const {
    return eng::object_cast<eng::Node>(_edit_overlay);
}

void BoardScene::on_edit_overlay_done() {
    if (auto* overlay = eng::object_cast<eng::Node>(_edit_overlay)) {
        overlay->free_later();
    }
    _edit_overlay = eng::ObjectId();
    _sync_pending_ball_queue_from_equipped();
    if (_port != nullptr) {
        _port->setup_pegs();
        _port->rebuild_rule_registry();
    }
    if (GameState* state = game_state()) {
        state->enter_board_first_shot_ready();
    }
    _enter_shot_ready();
    update_hud();
    _refresh_drop_all_button();
}

void BoardScene::on_settings_requested() {
    eng::Stage* stage = get_stage();
    if (stage == nullptr || _pause_menu_open) {
        return;
    }
    _pause_menu_open = true;
    was_paused_before_settings = stage->is_paused();
    stage->set_paused(true);
    if (_port != nullptr && _gameplay != nullptr) {
        _gameplay->set_screen_paused(true);
    }
    pause_menu_requested.emit();
}

void BoardScene::close_pause_menu() {
    eng::Stage* stage = get_stage();
    if (stage == nullptr || !_pause_menu_open) {
        return;
    }
    _pause_menu_open = false;
    stage->set_paused(was_paused_before_settings);
    if (_gameplay != nullptr) {
        _gameplay->set_screen_paused(was_paused_before_settings);
    }
}

void BoardScene::set_external_drop_lock(bool active) {
    external_drop_lock = active;
    _refresh_drop_all_button();
}

void BoardScene::set_external_bag_lock(bool active) {
    external_bag_lock = active;
    _refresh_drop_all_button();
}

eng::Vector2 BoardScene::get_bag_button_center() const {
    return _bottom->get_bag_button_center();
}

eng::Vector2 BoardScene::get_drop_button_center() const {
    return _bottom->get_drop_button_center();
}

std::array<eng::Vector2, 2> BoardScene::get_aim_hint_points() const {
    const eng::Vector2 launch =
        _port != nullptr ? _canvas_to_board(_port->get_board_launch_point()) : _fallback_launch_point();
    return {_board_to_canvas(launch + eng::Vector2(-AIM_HINT_HALF_WIDTH, AIM_HINT_Y_OFFSET)),
            _board_to_canvas(launch + eng::Vector2(AIM_HINT_HALF_WIDTH, AIM_HINT_Y_OFFSET))};
}

void BoardScene::pulse_bag_button() {
    _bottom->pulse_bag_icon();
}

// ---- frames
// -----------------------------------------------------------------------------------------------------

void BoardScene::update(double delta) {
    _poll_debug_run_state_dump(delta);
    _flush_board_frame(delta);
    _countdown->update_from_budget(_port != nullptr ? _port->shot_budget() : nullptr, true);
    _update_aim_guide();
    if (board_turn_phase == BoardTurnPhase::SHOT_RESOLVING) {
        _update_no_score_timeout(delta);
        if (board_turn_phase == BoardTurnPhase::SHOT_RESOLVING && _is_current_shot_settled()) {
            _settle_current_shot();
        }
    }
}

void BoardScene::physics_update(double delta) {
    (void)delta;
    if (_port != nullptr && _port->process_physics_runtime_frame()) {
        _port->return_active_balls_for_timeout();
    }
}

}  // namespace game
