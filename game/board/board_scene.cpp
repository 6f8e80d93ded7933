/*
 * Builds the play screen's node tree, creates the parts that work on it and connects them, then
 * mostly forwards calls to those parts. Nodes come first and parts second, because the parts are
 * handed references to the nodes. Entering the tree supplies a context if there is none, binds it
 * once and lays the screen out for the safe area. From then on each frame flushes feedback,
 * refreshes the readouts, gates the aim and advances the turn cycle, while physics frames step the
 * round through its port. Without a port set from outside, binding makes a gameplay controller and
 * wraps it in one.
 */
#include "game/board/board_scene.h"

#include <algorithm>
#include <cmath>

#include "engine/render/draw_list.h"
#include "engine/scene/layer.h"
#include "engine/scene/stage.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"
#include "game/board/actors/ball.h"
#include "game/board/actors/ball_pool.h"
#include "game/board/actors/bucket.h"
#include "game/board/actors/physics_host.h"
#include "game/board/aim/aim_guide.h"
#include "game/board/aim/board_aim.h"
#include "game/board/aim/board_launch_queue.h"
#include "game/board/debug/board_debug_dump.h"
#include "game/board/gameplay_controller.h"
#include "game/board/hud/board_hud_readout.h"
#include "game/board/hud/bottom_actions.h"
#include "game/board/hud/early_finish_button.h"
#include "game/board/hud/objectives_panel.h"
#include "game/board/hud/retry_overlay.h"
#include "game/board/hud/round_feedback.h"
#include "game/board/hud/round_warmup.h"
#include "game/board/hud/scoreboard.h"
#include "game/board/hud/shot_countdown_overlay.h"
#include "game/board/layout/board_area.h"
#include "game/board/layout/board_scene_builder.h"
#include "game/board/presentation/board_feedback_relay.h"
#include "game/board/presentation/board_feedback_throttle.h"
#include "game/board/presentation/board_refresh_animator.h"
#include "game/board/runtime/board_events.h"
#include "game/board/runtime/round_score_breakdown_tracker.h"
#include "game/board/scene/board_overlays.h"
#include "game/board/scene/board_preferences.h"
#include "game/board/scene/board_scene_host.h"
#include "game/board/turn/board_analytics_report.h"
#include "game/board/turn/board_turn_cycle.h"
#include "game/board/turn/gameplay_round_port.h"
#include "game/core/score_value.h"
#include "game/fx/screen/confetti_burst.h"
#include "game/fx/world/framework/world_vfx_layer.h"
#include "game/items/run_state.h"
#include "game/run/game_context.h"
#include "game/run/game_state.h"
#include "game/run/items_database.h"
#include "game/run/run_save_service.h"

