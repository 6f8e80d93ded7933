#pragma once

#include "engine/core/signal.h"
#include "engine/ui/widget.h"

namespace eng {
class Button;
class Grid;
class Label;
class TabView;
}  // namespace eng

namespace game {

/// The bag view's sheet: the title, a summary line, the relic slots and a tabbed group of
/// three scrolling grids (all balls, all pegs, reserve relics), and Done. A passive view: the
/// bag view fills the public grids and the summary. Owned by the bag view.
class InventoryPanel : public eng::Widget {
public:
    static constexpr double BUTTON_PRESS_SCALE = 0.96;
    static constexpr double BUTTON_PRESS_DURATION = 0.08;

    InventoryPanel();

    eng::Label* summary_label = nullptr;
    eng::Grid* relic_slots_grid = nullptr;
    eng::Grid* balls_grid = nullptr;
    eng::Grid* pegs_grid = nullptr;
    eng::Grid* relics_grid = nullptr;

    eng::Label* title_label() const { return _title; }
    eng::Label* relic_slots_label() const { return _relic_slots_label; }
    /// Done; its owner listens to its `pressed`.
    eng::Button* done_button() const { return _done; }
    eng::TabView* pages() const { return _pages; }

protected:
    void on_ready() override;

private:
    void _refresh_texts();

    eng::Label* _title = nullptr;
    eng::Label* _relic_slots_label = nullptr;
    eng::TabView* _pages = nullptr;
    eng::Button* _done = nullptr;
};

}  // namespace game
