/*
 * Leads the player through one of two lessons: aiming and dropping on the board, or opening the
 * bag and changing pegs and balls there. start picks the first step, and enter sets up each step's
 * locks, signal connections and overlay. A step ends either when update sees a change on the
 * screen or when a bus signal arrives, and snapshots of the loadout tell a real change from a
 * signal without one. finishing a phase and leaving the tree early both go through
 * release_everything, which lifts the locks. bind has to come before start, since enter can show
 * nothing without a board and a bus.
 */
#include "game/flow/intro_tutorial_controller.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/deferred_calls.h"
#include "engine/core/translation.h"
#include "engine/scene/layer.h"
#include "engine/scene/tween.h"
#include "engine/time/tween_track.h"
#include "engine/ui/panel.h"
#include "engine/ui/widget.h"
#include "game/board/board_scene.h"
#include "game/items/run_state.h"
#include "game/run/game_context.h"
#include "game/run/game_event_bus.h"
#include "game/run/game_state.h"
#include "game/run/test_scenario_interface.h"
#include "game/screens/shop/edit_scene.h"
#include "game/screens/tutorial/circle_cutout_mask.h"
#include "game/screens/tutorial/hand_cursor.h"
#include "game/screens/tutorial/intro_tutorial_card.h"
#include "game/screens/tutorial/intro_tutorial_prefs.h"

