#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/ui/box_style.h"
#include "engine/ui/widget.h"

namespace eng {
class Button;
class Grid;
class Label;
class ProgressBar;
class ScrollView;
}  // namespace eng

namespace game {

class CollectionItemCard;
class GameContext;
class Item;
class ItemDetailPopover;

/// The collection screen: every ball, peg and relic of the catalogue as cards in three tabs,
/// each tab with its discovered count, a progress bar, the item detail popover on a tap, and
/// Back. The panel scrolls its grid by its own drag handling, with inertia, so a drag over a card
/// never ends as a tap. It keeps working while the game is paused.
///
/// Hosted by the home screen and by the play screen, each with its own panel, bound to a run
/// context before it opens. Discoveries come from CollectionProgressService: each opening merges
/// the bound run's discoveries into the stored set, unless the host says the run is a throwaway
/// (the home screen without a save), which shows the stored set as it is. Starts hidden; keeps
/// its tab between openings. Parts found by name: `BallTab`, `PegTab`, `RelicTab`,
/// `ProgressLabel`, `ProgressBar`, `CardsScroll`, `CardsGrid`, `BackButton`, `Root/Page`,
/// `Root/ItemDetailPopover`.
class CollectionPanel : public eng::Widget {
public:
    enum class Category { BALL, PEG, RELIC };

    static constexpr double DRAG_SCROLL_THRESHOLD = 10.0;
    static constexpr double DRAG_SCROLL_DECELERATION = 1800.0;
    static constexpr double SCROLL_BAR_TOUCH_WIDTH = 18.0;
    static constexpr double BUTTON_PRESS_SCALE = 0.96;
    static constexpr double BUTTON_PRESS_DURATION = 0.08;
    static constexpr int GRID_COLUMNS = 3;

    CollectionPanel();

    /// `merge_run` false: the context's run is not a real one, and its items are not recorded.
    void bind(std::shared_ptr<GameContext> context, bool merge_run = true);
    /// Nothing without a context; else takes the discovered set and shows the current tab.
    void show_panel();
    void hide_panel();
    /// Shows a tab: counts, styles, the sorted cards, scrolled to the top.
    void show_category(Category category);

    /// After Back hid the panel.
    eng::Signal<> close_requested;

    /// Case-ignoring order in which runs of digits compare by their value ("Ball 2" < "ball 10").
    static bool natural_less(const std::string& a, const std::string& b);

    Category current_category() const { return _category; }
    const eng::Dictionary& discovered_ids() const { return _discovered; }
    std::vector<CollectionItemCard*> cards() const;
    eng::Button* tab(Category category) const;
    eng::Label* progress_label() const { return _progress_label; }
    eng::ProgressBar* progress_bar() const { return _progress_bar; }
    eng::ScrollView* cards_scroll() const { return _scroll; }
    eng::Grid* cards_grid() const { return _grid; }
    eng::Button* back_button() const { return _back; }
    ItemDetailPopover* popover() const { return _popover; }
    double drag_velocity() const { return _velocity; }
    bool is_drag_active() const { return _drag_active; }

    void input(const eng::InputEvent& event) override;
    void update(double delta) override;

private:
    void build();
    void end_drag();
    void on_detail_requested(const std::shared_ptr<Item>& item, const eng::Rect& rect);
    void consume_input();
    std::vector<std::shared_ptr<Item>> templates_of(Category category) const;

    std::shared_ptr<GameContext> _context;
    bool _merge_run = true;
    Category _category = Category::BALL;
    eng::Dictionary _discovered;
    eng::BoxStyle _selected_style;
    eng::BoxStyle _unselected_style;
    bool _drag_pressed = false;
    bool _drag_active = false;
    int _drag_index = -1;
    eng::Vector2 _drag_start;
    eng::Vector2 _drag_last;
    double _velocity = 0.0;
    eng::Rect _detail_anchor_rect;

    eng::Button* _tabs[3] = {nullptr, nullptr, nullptr};
    eng::Label* _progress_label = nullptr;
    eng::ProgressBar* _progress_bar = nullptr;
    eng::ScrollView* _scroll = nullptr;
    eng::Grid* _grid = nullptr;
    eng::Button* _back = nullptr;
    eng::Widget* _page = nullptr;
    ItemDetailPopover* _popover = nullptr;
};

}  // namespace game