namespace game {

namespace {

// Simple drawn rectangles for the board's fixed parts; the actors draw themselves.
class ColorRect : public eng::Node {
public:
    ColorRect(std::string name, eng::Rect rect, eng::Color color)
        : eng::Node(std::move(name)), _rect(rect), _color(color) {}
    void draw(eng::DrawList& list) override { list.draw_rect(_rect, _color); }
    eng::Rect rect() const { return _rect; }

private:
    eng::Rect _rect;
    eng::Color _color;
};

class BoardBackdrop : public eng::Node {
public:
    BoardBackdrop() : eng::Node("Backdrop") { set_z_index(-10); }
    void draw(eng::DrawList& list) override {
        list.draw_rect(eng::Rect(0.0, 0.0, BoardScene::DESIGN_WIDTH, BoardScene::DESIGN_HEIGHT),
                       eng::Color(0.12, 0.14, 0.21, 1.0));
        list.draw_rect(eng::Rect(60.0, 180.0, 600.0, 900.0), eng::Color(0.16, 0.19, 0.28, 1.0));
        // The two side strips cover x 60 to 84 and 636 to 660, so their inner edges are the bounds
        // that `BoardAim` gives the guide.
        list.draw_rect(eng::Rect(60.0, 180.0, 24.0, 900.0), eng::Color(0.30, 0.24, 0.20, 1.0));
        list.draw_rect(eng::Rect(636.0, 180.0, 24.0, 900.0), eng::Color(0.30, 0.24, 0.20, 1.0));
    }
};

}  // namespace

// The whole tree and all parts exist once the constructor returns, so the host, port, context and
// preferences can be set before the scene enters a stage.
BoardScene::BoardScene() : eng::Node("BoardScene") {
    _build_tree();
}

// The turn cycle's tasks run on this node and are cancelled with it, after the parts are gone;
// a cancelled task only destroys its frame, so nothing of a part runs again.
BoardScene::~BoardScene() = default;

void BoardScene::_build_tree() {
    // The board's actors (walls, peg and bucket slots, bumpers, the pool) come from the layout
    // builder; the screen adds its backdrop and the aim guide and keeps plain nodes for any
    // name the builder did not make, so every path the screen names exists.
    _board = add_child(BoardSceneBuilder::build());
    _board->add_child_at(std::make_unique<BoardBackdrop>(), 0);
    // Returns the child of that name or makes a plain node for it. Some calls below drop the
    // result, as they only need the name to exist.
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
        // A node of another type under this name fails the cast and is replaced at its own index,
        // which keeps the order among the board's children. With no such node the layer goes to
        // the end.
        const int index = vfx_place != nullptr ? vfx_place->get_index() : _board->get_child_count();
        if (vfx_place != nullptr) {
            _board->remove_child(vfx_place);
        }
        vfx = static_cast<WorldVfxLayer*>(_board->add_child_at(std::make_unique<WorldVfxLayer>(), index));
    }
    vfx->set_z_index(4);
    // Kept as an id, not a pointer, because `_adopt_prewarmed_world_vfx_layer` may swap the layer
    // and free this one.
    _world_vfx = vfx->id();
    ensure("BallReturnArea");
    _buckets = ensure("BucketsContainer");
    _slot_rim = _board->find_child("SlotRimBar");
    if (_slot_rim == nullptr) {
        _slot_rim = _board->make_child<ColorRect>("SlotRimBar", eng::Rect(60.0, 1110.0, 600.0, 10.0),
                                                  eng::Color(0.58, 0.46, 0.30, 1.0));
    }
    _drop_area = _board->find_child("DropArea");
    if (_drop_area == nullptr) {
        _drop_area = _board->make_child<eng::Node>("DropArea");
        // The fallback launch point lies midway between the side walls: (84 + 636) / 2 = 360.
        _drop_area->set_position({360.0, 220.0});
    }
    _aim_guide = _board->make_child<AimGuide>();
    // One step of height matters here: 6 puts the aim line over the effect layer, which has 4.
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
    // The bar starts 177 px above the bottom and is 167 px high, which leaves 10 px under it.
    // `_layout` uses the same two numbers, so change them together.
    _bottom->set_position({0.0, DESIGN_HEIGHT - 177.0});
    _bottom->set_size({DESIGN_WIDTH, 167.0});
    _retry = _ui->make_child<RetryOverlay>();
    _retry->set_size({DESIGN_WIDTH, DESIGN_HEIGHT});
    _confetti = _ui->make_child<ConfettiBurst>();
    _clear_overlay = _ui->make_child<eng::Widget>("ClearOverlay");
    _clear_overlay->set_size({DESIGN_WIDTH, DESIGN_HEIGHT});
    // The overlay covers the full design size; ignoring the pointer keeps it from taking presses
    // meant for the controls beneath.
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
    // `_layout` adds the safe area's shift to these saved positions rather than to the current
    // ones, so repeated layouts do not move the scoreboard and label further each time.
    _scoreboard_home = _scoreboard->get_position();
    _clear_label_home = _clear_label->get_position();
    _round_feedback = _ui->make_child<RoundFeedback>();
    // The pause menu and its panels belong to other screens; the board keeps their places.
    for (const char* name : {"SettingsMenuPopup", "SettingsPanel", "CollectionPanel"}) {
        auto* placeholder = _ui->make_child<eng::Widget>(name);
        placeholder->set_pause_behavior(eng::PauseBehavior::ALWAYS);
        placeholder->hide();
    }
    auto* countdown_canvas = make_child<eng::Layer>("ShotCountdownCanvas", 2);
    _countdown = countdown_canvas->make_child<ShotCountdownOverlay>();
    _countdown->set_position({0.0, 300.0});
    _countdown->set_size({DESIGN_WIDTH, 160.0});

    // Comes last because the parts receive the nodes made above by reference or pointer.
    _build_parts();
}

