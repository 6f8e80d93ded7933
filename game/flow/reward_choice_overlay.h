#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/math.h"
#include "engine/core/object_id.h"
#include "engine/core/signal.h"
#include "engine/time/task.h"
#include "engine/ui/button.h"
#include "engine/ui/widget.h"

namespace game {

class GameContext;
class ObjectivesPanel;
class ItemDetailPopover;
class RollSlot;

/// The reward choice after a cleared round: deals up to three cards, turns them to the rolled
/// rewards, and lets the player select one and confirm it (`reward_picked(index)` on the bus) or
/// skip the reward for cash (`reward_skipped`). While open it borrows the play screen's
/// objectives panel and gives it back when it closes or leaves the tree.
///
/// Shown by the overlay controller, which owns it through its host until it frees itself or is
/// cleared. Main thread only.
class RewardChoiceOverlay : public eng::Widget {
public:
    static constexpr const char* SCENE_PATH = "scenes/game/overlays/reward_choice_overlay";
    static constexpr double DEAL_STAGGER = 0.13;
    static constexpr int SLOT_COUNT = 3;
    static constexpr int CARD_NAME_FONT_SIZE = 28;
    static constexpr int CARD_NAME_MIN_FONT_SIZE = 16;
    static constexpr int CARD_DESCRIPTION_FONT_SIZE = 24;
    static constexpr int OBJECTIVES_PANEL_Z_INDEX = 120;
    static constexpr const char* SKIP_TEXT_KEY = "Skip +$%d";
    static constexpr const char* CONFIRM_TEXT_KEY = "Confirm";
    static constexpr double CARD_WIDTH = 212.0;
    static constexpr double CARD_HEIGHT = 330.0;

    RewardChoiceOverlay();
    ~RewardChoiceOverlay() override;

    std::shared_ptr<GameContext> context;

    void bind(std::shared_ptr<GameContext> run_context);
    /// Lends the play screen's panel before `open`; null lends nothing.
    void set_objectives_panel(ObjectivesPanel* panel);
    /// Shows the overlay and deals the rewards (awaitable; the controller does not wait).
    eng::Task open();
    /// Ignored while nothing is selected.
    void confirm();
    void skip();

    int64_t selected_index() const { return _selected_index; }
    eng::Button* skip_button() const;
    eng::Button* confirm_button() const;
    RollSlot* slot(int index) const;
    /// The detail popover once a long press has made it; null before.
    ItemDetailPopover* detail_popover() const;
    /// A card's long press: shows the reward's details beside the card. Indexes outside the
    /// rolled rewards are ignored.
    void show_item_detail(int64_t index);
    /// The skip text for the current locale, the skip cash filled in.
    static std::string skip_text();
    /// (n - 1) x 0.13 + 0.34 s.
    static double deal_wait_seconds(int64_t card_count);
    /// 0.4 + (n - 1) x 0.22 + 0.1 + 0.12 s.
    static double spin_wait_seconds(int64_t card_count);

    /// While the details show, a press outside them and the card they belong to hides them.
    void input(const eng::InputEvent& event) override;

protected:
    void on_ready() override;
    void on_exit_tree() override;

private:
    void connect_controls();
    void on_selection_changed(int64_t index, bool selected);
    void lend_objectives_panel();
    void return_objectives_panel();
    void close(bool picked);
    eng::Task close_task(bool picked);

    void hide_item_detail();
    eng::Node* popover_area() const;

    int64_t _selected_index = -1;
    eng::ObjectId _item_detail_popover;
    eng::Rect _detail_anchor_rect;
    eng::ObjectId _objectives_panel;
    eng::ObjectId _objectives_home_parent;
    int _objectives_home_index = -1;
    int _objectives_home_z_index = 0;
    bool _panel_lent = false;
    bool _connected = false;
    bool _closing = false;
};

}  // namespace game
