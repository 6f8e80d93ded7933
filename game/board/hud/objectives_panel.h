#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/array.h"
#include "engine/ui/widget.h"
#include "game/items/item.h"

namespace eng {
class Label;
class Tween;
}  // namespace eng

namespace game {

/// The round's target card: expanded, the score needed to clear the round in large compact
/// digits and the round's score breakdown rows; collapsed, a small tab under the scoreboard.
/// Node "UI/ObjectivesPanel" of the play screen, refreshed at every HUD update; the reward
/// overlay may borrow it after a cleared round.
class DashedLine;
class ItemVisual;

/// Rows show the credited item's icon (an `ItemVisual`) and its signed compact score; the rows
/// carry item ids, turned into items by the lookup the play screen gives. Row widgets are pooled
/// and never freed. The toggle on each form swaps them with a slide.
class ObjectivesPanel : public eng::Widget {
public:
    static constexpr double CARD_WIDTH = 272.0;
    static constexpr double CARD_MARGIN_TOP = 80.0;
    static constexpr double CARD_MARGIN_BOTTOM = 28.0;
    static constexpr double SCORE_VALUE_HEIGHT = 78.0;
    static constexpr double CONTENT_SEPARATION = 8.0;
    static constexpr double DIVIDER_HEIGHT = 18.0;
    static constexpr double ROW_ICON_SIZE = 48.0;
    static constexpr double SCORE_ROW_VALUE_MIN_WIDTH = 132.0;
    static constexpr double ROW_HEIGHT = 52.0;
    static constexpr double ROWS_SEPARATION = 8.0;
    static constexpr int MAX_BREAKDOWN_ROWS = 20;
    static constexpr double BOTTOM_RESERVED = 200.0;
    static constexpr double SCORE_FIT_WIDTH = 206.0;
    static constexpr double SCORE_CHAR_RATIO = 0.6;
    static constexpr int SCORE_MIN_FONT = 24;
    static constexpr int SCORE_MAX_FONT = 64;
    static constexpr double DROP_IN_DURATION = 0.34;
    static constexpr double SLIDE_OUT_DURATION = 0.18;
    static constexpr double SLIDE_IN_DURATION = 0.26;
    static constexpr double OFFSCREEN_PAD = 8.0;
    static constexpr double AUTO_COLLAPSE_DELAY = 1.2;
    /// The card's title (a ui table key) and its size; the breakdown's scores' size and outline.
    static constexpr const char* TITLE_KEY = "过关分数";
    static constexpr int TITLE_FONT_SIZE = 28;
    static constexpr int ROW_FONT_SIZE = 28;
    static constexpr int ROW_OUTLINE_SIZE = 4;

    ObjectivesPanel();

    /// Redraws only when the pair differs from the last one shown; shows the target.
    void update_score(double current_score, double target_score);
    /// Rows {"item", "score"}; shows as many as fit, at most 20.
    void update_breakdown(const eng::Array& rows);
    void set_expanded_slot_offsets(double left, double top, double right, double bottom);
    void set_collapsed_slot_offsets(double left, double top, double right, double bottom);
    void play_intro_drop(bool start_expanded = true);
    /// Cancels a pending auto-collapse even when the value does not change.
    void set_expanded(bool value);
    /// Finds the item a breakdown row names by id; rows without one show no icon.
    void set_item_lookup(std::function<ItemRef(const std::string&)> lookup) {
        _item_lookup = std::move(lookup);
    }
    /// True when `point` (the panel's own space, which is the canvas) is on the current form's
    /// toggle: the whole collapsed tab, or the expanded card's banner.
    bool is_toggle_at(eng::Vector2 point) const;
    /// The form being drawn (during a swap, the leaving one until it is gone).
    bool is_expanded_form_shown() const { return _drawn_expanded; }
    bool is_animating() const;
    /// Row `index`'s icon and score label (null beyond the pool).
    ItemVisual* row_icon(int index) const;
    /// The dashed rule above the breakdown rows (null before the panel is ready).
    DashedLine* divider() const { return _divider; }
    eng::Label* row_label(int index) const;

    bool is_expanded() const { return _expanded; }
    const std::string& get_target_text() const { return _target_text; }
    int get_target_font_size() const { return _target_font; }
    int get_shown_rows() const { return _shown_rows; }
    int64_t redraw_count() const { return _redraws; }
    double get_card_height() const { return card_height(_shown_rows); }

    static int font_size_for(const std::string& text);
    static int rows_that_fit(double viewport_height, double slot_top);
    static double card_height(int rows);

    void draw(eng::DrawList& list) override;
    void handle_pointer_input(const eng::InputEvent& event) override;
    /// Only the form being drawn takes the pointer: the panel spans the screen so its slots can
    /// be placed anywhere, and a lent panel above the reward cards must not hide them from a tap.
    bool has_point(eng::Vector2 local_point) const override;

protected:
    void on_ready() override;

private:
    struct Row {
        eng::Widget* root = nullptr;
        ItemVisual* icon = nullptr;
        eng::Label* score = nullptr;
    };

    void _layout_labels();
    void _fill_rows();
    eng::Rect _form_rect(bool expanded) const;
    double _viewport_height() const;
    void _set_slide(double value);

    bool _expanded = true;
    bool _drawn_expanded = true;
    std::vector<Row> _row_pool;
    /// Between the target score and the breakdown rows; shown with the rows.
    DashedLine* _divider = nullptr;
    std::function<ItemRef(const std::string&)> _item_lookup;
    double _last_current = 0.0;
    double _last_target = -1.0;
    std::string _target_text;
    int _target_font = SCORE_MAX_FONT;
    int _shown_rows = 0;
    eng::Array _rows;
    int64_t _redraws = 0;
    int64_t _auto_collapse_token = 0;
    eng::Rect _expanded_slot{12.0, 190.0, CARD_WIDTH, 400.0};
    eng::Rect _collapsed_slot{12.0, 150.0, 34.0, 120.0};
    double _slide = 0.0;
    std::shared_ptr<eng::Tween> _animation;
    eng::Label* _title_label = nullptr;
    eng::Label* _score_label = nullptr;
};

}  // namespace game