// The parts are created in order of need: the links first, as the others read the board through
// them, the launch queue before the readout, and the turn cycle after everything that goes into
// its `Parts`. That struct carries raw pointers, while the parts themselves stay owned by the
// scene.
void BoardScene::_build_parts() {
    _links = std::make_unique<BoardSceneLinks>(*_board, *_drop_area);
    _feedback = std::make_unique<BoardFeedbackThrottle>(*_links);
    _relay = std::make_unique<BoardFeedbackRelay>(*_links, *_ui, *_bottom);
    _launches = std::make_unique<BoardLaunchQueue>(*_links, *this);
    _hud = std::make_unique<BoardHudReadout>(*_links, *_launches, *_scoreboard, *_objectives);
    _aim = std::make_unique<BoardAim>(*_links, *_aim_guide, *_board, *_pegs);
    BoardRefreshAnimator::Nodes motion;
    motion.owner = this;
    motion.scoreboard = _scoreboard;
    motion.bottom = _bottom;
    motion.pegs = _pegs;
    motion.buckets = _buckets;
    motion.slot_rim = _slot_rim;
    _animator = std::make_unique<BoardRefreshAnimator>(*_links, motion);
    _analytics = std::make_unique<BoardAnalyticsReport>();
    _overlays = std::make_unique<BoardOverlays>(*_links, *this, *_ui);
    _debug_dump = std::make_unique<BoardDebugDump>(*_links, *_pegs);
    BoardTurnCycle::Parts turn;
    turn.owner = this;
    turn.board = _board;
    turn.launches = _launches.get();
    turn.aim = _aim.get();
    turn.animator = _animator.get();
    turn.feedback = _feedback.get();
    turn.hud = _hud.get();
    turn.analytics = _analytics.get();
    turn.bottom = _bottom;
    turn.retry = _retry;
    turn.objectives = _objectives;
    turn.round_feedback = _round_feedback;
    _turn = std::make_unique<BoardTurnCycle>(*_links, turn);

    // Asked again at each refresh of the guide, so the preview follows the queue without being
    // told that the front ball changed.
    _aim->set_next_ball_source([this] { return _launches->next_ball(); });
    _aim->set_press_filter([this](eng::Vector2 at) {
        // The bar's buttons and the card's toggle take their own presses.
        const eng::Rect bar(_bottom->get_global_position(), _bottom->get_size());
        // The bar's rectangle is read at each press, since `_layout` can move and resize the bar.
        // A true result makes `BoardAim::input` drop the press before a drag begins.
        return bar.has_point(at) || _objectives->is_toggle_at(at);
    });
    // Connected before anyone outside can listen, so the flag is kept before they hear of it.
    _turn->early_finish_hint_seen.connect([this] {
        // Checked when the signal fires, not when it is connected: preferences can only be set
        // after the constructor has run this code.
        if (_preferences != nullptr) {
            _preferences->mark_early_finish_hint_seen();
        }
    });

    // In spite of the signal's name this goes to `launch_aimed_ball`, not to
    // `start_auto_drop_all`.
    _bottom->drop_all_pressed.connect([this] { launch_aimed_ball(); });
    _bottom->drop_tapped.connect([this] { _feedback->emit_haptic_feedback(8.0); });
    _bottom->edit_requested.connect([this] { on_edit_requested(); });
    _bottom->settings_requested.connect([this] { on_settings_requested(); });
    EarlyFinishButton& early_finish = *_bottom->early_finish_button();
    early_finish.hold_started.connect([this] { on_early_finish_hold_started(); });
    early_finish.hold_cancelled.connect([this] { on_early_finish_hold_cancelled(); });
    early_finish.hold_completed.connect([this] { on_early_finish_hold_completed(); });
    _retry->retry_requested.connect([this] { on_retry_requested(); });
    _retry->restart_requested.connect([this] { on_restart_requested(); });
}

// The scene asks the host for the safe area and the prewarmed effect layer, and the overlays get
// the same pointer. Set it before the scene first enters the tree, because the prewarmed layer is
// only requested until the context is bound.
void BoardScene::set_host(BoardSceneHost* host) {
    _host = host;
    _overlays->set_host(host);
}

