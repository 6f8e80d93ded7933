#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object_id.h"
#include "engine/core/signal.h"
#include "engine/ui/widget.h"

namespace eng {
class Button;
class Grid;
class HBox;
class Label;
class Margins;
class Panel;
class ScrollView;
class Tween;
class VBox;
}  // namespace eng

namespace game {

class Item;
class RefreshIcon;
class ShopOfferButton;

/// The scrolling list of shop offer cards. In its embedded form (the edit screen's shop tab) it
/// is the list alone; in its standalone form (the standalone shop) it also has its background,
/// the title, a header with the cash and the refresh control, and the Bag and Next actions.
/// It reads no run: its owner fills it through `refresh_offers` and `refresh_actions` and
/// listens to its signals. It scrolls the list by dragging from 10 px on and suppresses
/// purchases while it does, so a scroll that ends on a buy button never buys.
/// Owned by the screen that shows it.
class ShopPanel : public eng::Widget {
public:
    static constexpr double BLEED = 24.0;
    static constexpr double DESIGN_WIDTH = 672.0;
    static constexpr double DRAG_SCROLL_THRESHOLD = 10.0;
    static constexpr double SCROLL_BAR_TOUCH_WIDTH = 18.0;
    static constexpr int INITIAL_CARD_COUNT = 6;
    static constexpr int GRID_COLUMNS = 2;
    static constexpr double REFRESH_PRESS_SCALE = 0.93;
    static constexpr double REFRESH_PRESS_DURATION = 0.07;
    static constexpr double REFRESH_RELEASE_DURATION = 0.2;
    static constexpr double REFRESH_SPIN_DURATION = 0.45;
    static constexpr double POP_SCALE = 0.97;
    static constexpr float POP_ALPHA = 0.4f;
    static constexpr double POP_DURATION = 0.28;
    static constexpr float COST_DIM_ALPHA = 0.55f;

    /// `embedded` is the layout's choice and fixed for the panel's life.
    explicit ShopPanel(bool embedded = false);
    ~ShopPanel() override;

    bool is_embedded() const { return _embedded; }
    bool is_read_only() const { return _read_only; }
    /// Buying off for every card (the shop tab seen over the board).
    void set_read_only(bool value);

    /// Shows `items` as cards: sold ones as "Sold", free ones as "Free", others at their cost,
    /// unaffordable below `wallet_cash`. Missing sold flags or costs count as unsold and free.
    /// Cards are made as needed; with `reset_scroll` the list goes back to its top.
    void refresh_offers(const std::vector<std::shared_ptr<Item>>& items, const std::vector<bool>& sold_items,
                        double wallet_cash, const std::vector<double>& costs, bool reset_scroll = false);
    /// The refresh price, whether it can be paid, and whether the next round may start.
    void refresh_actions(bool can_start_next_round, double refresh_cost, bool can_refresh);
    /// The offers grid dips to 97 % and 40 % opacity and returns over 0.28 s.
    void play_refresh_pop();
    /// A line shown in the list's place while it has no offers, saying why (already translated);
    /// empty shows nothing there.
    void set_empty_note(const std::string& text);

    // ---- parts, for the owner's layout and for tests --------------------------------------
    int get_card_count() const { return static_cast<int>(_cards.size()); }
    /// Null out of range.
    ShopOfferButton* get_card(int index) const;
    eng::ScrollView* scroll_view() const { return _scroll; }
    eng::Grid* offers_grid() const { return _grid; }
    eng::Label* money_label() const { return _money; }
    eng::Label* refresh_cost_label() const { return _refresh_cost; }
    eng::Button* refresh_button() const { return _refresh_button; }
    RefreshIcon* refresh_icon() const { return _refresh_icon; }
    /// The bag and next buttons; the shop screen listens to their `pressed`.
    eng::Button* bag_button() const { return _bag; }
    eng::Button* next_button() const { return _next; }
    eng::Widget* card_root() const { return _card_root; }
    eng::Label* empty_note() const { return _empty_note; }
    bool is_drag_scroll_pressed() const { return _drag_pressed; }
    bool is_drag_scroll_active() const { return _drag_active; }

    /// Who hears the cards: `picked` with the offer's index (a card's buy button),
    /// `detail_requested` with the index, its item and the card's screen rectangle (a tap on a
    /// card). Either may be empty; both are bound to `receiver`.
    struct OfferListener {
        eng::ObjectId receiver;
        std::function<void(int64_t)> picked;
        std::function<void(int, std::shared_ptr<Item>, eng::Rect)> detail_requested;
    };
    /// Connects every card's `picked` and `detail_requested` straight to `listener`, the cards
    /// that more offers make later too. One listener per panel, set once.
    void listen_to_offers(OfferListener listener);
    eng::Signal<> refresh_pressed;

    /// Drag scrolling of the list, seen before the cards.
    void input(const eng::InputEvent& event) override;

protected:
    void on_ready() override;
    void on_exit_tree() override;

private:
    ShopOfferButton* _add_card();
    void _refresh_texts();
    void _layout_standalone();
    void _set_cards_suppressed(bool suppressed);
    void _spin_icon();
    void _scale_refresh_card(double to, double duration, bool back_curve);
    void _refresh_empty_note();

    bool _embedded = false;
    bool _read_only = false;
    void _connect_card(ShopOfferButton& card);

    std::vector<ShopOfferButton*> _cards;
    OfferListener _offer_listener;

    eng::Widget* _card_root = nullptr;
    eng::Panel* _background = nullptr;
    eng::Margins* _margins = nullptr;
    eng::VBox* _column = nullptr;
    eng::Label* _title = nullptr;
    eng::HBox* _header_row = nullptr;
    eng::Label* _cash_title = nullptr;
    eng::Label* _money = nullptr;
    eng::Panel* _refresh_card = nullptr;
    eng::Button* _refresh_button = nullptr;
    RefreshIcon* _refresh_icon = nullptr;
    eng::Label* _refresh_title = nullptr;
    eng::Label* _refresh_cost = nullptr;
    eng::ScrollView* _scroll = nullptr;
    eng::Grid* _grid = nullptr;
    eng::HBox* _actions_row = nullptr;
    eng::Button* _bag = nullptr;
    eng::Button* _next = nullptr;
    eng::Label* _empty_note = nullptr;
    int _shown_offers = 0;

    bool _drag_pressed = false;
    bool _drag_active = false;
    int _drag_pointer = -2;
    eng::Vector2 _drag_start;
    eng::Vector2 _drag_last;

    std::shared_ptr<eng::Tween> _pop_tween;
    std::shared_ptr<eng::Tween> _spin_tween;
    std::shared_ptr<eng::Tween> _press_tween;
};

}  // namespace game
