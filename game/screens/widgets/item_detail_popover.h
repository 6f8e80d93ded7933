#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/widget.h"
#include "game/items/item.h"

namespace eng {
class HBox;
class Label;
class Panel;
class RichText;
class VBox;
}  // namespace eng

namespace game {

class KeywordStrip;
class RunState;

/// The dark panel that explains one item: name by rarity, price and stats, tag chips, the full
/// description with badges and, below, a scrolling strip of keyword cards. It opens next to
/// the tapped widget inside the caller's bounds. Each caller owns one and decides when it opens
/// and closes (a press outside it and the anchor closes it). Its content is a snapshot taken by
/// `show_for`.
class ItemDetailPopover : public eng::Widget {
public:
    static constexpr double DEFAULT_POPOVER_WIDTH = 648.0;
    static constexpr double POPOVER_SCREEN_WIDTH_RATIO = 0.9;
    static constexpr double PANEL_HORIZONTAL_PADDING = 36.0;
    static constexpr double ANCHOR_GAP = 12.0;
    static constexpr double EDGE_MARGIN = 8.0;
    static constexpr int NAME_FONT_SIZE = 40;
    static constexpr int STATS_FONT_SIZE = 28;
    static constexpr int DESCRIPTION_FONT_SIZE = 32;
    static constexpr int TAG_LABEL_FONT_SIZE = 20;
    static constexpr int KEYWORD_TITLE_FONT_SIZE = 21;
    static constexpr int KEYWORD_TITLE_MIN_FONT_SIZE = 13;
    static constexpr int KEYWORD_DETAIL_FONT_SIZE = 19;
    static constexpr double KEYWORD_SCROLL_HEIGHT = 118.0;
    static constexpr double KEYWORD_CARD_WIDTH = 260.0;
    static constexpr double KEYWORD_CARD_HEIGHT = 104.0;
    static constexpr double KEYWORD_PANEL_GAP = 4.0;
    static constexpr double KEYWORD_TOUCH_SCROLL_SPEED = 1.0;
    static constexpr int LAYER = 200;

    /// A dark glass: the panel and the keyword cards let a fifth of what lies below through.
    static constexpr eng::Color BG_COLOR{0.09f, 0.14f, 0.27f, 0.8f};
    static constexpr eng::Color KEYWORD_CARD_BG_COLOR = BG_COLOR;
    static constexpr eng::Color KEYWORD_CARD_BORDER_COLOR{1.0f, 1.0f, 1.0f, 0.1f};
    static constexpr eng::Color SHADOW_COLOR{0.0f, 0.0f, 0.0f, 0.45f};
    static constexpr eng::Color NAME_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr eng::Color STATS_COLOR{1.0f, 0.86f, 0.5f, 1.0f};
    static constexpr eng::Color DESCRIPTION_COLOR{0.86f, 0.9f, 0.98f, 1.0f};

    struct ChipColors {
        eng::Color text;
        eng::Color background;
        eng::Color border;
    };
    /// The chip colours of a tag; values outside the enum get the neutral gold chip.
    static ChipColors chip_colors(Item::Tag tag);

    /// max(260, min(0.9 × screen width, 0.9 × bounds width, bounds width − 16)).
    static double popover_width(double screen_width, const eng::Rect& bounds);
    /// The popover's screen position: centred below the anchor, above it when it would pass the
    /// bounds' bottom, then kept 8 inside the bounds (left and top win when it cannot fit).
    static eng::Vector2 place(eng::Vector2 size, const eng::Rect& anchor, const eng::Rect& bounds);
    /// The largest size from 21 down to 13 at which `width_at(size)` fits `available`; 13 when
    /// nothing fits (the title is clipped then).
    static int fit_keyword_title_size(const std::function<double(int)>& width_at, double available);
    /// Rich text without its tags: every "[" up to the next "]" removed.
    static std::string strip_bbcode(const std::string& rich);

    ItemDetailPopover();
    ~ItemDetailPopover() override;

    std::shared_ptr<Item> item;
    RunState* run_state = nullptr;
    bool show_sell_refund = false;

    /// No item hides it; otherwise fills, shows, sizes and places it. `anchor` and `bounds` are
    /// screen rectangles; `run_state` may be null.
    void show_for(std::shared_ptr<Item> value, const eng::Rect& anchor, const eng::Rect& bounds,
                  RunState* run_state_ = nullptr, bool show_refund = false);
    void hide_popover();
    bool contains_global_point(eng::Vector2 point) const;

    double get_popover_width() const { return _width; }
    /// The parts, for the screens' tests and the screenshots.
    eng::RichText* name_label() const { return _name; }
    eng::RichText* stats_left_label() const { return _stats_left; }
    eng::RichText* stats_right_label() const { return _stats_right; }
    eng::RichText* description_label() const { return _description; }
    eng::HBox* tag_row() const { return _tag_row; }
    KeywordStrip* keyword_strip() const { return _strip; }
    eng::HBox* keyword_row() const { return _keyword_row; }
    int tag_chip_count() const;
    int keyword_card_count() const;

    void handle_pointer_input(const eng::InputEvent& event) override;
    void draw(eng::DrawList& list) override;

protected:
    void on_ready() override;

private:
    void _apply_width(double width);
    /// Fills the parts for `item` and sizes the popover to them.
    void _fill_and_size();
    void _fill();
    void _clear_row(eng::Widget* row);
    void _fit_title(eng::RichText* title);

    double _width = DEFAULT_POPOVER_WIDTH;
    eng::VBox* _stack = nullptr;
    eng::Panel* _panel = nullptr;
    eng::VBox* _column = nullptr;
    eng::RichText* _name = nullptr;
    eng::HBox* _stats_row = nullptr;
    eng::RichText* _stats_left = nullptr;
    eng::RichText* _stats_right = nullptr;
    eng::HBox* _tag_row = nullptr;
    eng::RichText* _description = nullptr;
    KeywordStrip* _strip = nullptr;
    eng::HBox* _keyword_row = nullptr;
};

}  // namespace game