void BoardScene::set_round_port(std::unique_ptr<BoardRoundPort> port) {
    _links->set_port(std::move(port));
    // Renewed with each port, and set to null when the port is removed, so the throttle does not
    // go on using the former port's budget.
    _feedback->set_shot_budget(_links->port() != nullptr ? _links->port()->shot_budget() : nullptr);
}

BoardRoundPort* BoardScene::round_port() const {
    return _links->port();
}

void BoardScene::set_test_logger(TestLogger* logger) {
    _links->set_test_logger(logger);
}

// Outside a stage the context is only stored, and `on_enter_tree` binds it later. Inside one it is
// bound at once, unless a binding has already taken place: `_bind_context` connects signals and
// must not run twice.
void BoardScene::bind(std::shared_ptr<GameContext> context) {
    _links->set_context(std::move(context));
    if (is_in_stage() && !_context_bound) {
        _bind_context();
    }
}

GameContext* BoardScene::context() const {
    return _links->context();
}

std::shared_ptr<GameContext> BoardScene::shared_context() const {
    return _links->shared_context();
}

// The order matters: a context must exist before binding, and the effect layer must be swapped
// before binding, which hands the current layer to the controller. Both the swap and the binding
// happen once, while the setup, timer, bounds and layout steps run again on each entry.
void BoardScene::on_enter_tree() {
    if (_links->context() == nullptr) {
        // A default context lets the scene run without anyone having called `bind`.
        _links->set_context(GameContext::create_debug_default());
    }
    if (!_context_bound) {
        _adopt_prewarmed_world_vfx_layer();
    }
    _round_feedback->setup(_confetti, _clear_overlay, _clear_label);
    _configure_touch_scroll_containers(*this);
    _launches->prepare();
    _aim->prepare();
    if (!_context_bound) {
        _bind_context();
    }
    if (eng::Stage* stage = get_stage()) {
        // Assigning the scoped connection drops the one held before, so entering again does not
        // leave two layout handlers connected.
        _size_connection =
            eng::ScopedConnection(stage->size_changed, stage->size_changed.connect([this] { _layout(); }));
    }
    // The signal reports later changes only; the present size needs a first layout of its own.
    _layout();
}

ConfettiBurst* BoardScene::confetti() const {
    // The cast holds because `_build_tree` creates this node as a `ConfettiBurst`.
    return static_cast<ConfettiBurst*>(_confetti);
}

void BoardScene::_configure_touch_scroll_containers(eng::Node& root) {
    // Lists over the board scroll by dragging, and a tap on them still reaches their parents.
    if (auto* scroll = dynamic_cast<eng::ScrollView*>(&root)) {
        scroll->set_pointer_filter(eng::PointerFilter::PASS);
        // A finger may wander up to 10 px before the list starts to scroll, so a slightly unsteady
        // tap still counts as a tap.
        scroll->set_drag_dead_zone(10.0);
    }
    for (const auto& child : root.get_children()) {
        _configure_touch_scroll_containers(*child);
    }
}

WorldVfxLayer* BoardScene::world_vfx_layer() const {
    // Resolved from the id on each call, so callers see a swapped layer at once. The result can be
    // null, and callers check for that.
    return eng::object_cast<WorldVfxLayer>(_world_vfx);
}

// Replaces the scene's own effect layer with one the host prepared earlier. Every early return
// leaves the scene's layer in place: no host, a node of another type, the layer already in use, or
// one that cannot be detached.
void BoardScene::_adopt_prewarmed_world_vfx_layer() {
    eng::Node* taken = _host != nullptr ? _host->take_prewarmed_world_vfx_layer() : nullptr;
    auto* prewarmed = dynamic_cast<WorldVfxLayer*>(taken);
    if (prewarmed == nullptr || prewarmed == world_vfx_layer()) {
        return;
    }
    eng::Node* own = world_vfx_layer();
    // Read while the old layer is still among the board's children, so the new one can take over
    // its place in the order.
    const int index = own != nullptr ? own->get_index() : _board->get_child_count();
    std::unique_ptr<eng::Node> moved;
    if (eng::Node* holder = prewarmed->get_parent()) {
        // Removing the node from its holder yields the owning pointer, which the board then takes
        // over below.
        moved = holder->remove_child(prewarmed);
    }
    if (moved == nullptr) {
        return;  // not detachable (no parent to take it from): keep the scene's own layer
    }
    if (own != nullptr) {
        // Deferred, so the old layer may still be a child of the board when the new one is
        // inserted; the id stored at the end decides which of them counts.
        own->free_later();
    }
    // Takes over the name and z index that `_build_tree` gave the old layer, so lookups by name
    // and the drawing height stay the same.
    moved->set_name("WorldVfxLayer");
    moved->set_z_index(4);
    auto* adopted = static_cast<WorldVfxLayer*>(_board->add_child_at(std::move(moved), std::max(0, index)));
    adopted->prepare_for_scene_use();
    _world_vfx = adopted->id();
}

