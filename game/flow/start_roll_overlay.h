#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/signal.h"
#include "engine/time/task.h"
#include "engine/ui/button.h"
#include "engine/ui/widget.h"
#include "game/items/item.h"

namespace game {

class GameContext;

/// STAND-IN card for the run's overlays until the item card widget lands: a button that keeps
/// the card's timings, signals and selection rules but shows only the item's name. The item
/// widget's card replaces it. Owned by its overlay's slot row.
class StandInRollSlot : public eng::Button {
public:
    static constexpr double DEAL_DURATION = 0.34;
    static constexpr double DEAL_FADE_DURATION = 0.204;
    static constexpr double DEAL_START_SCALE = 0.28;
    static constexpr double SPIN_BASE_DURATION = 0.4;
    static constexpr double SPIN_INDEX_DELAY = 0.22;
    static constexpr double FLIP_HIDE_DURATION = 0.1;
    static constexpr double FLIP_REVEAL_DURATION = 0.12;

    explicit StandInRollSlot(std::string name);

    int64_t index = 0;
    bool disabled = true;
    /// Taps toggle the selection; the starting roll's cards never respond to touch.
    bool selectable = true;

    /// Face down, not selected, disabled, transparent, scale 0.3.
    void prepare_for_deal();
    /// After `delay` sends `deal_started` and flies in from `from_global_center` in 0.34 s.
    eng::Task deal_in(eng::Vector2 from_global_center, double delay);
    /// Disabled; shows its back for 0.4 + index x 0.22 s, turns to the item (`flip_revealed`).
    eng::Task spin_to(ItemRef item, bool enable_after_reveal = true);
    void set_selected(bool value);
    bool is_selected() const { return _selected; }
    bool is_face_up() const { return _face_up; }
    void set_card_disabled(bool value);
    void set_text_sizes(int name_font_size, int description_font_size, int name_min_font_size = 16);
    const ItemRef& get_item() const { return _item; }

    eng::Signal<> deal_started;
    eng::Signal<> flip_revealed;
    eng::Signal<int64_t, bool> selection_changed;
    eng::Signal<int64_t> detail_requested;

private:
    void on_tapped();

    ItemRef _item;
    bool _selected = false;
    bool _face_up = false;
};

/// The starting roll: deals up to four face-down cards from the deck and turns them to the run's
/// starting balls. Confirm becomes usable when the animation is over and, when the flow asks for
/// it, once the flow reports the play screen behind it ready; then it sends
/// `start_balls_confirmed` on the bus and frees itself.
///
/// Shown by the overlay controller, which owns it through its host until it frees itself or is
/// cleared. Main thread only.
class StartBallRollOverlay : public eng::Widget {
public:
    static constexpr const char* SCENE_PATH = "scenes/game/overlays/start_ball_roll_overlay";
    static constexpr double DEAL_STAGGER = 0.11;
    static constexpr int SLOT_COUNT = 4;

    StartBallRollOverlay();

    std::shared_ptr<GameContext> context;
    bool wait_for_external_ready = false;
    bool external_ready = false;
    bool roll_animation_done = false;

    /// Stores the run and connects the controls once the overlay is ready.
    void bind(std::shared_ptr<GameContext> run_context);
    /// Shows the overlay and runs the deal (awaitable; the controller does not wait for it).
    eng::Task open();
    void set_confirm_wait_for_external_ready(bool wait) { wait_for_external_ready = wait; }
    /// The flow's ready: confirm is enabled if the animation is over.
    void mark_external_ready();
    /// Disables confirm, plays the exit, sends `start_balls_confirmed` and frees the overlay.
    void confirm();

    /// (n - 1) x 0.11 + 0.34 s for n dealt cards.
    static double deal_wait_seconds(int64_t card_count);
    /// 0.4 + (n - 1) x 0.22 + 0.1 + 0.12 s: until the last card has opened.
    static double spin_wait_seconds(int64_t card_count);

    eng::Button* confirm_button() const;
    StandInRollSlot* slot(int index) const;
    eng::Widget* deck() const;

    /// Sent once the last card has turned.
    eng::Signal<> roll_animation_finished;

protected:
    void on_ready() override;

private:
    void connect_controls();
    void refresh_confirm();
    eng::Task confirm_task();

    bool _connected = false;
    bool _confirming = false;
};

}  // namespace game