namespace game {

namespace {

const eng::Color CARD_FILL(0.99f, 0.86f, 0.45f, 0.96f);
const eng::Color CARD_BORDER(0.14f, 0.08f, 0.02f, 1.0f);
// The edit scene takes its tabs as plain integers. Besides these two values, -1 is passed to
// set_external_tab_lock to lift the lock.
constexpr int PEGS_TAB = static_cast<int>(GameState::EditTab::PEGS);
constexpr int BALLS_TAB = static_cast<int>(GameState::EditTab::BALLS);

// Gives a drag hint two ends whatever the scene supplies. A single point is used for both, so
// {(100, 200)} yields (100, 200) twice and the hand stays in place; an empty list yields the
// middle of the design area.
std::pair<eng::Vector2, eng::Vector2> two_points(const std::vector<eng::Vector2>& points) {
    if (points.size() < 2) {
        const eng::Vector2 only =
            points.empty() ? IntroTutorialController::DESIGN_SIZE * 0.5 : points.front();
        return {only, only};
    }
    return {points[0], points[1]};
}

}  // namespace

IntroTutorialController::IntroTutorialController() : eng::Node("IntroTutorialController") {}

IntroTutorialController::~IntroTutorialController() = default;

void IntroTutorialController::bind(std::shared_ptr<GameContext> context, BoardScene* board_scene) {
    _context = std::move(context);
    _board_id = board_scene != nullptr ? board_scene->id() : eng::ObjectId();
}

BoardScene* IntroTutorialController::board() const {
    return eng::object_cast<BoardScene>(_board_id);
}

// Null until the board has an edit scene open. The TAP_BAG step relies on this: update takes the
// first non-null result as the sign that the player opened the bag.
EditScene* IntroTutorialController::edit_scene() const {
    BoardScene* screen = board();
    return screen != nullptr ? dynamic_cast<EditScene*>(screen->get_current_edit_scene()) : nullptr;
}

RunState* IntroTutorialController::run() const {
    return _context != nullptr && _context->state != nullptr ? _context->state->run_state.get() : nullptr;
}

eng::Widget* IntroTutorialController::overlay() const {
    return eng::object_cast<eng::Widget>(_overlay_id);
}

void IntroTutorialController::start(IntroTutorialGate::Phase phase) {
    _phase = phase;
    _started = true;
    // The language can change under a step (the pause menu's settings): the card is built again
    // in the new language, at the height its new texts need.
    eng::Translation::instance().locale_changed.connect(id(),
                                                        [this](const std::string&) { on_locale_changed(); });
    // AIM leads on to PRESS_DROP and the end of the phase; TAP_BAG leads through the peg and ball
    // steps to PROMPT_DONE.
    enter(phase == IntroTutorialGate::Phase::BAG_EDIT ? Step::TAP_BAG : Step::AIM);
}

void IntroTutorialController::enter(Step step) {
    // Set before the step is built, so a handler that runs during the set-up already sees the new
    // step. Some cases below call enter again to skip a step, and the inner call then decides the
    // final value.
    _step = step;
    BoardScene* screen = board();
    if (screen == nullptr || _context == nullptr || _context->bus == nullptr) {
        return;
    }
    GameEventBus& bus = *_context->bus;
    eng::Node* layer = screen->get_ui_overlay_layer();
    switch (step) {
        case Step::AIM: {
            // Progress is measured from the angle at the start of the step, so the player has to
            // move the aim whatever it was set to.
            _aim_start = screen->aim_angle();
            // Drop and bag are both locked, which leaves aiming as the way forward.
            screen->set_external_drop_lock(true);
            screen->set_external_bag_lock(true);
            const auto points = screen->get_aim_hint_points();
            if (layer != nullptr) {
                show_overlay(*layer, "AIM", HandMotion::DRAG, points[0], points[1]);
            }
            break;
        }
        case Step::PRESS_DROP: {
            screen->set_external_drop_lock(false);
            screen->set_external_bag_lock(true);
            // The request to drop ends the phase, so update has no case for this step. ONE_SHOT
            // and the check in finish_phase keep a second drop from ending it twice.
            _drop_connection = eng::ScopedConnection(
                bus.drop_all_requested, bus.drop_all_requested.connect(
                                            id(), [this] { finish_phase(); }, eng::ConnectFlags::ONE_SHOT));
            const eng::Vector2 drop = screen->get_drop_button_center();
            if (layer != nullptr) {
                show_overlay(*layer, "DROP", HandMotion::TAP, drop, drop);
            }
            break;
        }
        case Step::TAP_BAG: {
            // The reverse of PRESS_DROP: the drop is locked and the bag is open.
            screen->set_external_drop_lock(true);
            screen->set_external_bag_lock(false);
            screen->pulse_bag_button();
            const eng::Vector2 bag = screen->get_bag_button_center();
            if (layer != nullptr) {
                show_overlay(*layer, "BAG", HandMotion::TAP, bag, bag);
            }
            break;
        }
        case Step::TAP_PEGS_TAB: {
            // The overlay on the board is taken away even if the edit scene turns out to be
            // missing just below.
            remove_overlay();
            EditScene* edit = edit_scene();
            if (edit == nullptr) {
                return;
            }
            // Remembered so that release_everything can unlock this very scene, even when the
            // board no longer gives it as its current edit scene.
            _edit_scene_id = edit->id();
            // Done stays locked until PROMPT_DONE, so the player cannot leave before changing pegs
            // and balls.
            edit->set_external_done_locked(true);
            // If the tab is already open there is nothing to tap, so the step is skipped. The
            // return matters: the nested enter has already shown its own overlay, and going on
            // would replace it.
            if (edit->get_current_edit_tab() == PEGS_TAB) {
                enter(Step::DRAG_PEG);
                return;
            }
            const eng::Vector2 tab = edit->get_tab_center(PEGS_TAB);
            show_overlay(*edit, "PEGS_TAB", HandMotion::TAP, tab, tab);
            break;
        }
        case Step::DRAG_PEG: {
            EditScene* edit = edit_scene();
            if (edit == nullptr || run() == nullptr) {
                return;
            }
            edit->set_external_tab_lock(PEGS_TAB);
            // Taken before the signal is connected, so the first loadout_changed has a starting
            // point to be compared with.
            _peg_snapshot = peg_snapshot(*run());
            // One connection serves both DRAG_PEG and ADJUST_BALLS and is dropped in PROMPT_DONE.
            // The test keeps a second entry from connecting again.
            if (!_loadout_connection.connection().is_valid()) {
                _loadout_connection = eng::ScopedConnection(
                    bus.loadout_changed, bus.loadout_changed.connect(id(), [this] { on_loadout_changed(); }));
            }
            const auto [from, to] = two_points(edit->get_peg_drag_hint_points());
            show_overlay(*edit, "PEGS", HandMotion::DRAG, from, to);
            break;
        }
        case Step::TAP_BALLS_TAB: {
            EditScene* edit = edit_scene();
            if (edit == nullptr) {
                return;
            }
            // Lifts the lock set in DRAG_PEG; with it in place the player could not change to the
            // balls tab this step asks for.
            edit->set_external_tab_lock(-1);
            if (edit->get_current_edit_tab() == BALLS_TAB) {
                enter(Step::ADJUST_BALLS);
                return;
            }
            const eng::Vector2 tab = edit->get_tab_center(BALLS_TAB);
            show_overlay(*edit, "BALLS_TAB", HandMotion::TAP, tab, tab);
            break;
        }
        case Step::ADJUST_BALLS: {
            EditScene* edit = edit_scene();
            if (edit == nullptr || run() == nullptr) {
                return;
            }
            edit->set_external_tab_lock(BALLS_TAB);
            // A fresh starting point, so ball changes made before this step do not count towards
            // it.
            _ball_snapshot = ball_snapshot(*run());
            const auto [from, to] = two_points(edit->get_ball_drag_hint_points());
            show_overlay(*edit, "BALLS", HandMotion::DRAG, from, to);
            break;
        }
        case Step::PROMPT_DONE: {
            // The last change has been made, so further edits while the player looks for the Done
            // button move nothing on.
            _loadout_connection.disconnect();
            EditScene* edit = edit_scene();
            if (edit == nullptr) {
                return;
            }
            edit->set_external_tab_lock(-1);
            edit->set_external_done_locked(false);
            _done_connection = eng::ScopedConnection(
                bus.edit_done_requested, bus.edit_done_requested.connect(
                                             id(), [this] { finish_phase(); }, eng::ConnectFlags::ONE_SHOT));
            const eng::Vector2 done = edit->get_done_center();
            show_overlay(*edit, "DONE", HandMotion::TAP, done, done);
            break;
        }
        case Step::DONE:
            break;
    }
}

// Polls for the steps that end with something visible on a screen: a turned aim, an opened bag or
// a changed tab. The other steps end through bus signals and fall to the default case.
void IntroTutorialController::update(double) {
    if (!_started || _step == Step::DONE) {
        return;
    }
    BoardScene* screen = board();
    if (screen == nullptr) {
        return;
    }
    switch (_step) {
        case Step::AIM:
            // The absolute difference lets a turn to either side count. Small moves add up, as
            // they are all measured from _aim_start, but turning away and back by less than the
            // threshold does not finish the step.
            if (std::abs(screen->aim_angle() - _aim_start) >= AIM_DIRTY_THRESHOLD) {
                enter(Step::PRESS_DROP);
            }
            break;
        case Step::TAP_BAG:
            if (edit_scene() != nullptr) {
                enter(Step::TAP_PEGS_TAB);
            }
            break;
        case Step::TAP_PEGS_TAB:
            if (EditScene* edit = edit_scene(); edit != nullptr && edit->get_current_edit_tab() == PEGS_TAB) {
                enter(Step::DRAG_PEG);
            }
            break;
        case Step::TAP_BALLS_TAB:
            if (EditScene* edit = edit_scene();
                edit != nullptr && edit->get_current_edit_tab() == BALLS_TAB) {
                enter(Step::ADJUST_BALLS);
            }
            break;
        default:
            break;
    }
}

void IntroTutorialController::on_loadout_changed() {
    const RunState* state = run();
    if (state == nullptr) {
        return;
    }
    // The signal alone is not enough, because it can come without a change to the pegs. Each
    // branch looks only at its own step's snapshot, so signals during TAP_BALLS_TAB are ignored.
    if (_step == Step::DRAG_PEG && peg_snapshot(*state) != _peg_snapshot) {
        enter(Step::TAP_BALLS_TAB);
    } else if (_step == Step::ADJUST_BALLS && ball_snapshot(*state) != _ball_snapshot) {
        enter(Step::PROMPT_DONE);
    }
}

// May be called at any step: connections, overlay and screens that are missing are passed over,
// and locks that were not set are simply cleared again.
void IntroTutorialController::release_everything() {
    _drop_connection.disconnect();
    _loadout_connection.disconnect();
    _done_connection.disconnect();
    remove_overlay();
    if (BoardScene* screen = board()) {
        screen->set_external_drop_lock(false);
        screen->set_external_bag_lock(false);
    }
    // The remembered scene comes first; the board's current one is the fallback when no id was
    // stored or that scene is gone.
    EditScene* edit = eng::object_cast<EditScene>(_edit_scene_id);
    if (edit == nullptr) {
        edit = edit_scene();
    }
    if (edit != nullptr) {
        edit->set_external_done_locked(false);
        edit->set_external_tab_lock(-1);
    }
}

void IntroTutorialController::finish_phase() {
    if (_step == Step::DONE) {
        return;
    }
    // Set before the release, so that a repeated call returns at the top and on_exit_tree does not
    // release a second time.
    _step = Step::DONE;
    release_everything();
    const bool bag_phase = _phase == IntroTutorialGate::Phase::BAG_EDIT;
    // A scripted run plays a fresh install again and again; the player's settings stay theirs.
    if (!TestScenarioInterface::is_scenario_active()) {
        if (bag_phase) {
            IntroTutorialPrefs::mark_bag_edit_seen();
        } else {
            IntroTutorialPrefs::mark_aim_drop_seen();
        }
    }
    if (bag_phase) {
        // Sent after the locks are lifted and the lesson is marked as seen, so listeners find the
        // screens usable again.
        bag_edit_finished.emit();
    }
    // finish_phase runs inside a bus signal's handler, so freeing is put off until that call is
    // over. The deferred call keeps the id rather than this, since the controller may be freed by
    // other means before it runs.
    const eng::ObjectId self = id();
    eng::DeferredCalls::push([self] {
        if (auto* controller = eng::object_cast<IntroTutorialController>(self)) {
            controller->free_later();
        }
    });
}

void IntroTutorialController::on_exit_tree() {
    // Leaving in the middle of a lesson lifts the locks but does not mark the lesson as seen.
    if (_step != Step::DONE) {
        release_everything();
    }
}

void IntroTutorialController::on_locale_changed() {
    auto* parent = eng::object_cast<eng::Node>(_shown.parent);
    if (_step == Step::DONE || overlay() == nullptr || parent == nullptr) {
        return;
    }
    // Copied because show_overlay writes _shown again while it builds the new overlay.
    const ShownOverlay shown = _shown;
    show_overlay(*parent, shown.key_stem, shown.motion, shown.start, shown.end);
}

void IntroTutorialController::remove_overlay() {
    // The tween is stopped before its widget is given up. The id is cleared below at once,
    // although the widget itself is freed later, so overlay() is already null when this returns.
    if (_hand_tween) {
        _hand_tween->kill();
        _hand_tween.reset();
    }
    if (eng::Widget* old = overlay()) {
        old->free_later();
    }
    _overlay_id = eng::ObjectId();
}

// Places the card beside the middle of the gesture, on the side with more room. For a drag from
// (300, 800) to (500, 800) in bounds of 1000 by 1000 the middle is (400, 800): a card 300 wide
// gets x = 400 - 150 = 250 before clamping and, as 800 is more than 500, sits above the hand.
eng::Vector2 IntroTutorialController::card_position(eng::Vector2 start, eng::Vector2 end, eng::Vector2 bounds,
                                                    eng::Vector2 card_size) {
    const eng::Vector2 c = (start + end) * 0.5;
    // The inner max keeps the upper limit from falling below CARD_MARGIN when the card is wider
    // than the bounds; std::clamp needs its limits in order. Such a card starts at the margin and
    // runs over the far side. The height is handled the same way.
    const double x = std::clamp(c.x - card_size.x * 0.5, CARD_MARGIN,
                                std::max(CARD_MARGIN, bounds.x - card_size.x - CARD_MARGIN));
    double y = c.y > bounds.y * 0.5 ? c.y - HAND_CENTER_OFFSET.y - CARD_GAP - card_size.y
                                    : c.y + HAND_CENTER_OFFSET.y + CARD_GAP;
    y = std::clamp(y, CARD_MARGIN, std::max(CARD_MARGIN, bounds.y - card_size.y - CARD_MARGIN));
    return eng::Vector2(x, y);
}

void IntroTutorialController::show_overlay(eng::Node& parent, const char* key_stem, HandMotion motion,
                                           eng::Vector2 start, eng::Vector2 end) {
    remove_overlay();
    // Keeps the points as they were passed, before they are made local below. on_locale_changed
    // hands them back to this method, so they must not have been converted already.
    _shown = ShownOverlay{parent.id(), key_stem, motion, start, end};
    auto* parent_widget = dynamic_cast<eng::Widget*>(&parent);
    if (parent_widget != nullptr) {
        start = parent_widget->to_local(start);
        end = parent_widget->to_local(end);
    }
    eng::Vector2 bounds = parent_widget != nullptr ? parent_widget->get_size() : eng::Vector2();
    // A parent that is not a widget, or one that has no size yet, gets the design size, so the
    // mask still covers an area.
    if (bounds.x <= 0.0 || bounds.y <= 0.0) {
        bounds = DESIGN_SIZE;
    }

    auto made = std::make_unique<eng::Widget>(OVERLAY_NAME);
    eng::Widget& view = *made;
    // The overlay lies over the controls the player is asked to use, so it must let pointer input
    // through to them.
    view.set_pointer_filter(eng::PointerFilter::IGNORE);
    view.set_z_index(OVERLAY_DRAW_ORDER);
    view.set_rect(eng::Rect(eng::Vector2(), bounds));

    auto* mask = view.add(std::make_unique<CircleCutoutMask>());
    mask->set_rect(eng::Rect(eng::Vector2(), bounds));
    // The circle is centred between the two ends and reaches past both by the padding: points 400
    // apart give 200 plus MASK_RADIUS_PADDING. A tap has equal ends and a distance of 0, so it
    // gets the padding alone or 150, whichever is larger.
    mask->center = (start + end) * 0.5;
    mask->radius = std::max(start.distance_to(end) * 0.5 + MASK_RADIUS_PADDING, 150.0);
    mask->color = MASK_COLOR;

    // The texts are laid out first: the card is as tall as they need, and where it goes
    // depends on that height.
    const eng::Translation& texts = eng::Translation::instance();
    // Each step needs three translated texts: "DROP" reads TUTORIAL_DROP_TITLE, TUTORIAL_DROP_BODY
    // and TUTORIAL_DROP_HINT.
    const std::string stem = std::string("TUTORIAL_") + key_stem;
    auto made_text = std::make_unique<IntroTutorialCard>();
    made_text->set_texts(texts.tr(stem + "_TITLE"), texts.tr(stem + "_BODY"), texts.tr(stem + "_HINT"));
    const eng::Rect card_rect(card_position(start, end, bounds, made_text->get_size()),
                              made_text->get_size());

    // A panel lays out its children, so the texts sit on a widget of their own over it.
    auto* card = view.make_child<eng::Panel>("Card");
    card->set_pointer_filter(eng::PointerFilter::IGNORE);
    card->set_rect(card_rect);
    eng::BoxStyle style = eng::BoxStyle::filled(CARD_FILL, 16.0);
    style.border_color = CARD_BORDER;
    style.set_border_width_all(4.0);
    card->set_style(style);
    view.add(std::move(made_text))->set_position(card_rect.position);

    auto* hand = view.add(std::make_unique<HandCursor>());
    // The offset is subtracted so that the middle of the hand, not its corner, lies on the start
    // point. animate_hand's set_position does the same.
    hand->set_position(start - HAND_CENTER_OFFSET);

    _overlay_id = view.id();
    // Moving the unique_ptr hands over ownership without moving the widget itself, so the
    // reference to the hand is still good on the next line.
    parent.add_child(std::move(made));
    animate_hand(*hand, motion, start, end);
}

void IntroTutorialController::animate_hand(eng::Widget& hand, HandMotion motion, eng::Vector2 start,
                                           eng::Vector2 end) {
    if (_hand_tween) {
        _hand_tween->kill();
    }
    hand.set_scale(eng::Vector2(1.0, 1.0));
    // Scaling works around this point, so the hand shrinks in place during a tap instead of
    // drifting towards its corner.
    hand.set_pivot_offset(HAND_CENTER_OFFSET);
    // The callbacks look the hand up by id on each step, so a step that comes after the hand was
    // freed does nothing.
    const eng::ObjectId hand_id = hand.id();
    auto set_scale = [hand_id](double value) {
        if (auto* widget = eng::object_cast<eng::Widget>(hand_id)) {
            widget->set_scale(eng::Vector2(value, value));
        }
    };
    auto set_position = [hand_id](eng::Vector2 value) {
        if (auto* widget = eng::object_cast<eng::Widget>(hand_id)) {
            widget->set_position(value - HAND_CENTER_OFFSET);
        }
    };
    _hand_tween = hand.create_tween();
    _hand_tween->set_loops(0);
    if (motion == HandMotion::TAP) {
        set_position(start);
        // The tap's steps add up to 0.55 + 0.14 + 0.22 = 0.91, and the scale ends at the 1.0 it
        // began with, so a repeat starts without a jump.
        _hand_tween->tween_wait(0.55);
        _hand_tween->tween_method(set_scale, 1.0, 0.82, 0.14)
            .set_curve(eng::EaseCurve::SINE)
            .set_ease_direction(eng::EaseDirection::IN);
        _hand_tween->tween_method(set_scale, 0.82, 1.0, 0.22)
            .set_curve(eng::EaseCurve::SINE)
            .set_ease_direction(eng::EaseDirection::OUT);
        return;
    }
    set_position(start);
    _hand_tween->tween_wait(1.0);
    _hand_tween->tween_method(set_position, start, end, 0.56)
        .set_curve(eng::EaseCurve::SINE)
        .set_ease_direction(eng::EaseDirection::IN_OUT);
    // Puts the hand back at the start once it has reached the end, so that a repeat spends its
    // wait of 1.0 there and not at the end point.
    _hand_tween->tween_call([set_position, start] { set_position(start); });
}

// Sorting makes the result depend on which peg is where and not on the order of the list. Peg "a"
// at 3 and "b" at 1 give "a:3|b:1" in either order; moving "a" to 4 gives "a:4|b:1", which
// on_loadout_changed takes as a change. An empty layout gives an empty string.
std::string IntroTutorialController::peg_snapshot(const RunState& run) {
    std::vector<std::string> entries;
    for (const RunState::PegPlacement& placement : run.peg_layout) {
        entries.push_back(placement.item_id + ":" + std::to_string(placement.position));
    }
    std::sort(entries.begin(), entries.end());
    std::string joined;
    for (const std::string& entry : entries) {
        joined += (joined.empty() ? "" : "|") + entry;
    }
    return joined;
}

// Not sorted, unlike the pegs: "x|y" and "y|x" differ, so changing the order of the equipped balls
// is enough to finish ADJUST_BALLS.
std::string IntroTutorialController::ball_snapshot(const RunState& run) {
    std::string joined;
    for (const std::string& ball : run.equipped_ball_ids) {
        joined += (joined.empty() ? "" : "|") + ball;
    }
    return joined;
}

}  // namespace game