void BoardScene::on_exit_tree() {
    _launches->on_exit();
    // An empty connection replaces the old one, which disconnects `_layout` from the stage being
    // left.
    _size_connection = eng::ScopedConnection();
}

// Runs once per scene, guarded by `_context_bound` in both callers. It makes the controller and
// port if needed, then connects the ball return area, the effect layer, the item lookup and the
// preferences to the context.
void BoardScene::_bind_context() {
    _context_bound = true;
    GameState* state = _links->state();
    // A port set beforehand is kept and no controller is made. `_gameplay` then stays null, which
    // is why the code that uses it checks first.
    if (_links->port() == nullptr && state != nullptr) {
        auto controller = std::make_unique<GameplayController>();
        controller->set_game_state(state);
        if (auto* pool = _board->find_child("BallPool"); auto* ball_pool = dynamic_cast<BallPool*>(pool)) {
            // Set before the controller receives the pool in `setup` just below.
            ball_pool->ball_render_mode_override = Ball::RenderModeOverride::NATIVE;
        }
        controller->setup(state->run_state.get(), state->database.get(), state->loadout.get(),
                          state->shop_session.get(), _board, _pegs, _balls, _buckets, _drop_area,
                          dynamic_cast<BallPool*>(_board->find_child("BallPool")), world_vfx_layer(),
                          _links->bus());
        // The raw pointer is taken before the controller moves into the port, which owns it from
        // then on. `_gameplay` therefore depends on that port staying alive.
        _gameplay = controller.get();
        _overlays->set_gameplay(_gameplay);
        _listen_to_board_events(controller->events());
        set_round_port(std::make_unique<GameplayRoundPort>(std::move(controller)));
    }
    if (auto* area = dynamic_cast<BoardArea*>(_board->find_child("BallReturnArea"))) {
        area->body_entered.connect([this](eng::Node* body) {
            auto* ball = dynamic_cast<Ball*>(body);
            // Bodies that are not balls are ignored, as are balls arriving when the scene has no
            // controller of its own.
            if (ball != nullptr && _gameplay != nullptr && _gameplay->balls() != nullptr) {
                _gameplay->balls()->return_ball(ball);
            }
        });
    }
    if (WorldVfxLayer* vfx = world_vfx_layer()) {
        vfx->bind(_links->shared_context());
    }
    // The panel keeps the lookup, so it holds the context weakly: the lookup does not prolong the
    // context's life and returns null once it is gone.
    const std::weak_ptr<GameContext> weak_context = _links->shared_context();
    _objectives->set_item_lookup([weak_context](const std::string& item_id) -> ItemRef {
        const std::shared_ptr<GameContext> context = weak_context.lock();
        if (context == nullptr || context->state == nullptr || context->state->database == nullptr) {
            return nullptr;
        }
        const ItemsDatabase& database = *context->state->database;
        const std::string_view prefix = RoundScoreBreakdownTracker::CATALOG_KEY_PREFIX;
        // An id with the prefix names a catalog template and is looked up by what follows the
        // prefix; another id names an item directly. An id shorter than the prefix is no problem,
        // since `substr` cuts at the end and the comparison simply fails.
        if (std::string_view(item_id).substr(0, prefix.size()) == prefix) {
            return database.get_template_by_catalog_id(std::string_view(item_id).substr(prefix.size()));
        }
        return database.get_item_by_id(item_id);
    });
    _apply_preferences();
}

