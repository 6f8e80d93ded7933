/*
 * Shows a target score with a breakdown, either as a full card or as a small tab, and slides
 * between the two forms. `_expanded` holds the form asked for and `_drawn_expanded` the one on
 * screen; they differ while the old form is leaving. `_slide` moves the current form from its slot
 * (0) to parked above it (1), and _form_rect() turns it into the rectangle that drawing, hit tests
 * and label layout share. Data may arrive before on_ready(): it is stored, and the child widgets
 * are filled once they exist.
 */
#include "game/board/hud/objectives_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/input_event.h"
#include "engine/core/translation.h"
#include "engine/core/variant.h"
#include "engine/render/draw_list.h"
#include "engine/scene/stage.h"
#include "engine/scene/tween.h"
#include "engine/ui/label.h"
#include "game/board/widgets/dashed_line.h"
#include "game/board/widgets/item_visual.h"
#include "game/core/score_value.h"

namespace game {

ObjectivesPanel::ObjectivesPanel() : eng::Widget("ObjectivesPanel") {
    set_pointer_filter(eng::PointerFilter::PASS);
    hide();
}

// Estimates the width as character count times a fixed ratio and picks the size that fits. The
// count is in bytes, and the lower bound of 1.0 keeps an empty text from dividing by zero; the
// clamp then limits the result.
int ObjectivesPanel::font_size_for(const std::string& text) {
    const double chars = static_cast<double>(text.size());
    const int size = static_cast<int>(SCORE_FIT_WIDTH / std::max(chars * SCORE_CHAR_RATIO, 1.0));
    return std::clamp(size, SCORE_MIN_FONT, SCORE_MAX_FONT);
}

int ObjectivesPanel::rows_that_fit(double viewport_height, double slot_top) {
    if (viewport_height <= 0.0) {
        return 0;
    }
    const double available = viewport_height - slot_top - BOTTOM_RESERVED;
    // Reserves the divider and both gaps around it up front, because a card with even one row
    // needs them. This sum has to match card_height(), or the chosen rows would overrun the space.
    const double space = available - CARD_MARGIN_TOP - SCORE_VALUE_HEIGHT - CARD_MARGIN_BOTTOM -
                         (CONTENT_SEPARATION + DIVIDER_HEIGHT + CONTENT_SEPARATION);
    if (available <= 0.0 || space <= 0.0) {
        return 0;
    }
    int rows = 0;
    double used = 0.0;
    while (rows < MAX_BREAKDOWN_ROWS) {
        // The first row has no separation above it, so three rows cost three heights and two
        // separations. A row that fits exactly still counts.
        const double cost = rows == 0 ? ROW_HEIGHT : ROW_HEIGHT + ROWS_SEPARATION;
        if (used + cost > space) {
            break;
        }
        used += cost;
        ++rows;
    }
    return rows;
}

double ObjectivesPanel::card_height(int rows) {
    double content = SCORE_VALUE_HEIGHT;
    // Without rows the divider and its gaps disappear too, leaving only the score between the
    // margins.
    if (rows > 0) {
        content += CONTENT_SEPARATION + DIVIDER_HEIGHT + CONTENT_SEPARATION + ROW_HEIGHT * rows +
                   ROWS_SEPARATION * (rows - 1);
    }
    return CARD_MARGIN_TOP + content + CARD_MARGIN_BOTTOM;
}

double ObjectivesPanel::_viewport_height() const {
    const eng::Stage* stage = get_stage();
    // Falls back to a height of 1280 while the panel is on no stage, so a breakdown set early
    // still gets a usable row count.
    return stage != nullptr ? stage->get_visible_size().y : 1280.0;
}

// Only the target reaches the label; the current score just takes part in the change test. Both
// pass through ScoreValue::finite() before they are compared and stored, and a call with
// practically unchanged values skips the layout and the redraw.
void ObjectivesPanel::update_score(double current_score, double target_score) {
    const double current = ScoreValue::finite(current_score);
    const double target = ScoreValue::finite(target_score);
    if (eng::is_equal_approx(current, _last_current) && eng::is_equal_approx(target, _last_target)) {
        return;
    }
    _last_current = current;
    _last_target = target;
    _target_text = ScoreValue::format_compact(target);
    _target_font = font_size_for(_target_text);
    ++_redraws;
    _layout_labels();
    request_redraw();
}

// Set the expanded slot before calling this, since its top edge decides how many rows fit. Rows
// past that number are left out from the end. The whole array is kept because on_ready() may have
// to fill the widgets later.
void ObjectivesPanel::update_breakdown(const eng::Array& rows) {
    const int fit = rows_that_fit(_viewport_height(), _expanded_slot.position.y);
    _shown_rows = std::min({static_cast<int>(rows.size()), MAX_BREAKDOWN_ROWS, fit});
    _rows = rows;
    _fill_rows();
    _layout_labels();
    request_redraw();
}

// Grows the pool up to the shown count and never shrinks it; spare rows are hidden and reused.
// Visibility here ignores whether the card or the tab is on screen, so _layout_labels() must
// follow, as it does in both callers.
void ObjectivesPanel::_fill_rows() {
    if (!is_ready()) {
        return;  // on_ready fills them
    }
    while (static_cast<int>(_row_pool.size()) < _shown_rows) {
        Row row;
        row.root = make_child<eng::Widget>("Row" + std::to_string(_row_pool.size()));
        row.root->set_pointer_filter(eng::PointerFilter::IGNORE);
        row.root->set_size({CARD_WIDTH - 32.0, ROW_HEIGHT});
        row.icon = row.root->make_child<ItemVisual>();
        row.icon->set_pointer_filter(eng::PointerFilter::IGNORE);
        row.icon->ball_padding = 2.0;
        row.icon->spin_velocity = eng::Vector2();
        row.icon->set_position({0.0, (ROW_HEIGHT - ROW_ICON_SIZE) * 0.5});
        row.icon->set_size({ROW_ICON_SIZE, ROW_ICON_SIZE});
        row.score = row.root->make_child<eng::Label>("Score");
        row.score->set_pointer_filter(eng::PointerFilter::IGNORE);
        row.score->set_font_size(ROW_FONT_SIZE);
        row.score->set_font_color(eng::Color(0.14, 0.11, 0.10, 1.0));
        row.score->set_outline_size(ROW_OUTLINE_SIZE);
        row.score->set_outline_color(eng::Color(1.0, 1.0, 1.0, 0.55));
        row.score->set_horizontal_alignment(eng::HorizontalAlignment::RIGHT);
        row.score->set_vertical_alignment(eng::VerticalAlignment::CENTER);
        const double label_x = ROW_ICON_SIZE + 14.0;
        row.score->set_position({label_x, 0.0});
        row.score->set_size({std::max(SCORE_ROW_VALUE_MIN_WIDTH, CARD_WIDTH - 32.0 - label_x), ROW_HEIGHT});
        _row_pool.push_back(row);
    }
    for (size_t i = 0; i < _row_pool.size(); ++i) {
        Row& row = _row_pool[i];
        const bool shown = static_cast<int>(i) < _shown_rows;
        row.root->set_visible(shown);
        if (!shown) {
            continue;
        }
        // The index stays in range because `_shown_rows` is never larger than the array it was
        // computed from.
        const eng::Variant entry = _rows[i];
        // An entry that isn't a dictionary becomes an empty record, which shows a default item and
        // a score of zero instead of stopping the fill.
        const eng::Dictionary record = entry.is_dictionary() ? entry.as_dictionary() : eng::Dictionary();
        const eng::Variant item = record.get("item");
        ItemRef found;
        if (_item_lookup && item.is_string()) {
            found = _item_lookup(item.as_string());
        }
        row.icon->set_item(found);
        const eng::Variant score = record.get("score");
        row.score->set_text(
            ScoreValue::format_signed_compact(score.is_null() ? 0.0 : ScoreValue::finite(score.as_float())));
    }
}

// The index runs over the pool, so it can return the icon of a row that is hidden at the moment;
// outside the pool the result is null.
ItemVisual* ObjectivesPanel::row_icon(int index) const {
    return index >= 0 && index < static_cast<int>(_row_pool.size()) ? _row_pool[index].icon : nullptr;
}

eng::Label* ObjectivesPanel::row_label(int index) const {
    return index >= 0 && index < static_cast<int>(_row_pool.size()) ? _row_pool[index].score : nullptr;
}

void ObjectivesPanel::set_expanded_slot_offsets(double left, double top, double right, double bottom) {
    // Turns edges into position and size: left 10, top 20, right 110, bottom 70 gives a 100 by 50
    // rectangle at (10, 20).
    _expanded_slot = eng::Rect(left, top, right - left, bottom - top);
    request_redraw();
}

void ObjectivesPanel::set_collapsed_slot_offsets(double left, double top, double right, double bottom) {
    _collapsed_slot = eng::Rect(left, top, right - left, bottom - top);
    request_redraw();
}

bool ObjectivesPanel::is_animating() const {
    // The handle stays set after an animation ends, so a null test alone would not do.
    return _animation != nullptr && _animation->is_valid();
}

// Child widgets don't follow draw(), so they are laid out again at each step to move together with
// the card.
void ObjectivesPanel::_set_slide(double value) {
    _slide = value;
    _layout_labels();
    request_redraw();
}

// Adopts the given form at once, with no leaving slide, and drops it in from above. Off the stage
// it appears at rest, and no collapse timer is started.
void ObjectivesPanel::play_intro_drop(bool start_expanded) {
    _expanded = start_expanded;
    _drawn_expanded = start_expanded;
    show();
    if (_animation != nullptr) {
        _animation->kill();
        _animation.reset();
    }
    ++_auto_collapse_token;
    if (!is_in_stage()) {
        _set_slide(0.0);
        return;
    }
    // Parks the form before the tween's first step, so it isn't seen at its resting place for a
    // moment.
    _set_slide(1.0);
    _animation = create_tween();
    const eng::ObjectId self = id();
    _animation
        ->tween_method(
            [self](double value) {
                if (auto* panel = eng::object_cast<ObjectivesPanel>(self)) {
                    panel->_set_slide(value);
                }
            },
            1.0, 0.0, DROP_IN_DURATION)
        .set_curve(eng::EaseCurve::BACK)
        .set_ease_direction(eng::EaseDirection::OUT);
    if (start_expanded) {
        // The timer tween isn't stored, so killing `_animation` doesn't stop it; the token does.
        // If it starts with token 5 and a tap raises the counter to 6, the late callback finds a
        // mismatch and does nothing. The delay runs from the start of the drop, not from its end.
        const int64_t token = _auto_collapse_token;
        auto timer = create_tween();
        timer->tween_wait(AUTO_COLLAPSE_DELAY);
        timer->tween_call([self, token] {
            auto* panel = eng::object_cast<ObjectivesPanel>(self);
            if (panel != nullptr && panel->_auto_collapse_token == token && panel->_expanded) {
                panel->set_expanded(false);
            }
        });
    }
}

void ObjectivesPanel::set_expanded(bool value) {
    // Raised before the equality test, so even asking for the form already chosen cancels a
    // pending automatic collapse.
    ++_auto_collapse_token;
    if (value == _expanded) {
        return;
    }
    _expanded = value;
    if (_animation != nullptr) {
        _animation->kill();
        _animation.reset();
    }
    // Nobody would see the slide, so the new form is put straight at rest.
    if (!is_in_stage() || !is_visible()) {
        _drawn_expanded = value;
        _set_slide(0.0);
        return;
    }
    // The leaving form slides up from wherever it is, then the entering one drops in from parked.
    const eng::ObjectId self = id();
    const auto slide = [self](double v) {
        if (auto* panel = eng::object_cast<ObjectivesPanel>(self)) {
            panel->_set_slide(v);
        }
    };
    _animation = create_tween();
    // Starts from the current slide value, so a toggle in mid-animation continues without a jump.
    // Toggling back while the old form is still leaving sends it all the way up and then drops the
    // same form in again.
    _animation->tween_method(slide, _slide, 1.0, SLIDE_OUT_DURATION)
        .set_curve(eng::EaseCurve::SINE)
        .set_ease_direction(eng::EaseDirection::IN);
    _animation->tween_call([self, value] {
        if (auto* panel = eng::object_cast<ObjectivesPanel>(self)) {
            // The forms are swapped while parked, where the change of shape is out of the way.
            panel->_drawn_expanded = value;
            panel->_set_slide(1.0);
        }
    });
    _animation->tween_method(slide, 1.0, 0.0, SLIDE_IN_DURATION)
        .set_curve(eng::EaseCurve::BACK)
        .set_ease_direction(eng::EaseDirection::OUT);
}

eng::Rect ObjectivesPanel::_form_rect(bool expanded) const {
    if (!expanded) {
        // At slide 1 the tab has moved up by its own height plus the pad, at 0.5 by half of that.
        // The BACK curve can push the slide slightly below 0, which puts the form a little under
        // its slot for a moment.
        const eng::Rect tab = _collapsed_slot;
        return eng::Rect(tab.position + eng::Vector2(0.0, -_slide * (tab.size.y + OFFSCREEN_PAD)), tab.size);
    }
    const double height = card_height(_shown_rows);
    const eng::Vector2 origin =
        _expanded_slot.position +
        eng::Vector2(0.0, -_slide * (std::max(height, _expanded_slot.size.y) + OFFSCREEN_PAD));
    return eng::Rect(origin, {CARD_WIDTH, height});
}

bool ObjectivesPanel::is_toggle_at(eng::Vector2 point) const {
    if (!is_visible()) {
        return false;
    }
    const eng::Rect form = _form_rect(_drawn_expanded);
    if (!_drawn_expanded) {
        return form.has_point(point);
    }
    // Only the top 56 px of the card toggle it, the same strip draw() paints as the header band;
    // the collapsed tab reacts over its whole area.
    return eng::Rect(form.position, {CARD_WIDTH, 56.0}).has_point(point);
}

bool ObjectivesPanel::has_point(eng::Vector2 local_point) const {
    // Limits hits to the form on screen, so touches elsewhere in the panel's own rectangle are not
    // claimed.
    return is_visible() && _form_rect(_drawn_expanded).has_point(local_point);
}

void ObjectivesPanel::handle_pointer_input(const eng::InputEvent& event) {
    if (event.is_pointer_press() && is_toggle_at(event.position)) {
        // Flips the requested form, not the drawn one, so a second tap during the slide reverses
        // the first.
        set_expanded(!_expanded);
    }
}

void ObjectivesPanel::on_ready() {
    auto make_label = [this](const char* name, int size, eng::Color color) {
        auto* label = make_child<eng::Label>(name);
        label->set_font_size(size);
        label->set_font_color(color);
        label->set_horizontal_alignment(eng::HorizontalAlignment::CENTER);
        label->set_vertical_alignment(eng::VerticalAlignment::CENTER);
        label->set_pointer_filter(eng::PointerFilter::IGNORE);
        return label;
    };
    _title_label = make_label("TitleLabel", TITLE_FONT_SIZE, eng::Color(1.0, 0.97, 0.9, 1.0));
    _score_label = make_label("ScoreValueLabel", _target_font, eng::Color(0.14, 0.11, 0.10, 1.0));
    _divider = make_child<DashedLine>("Divider");
    _divider->set_pointer_filter(eng::PointerFilter::IGNORE);
    eng::Translation::instance().locale_changed.connect(id(),
                                                        [this](const std::string&) { _layout_labels(); });
    // Fills before laying out: the rows must exist to be positioned, and the layout corrects the
    // visibility that filling sets.
    _fill_rows();
    _layout_labels();
}

void ObjectivesPanel::_layout_labels() {
    // The title, score and divider are all created in on_ready(), so this one test covers calls
    // that come before it.
    if (_title_label == nullptr) {
        return;
    }
    // Always the card's rectangle, because these children belong to the card alone and are hidden
    // while the tab is drawn.
    const eng::Vector2 origin = _form_rect(true).position;
    _title_label->set_visible(_drawn_expanded);
    _score_label->set_visible(_drawn_expanded);
    _title_label->set_text(eng::Translation::instance().tr(TITLE_KEY));
    _title_label->set_position(origin + eng::Vector2(0.0, 8.0));
    _title_label->set_size({CARD_WIDTH, 44.0});
    _score_label->set_text(_target_text);
    _score_label->set_font_size(_target_font);
    _score_label->set_position(origin + eng::Vector2(0.0, CARD_MARGIN_TOP));
    _score_label->set_size({CARD_WIDTH, SCORE_VALUE_HEIGHT});
    _divider->set_visible(_drawn_expanded && _shown_rows > 0);
    _divider->set_position(origin +
                           eng::Vector2(16.0, CARD_MARGIN_TOP + SCORE_VALUE_HEIGHT + CONTENT_SEPARATION));
    _divider->set_size({CARD_WIDTH - 32.0, DIVIDER_HEIGHT});
    // Adds up the same parts as card_height(), so a change to the card's vertical layout has to be
    // made in both, and in rows_that_fit().
    const double rows_top = origin.y + CARD_MARGIN_TOP + SCORE_VALUE_HEIGHT + CONTENT_SEPARATION +
                            DIVIDER_HEIGHT + CONTENT_SEPARATION;
    for (size_t i = 0; i < _row_pool.size(); ++i) {
        Row& row = _row_pool[i];
        row.root->set_visible(_drawn_expanded && static_cast<int>(i) < _shown_rows);
        row.root->set_position(
            {origin.x + 16.0, rows_top + static_cast<double>(i) * (ROW_HEIGHT + ROWS_SEPARATION)});
    }
}

void ObjectivesPanel::draw(eng::DrawList& list) {
    if (!_drawn_expanded) {
        const eng::Rect tab = _form_rect(false);
        list.draw_rect(tab, eng::Color(0.96, 0.90, 0.76, 0.95));
        list.draw_rect(eng::Rect(tab.position, {tab.size.x, 6.0}), eng::Color(0.85, 0.36, 0.24, 1.0));
        // A small chevron says the tab pulls down into the card.
        const eng::Vector2 c = tab.position + eng::Vector2(tab.size.x * 0.5, tab.size.y - 18.0);
        list.draw_line(c + eng::Vector2(-8.0, -5.0), c, eng::Color(0.45, 0.2, 0.14, 1.0), 3.0, true);
        list.draw_line(c + eng::Vector2(8.0, -5.0), c, eng::Color(0.45, 0.2, 0.14, 1.0), 3.0, true);
        return;
    }
    const eng::Rect card = _form_rect(true);
    const eng::Vector2 origin = card.position;
    // Only the background and header band are painted here; the title, score, divider and rows are
    // child widgets placed by _layout_labels().
    list.draw_rect(card, eng::Color(0.97, 0.93, 0.83, 0.96));
    list.draw_rect(eng::Rect(origin, {CARD_WIDTH, 56.0}), eng::Color(0.85, 0.36, 0.24, 1.0));
}

}  // namespace game