void BoardScene::_apply_preferences() {
    if (_preferences == nullptr) {
        // Without preferences the feedback still gets one call, with an empty dictionary.
        apply_settings({});
        return;
    }
    apply_settings(_preferences->feedback_preferences());
    _turn->set_early_finish_hint_seen(_preferences->has_seen_early_finish_hint());
    // The values are applied once above, then again on each change. The scoped connection ends any
    // earlier subscription when it is replaced.
    _preferences_connection = eng::ScopedConnection(
        _preferences->settings_changed,
        _preferences->settings_changed.connect(
            id(), [this](const eng::Dictionary& settings) { apply_settings(settings); }));
}

// Must run before the controller moves into its port, as the caller still reaches the events
// through the controller.
void BoardScene::_listen_to_board_events(BoardEvents& events) {
    _hud->listen(events);
    _feedback->listen(events);
    events.bucket_cards_refresh.connect([this](Bucket* bucket) { queue_bucket_card_refresh(bucket); });
    // A single score shown widens the tiers its successors' large texts are made for, ahead of
    // them.
    events.score_text.connect(
        id(), [this](double amount, eng::Vector2, bool) { RoundWarmup::reach(*this, std::fabs(amount)); });
    // The absolute value makes a score of -500 reach as far as one of 500, and a payload without
    // `final_amount` counts as 0.
    events.score_expression.connect(id(), [this](const eng::Dictionary& payload) {
        RoundWarmup::reach(*this, std::fabs(payload.get("final_amount", 0.0).as_float()));
    });
}

// The host's answer needs a stage to measure, so without a stage or a host the full visible area
// is used, or the design size when there is no stage.
eng::Rect BoardScene::_get_safe_area_rect() const {
    const eng::Stage* stage = get_stage();
    const eng::Vector2 visible =
        stage != nullptr ? stage->get_visible_size() : eng::Vector2(DESIGN_WIDTH, DESIGN_HEIGHT);
    if (stage != nullptr && _host != nullptr) {
        return _host->safe_area_rect(*stage);
    }
    return eng::Rect(eng::Vector2(), visible);
}

// Places everything from the visible size and the safe area, and runs on each entry and each size
// change. The board is never moved left of or above the safe area's corner: when the area is
// smaller than the design size, both offsets stop at 0.
void BoardScene::_layout() {
    const eng::Stage* stage = get_stage();
    const eng::Vector2 visible =
        stage != nullptr ? stage->get_visible_size() : eng::Vector2(DESIGN_WIDTH, DESIGN_HEIGHT);
    const eng::Rect safe = _get_safe_area_rect();
    // Centred across, resting on the bottom of the safe area.
    _board->set_position(safe.position + eng::Vector2(std::max(0.0, (safe.size.x - DESIGN_WIDTH) * 0.5),
                                                      std::max(0.0, safe.size.y - DESIGN_HEIGHT)));
    // The distance from the screen's centre to the safe area's centre. On a screen 1600 high with
    // a safe area from 100 to 1600, the centres are at 800 and 850, so the label moves down by 50.
    const eng::Vector2 centre_shift = (safe.position + safe.size * 0.5) - visible * 0.5;
    const double top_inset = safe.position.y;
    const double bottom_inset = std::max(0.0, visible.y - (safe.position.y + safe.size.y));
    _scoreboard->set_position(_scoreboard_home + eng::Vector2(centre_shift.x, top_inset));
    // With a visible height of 1600 and a bottom inset of 40 the bar starts at 1383 and ends at
    // 1550, 10 px above the safe area's lower edge.
    _bottom->set_position({0.0, visible.y - 177.0 - bottom_inset});
    _bottom->set_size({visible.x, 167.0});
    _clear_label->set_position(_clear_label_home + centre_shift);
    const double left = safe.position.x + 12.0;
    const double top = safe.position.y + 190.0;
    _objectives->set_size(visible);
    _objectives->set_expanded_slot_offsets(left, top, left + ObjectivesPanel::CARD_WIDTH, top + 400.0);
    // Read after the scoreboard has moved, because the collapsed card hangs from its lower edge.
    // With a top inset of 50 that edge is at 16 + 50 + 118 = 184, and the card's slot runs from
    // there to 304.
    const eng::Vector2 board_pos = _scoreboard->get_position();
    const double board_bottom = board_pos.y + _scoreboard->get_size().y;
    _objectives->set_collapsed_slot_offsets(board_pos.x, board_bottom, board_pos.x + 34.0,
                                            board_bottom + 120.0);
}

// ---- the parts' surface ------------------------------------------------------------------------

void BoardScene::set_scripted_run(bool auto_fire, bool quit_after_round) {
    _turn->set_scripted_run(auto_fire, quit_after_round);
}

void BoardScene::begin_round() {
    _turn->begin_round();
}

void BoardScene::prepare_board_entry_preview() {
    _turn->prepare_board_entry_preview();
}

void BoardScene::set_round_mode(RoundMode value) {
    _turn->set_round_mode(value);
}

void BoardScene::restart_round_ready_after_external_state_change() {
    _turn->restart_round_ready_after_external_state_change();
}

BoardTurnPhase BoardScene::turn_phase() const {
    return _turn->phase();
}

bool BoardScene::can_player_drop() const {
    return _turn->can_player_drop();
}

void BoardScene::launch_aimed_ball() {
    _turn->launch_aimed_ball();
}

void BoardScene::start_auto_drop_all() {
    _turn->start_auto_drop_all();
}

void BoardScene::stop_drop_all() {
    _turn->stop_drop_all();
}

bool BoardScene::is_drop_all_running() const {
    return _launches->is_drop_all_running();
}

const std::vector<std::string>& BoardScene::pending_balls() const {
    return _launches->pending();
}

bool BoardScene::can_request_early_finish() const {
    return _turn->can_request_early_finish();
}

bool BoardScene::is_early_finish_requested() const {
    return _turn->is_early_finish_requested();
}

bool BoardScene::is_stall_countdown_active() const {
    return _turn->stall_watch().is_counting_down();
}

double BoardScene::no_score_stall_seconds() const {
    return _turn->stall_watch().stalled_seconds();
}

void BoardScene::queue_score_text(double amount, eng::Vector2 canvas_position, bool is_crit) {
    _feedback->queue_score_text(amount, canvas_position, is_crit);
}

void BoardScene::queue_feedback_text(const std::string& text, eng::Vector2 canvas_position,
                                     eng::Color color) {
    _feedback->queue_feedback_text(text, canvas_position, color);
}

void BoardScene::request_hud_update(bool animate_score) {
    _hud->request_update(animate_score);
}

int64_t BoardScene::hud_update_count() const {
    return _hud->update_count();
}

void BoardScene::queue_bucket_card_refresh(eng::Node* bucket) {
    // The entry deals every card anyway; a change during it needs no motion of its own.
    if (_turn->phase() == BoardTurnPhase::ROUND_ENTRY) {
        return;
    }
    _animator->queue_bucket_card_refresh(bucket);
}

bool BoardScene::is_bucket_card_refresh_busy() const {
    return _animator->is_bucket_refresh_busy();
}

void BoardScene::on_board_peg_impacted_audio(double now_seconds) {
    _feedback->on_board_peg_impacted_audio(now_seconds);
}

void BoardScene::on_board_bucket_landed_audio(double now_seconds) {
    _feedback->on_board_bucket_landed_audio(now_seconds);
}

void BoardScene::update_aim_from_pointer(eng::Vector2 board_point) {
    // Goes straight to the aim, past the live check and press filter that `input` passes through.
    // The point must already be in board coordinates.
    _aim->aim_at(board_point);
}

eng::Vector2 BoardScene::current_aim_velocity() const {
    return _aim->velocity();
}

double BoardScene::aim_angle() const {
    return _aim->angle();
}

void BoardScene::set_aim_angle(double radians) {
    // Stored as given, without the 85° limit that `aim_at` applies. The guide shows the new angle
    // at the next update while the aim is live.
    _aim->set_angle(radians);
}

bool BoardScene::is_aim_live() const {
    return _aim->is_live();
}

ItemRef BoardScene::next_ball_item() const {
    return _launches->next_ball();
}

std::string BoardScene::dump_debug_run_state() {
    return _debug_dump->write();
}

void BoardScene::apply_settings(const eng::Dictionary& settings) {
    _feedback->apply_settings(settings);
}

void BoardScene::set_preferences(BoardPreferences* preferences) {
    // Only stored here; the values are read when the context is bound, so set the preferences
    // before that.
    _preferences = preferences;
}

void BoardScene::set_early_finish_hint_seen(bool seen) {
    _turn->set_early_finish_hint_seen(seen);
}

void BoardScene::set_external_drop_lock(bool active) {
    _turn->set_external_drop_lock(active);
}

void BoardScene::set_external_bag_lock(bool active) {
    _turn->set_external_bag_lock(active);
}

eng::Vector2 BoardScene::get_bag_button_center() const {
    return _bottom->get_bag_button_center();
}

eng::Vector2 BoardScene::get_drop_button_center() const {
    return _bottom->get_drop_button_center();
}

std::array<eng::Vector2, 2> BoardScene::get_aim_hint_points() const {
    return _aim->hint_points();
}

void BoardScene::pulse_bag_button() {
    _bottom->pulse_bag_icon();
}

void BoardScene::on_edit_requested() {
    if (!_turn->can_edit_loadout_before_launch()) {
        return;
    }
    // The callback brings control back to `on_edit_overlay_done`, which closes the editor before
    // the turn cycle makes the round ready again.
    _overlays->open_editor([this] { on_edit_overlay_done(); });
}

void BoardScene::on_edit_overlay_done() {
    _overlays->close_editor();
    _turn->ready_after_edit();
}

eng::Node* BoardScene::get_current_edit_scene() const {
    return _overlays->editor();
}

void BoardScene::on_settings_requested() {
    _overlays->open_pause_menu();
}

void BoardScene::close_pause_menu() {
    _overlays->close_pause_menu();
}

void BoardScene::on_early_finish_hold_started() {
    _turn->on_early_finish_hold_started();
}

void BoardScene::on_early_finish_hold_cancelled() {
    _turn->on_early_finish_hold_cancelled();
}

void BoardScene::on_early_finish_hold_completed() {
    _turn->on_early_finish_hold_completed();
}

void BoardScene::on_retry_requested() {
    _turn->on_retry_requested();
}

void BoardScene::on_restart_requested() {
    _turn->on_restart_requested();
}

eng::Signal<>& BoardScene::practice_shot_finished() {
    // The signals below belong to the turn cycle or the overlays and are returned by reference, so
    // listeners connect directly to the part that emits them and nothing is relayed.
    return _turn->practice_shot_finished;
}

eng::Signal<>& BoardScene::new_run_requested() {
    return _turn->new_run_requested;
}

eng::Signal<>& BoardScene::quit_requested() {
    return _turn->quit_requested;
}

eng::Signal<>& BoardScene::early_finish_hint_seen() {
    return _turn->early_finish_hint_seen;
}

eng::Signal<>& BoardScene::pause_menu_requested() {
    return _overlays->pause_menu_requested;
}

void BoardScene::set_analytics(StageCompleteTracker* tracker) {
    _analytics->set_tracker(tracker);
}

// ---- frames and input -------------------------------------------------------------------------

void BoardScene::update(double delta) {
    _debug_dump->poll(delta);
    _feedback->flush(delta, get_stage(), *_relay);
    _hud->update(delta);
    // A null budget is passed on when there is no port, so the overlay is updated in that case
    // too.
    _countdown->update_from_budget(_links->port() != nullptr ? _links->port()->shot_budget() : nullptr, true);
    // An external drop lock counts as a reason to keep the aim live, so the player can still aim
    // while that lock holds. Open editing turns the aim off in either case.
    _aim->update((_bottom->is_drop_enabled() || _turn->is_external_drop_locked()) &&
                 !_overlays->is_editing());
    // Runs after the aim, so a change it makes to the drop button or the lock reaches the aim on
    // the next frame.
    _turn->update(delta);
}

void BoardScene::physics_update(double delta) {
    (void)delta;
    BoardRoundPort* port = _links->port();
    BoardFrameStep* step = port != nullptr ? port->physics_step() : nullptr;
    // A step exists only if the port does, so the port needs no second check. A true result means
    // the frame hit the timeout, and the balls still in play are taken back.
    if (step != nullptr && step->run_physics_frame()) {
        port->return_active_balls_for_timeout();
    }
}

void BoardScene::input(const eng::InputEvent& event) {
    // Events are passed on unfiltered; `BoardAim` itself ignores them while the aim is not live.
    _aim->input(event);
}

void BoardScene::unhandled_input(const eng::InputEvent& event) {
    _debug_dump->on_unhandled_input(event);
}

}  // namespace game
