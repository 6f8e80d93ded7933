#include "game/board/hud/objectives_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/translation.h"
#include "engine/core/variant.h"
#include "engine/render/draw_list.h"
#include "engine/scene/stage.h"
#include "engine/time/tween.h"
#include "engine/ui/label.h"
#include "game/actions/score/score_value.h"

namespace game {

ObjectivesPanel::ObjectivesPanel() : eng::Widget("ObjectivesPanel") {
    set_pointer_filter(eng::PointerFilter::PASS);
    hide();
}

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
    const double space = available - CARD_MARGIN_TOP - SCORE_VALUE_HEIGHT - CARD_MARGIN_BOTTOM -
                         (CONTENT_SEPARATION + DIVIDER_HEIGHT + CONTENT_SEPARATION);
    if (available <= 0.0 || space <= 0.0) {
        return 0;
    }
    int rows = 0;
    double used = 0.0;
    while (rows < MAX_BREAKDOWN_ROWS) {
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
    if (rows > 0) {
        content += CONTENT_SEPARATION + DIVIDER_HEIGHT + CONTENT_SEPARATION + ROW_HEIGHT * rows +
                   ROWS_SEPARATION * (rows - 1);
    }
    return CARD_MARGIN_TOP + content + CARD_MARGIN_BOTTOM;
}

double ObjectivesPanel::_viewport_height() const {
    const eng::Stage* stage = get_stage();
    return stage != nullptr ? stage->get_visible_size().y : 1280.0;
}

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
    queue_redraw();
}

void ObjectivesPanel::update_breakdown(const eng::Array& rows) {
    const int fit = rows_that_fit(_viewport_height(), _expanded_slot.position.y);
    _shown_rows = std::min({static_cast<int>(rows.size()), MAX_BREAKDOWN_ROWS, fit});
    _rows = rows;
    _layout_labels();
    queue_redraw();
}

void ObjectivesPanel::set_expanded_slot_offsets(double left, double top, double right, double bottom) {
    _expanded_slot = eng::Rect2(left, top, right - left, bottom - top);
    queue_redraw();
}

void ObjectivesPanel::set_collapsed_slot_offsets(double left, double top, double right, double bottom) {
    _collapsed_slot = eng::Rect2(left, top, right - left, bottom - top);
    queue_redraw();
}

void ObjectivesPanel::play_intro_drop(bool start_expanded) {
    _expanded = start_expanded;
    show();
    if (_animation != nullptr) {
        _animation->kill();
        _animation.reset();
    }
    ++_auto_collapse_token;
    _slide = 1.0;
    _layout_labels();
    if (!is_inside_tree()) {
        _slide = 0.0;
        _layout_labels();
        return;
    }
    _animation = create_tween();
    const eng::ObjectId self = id();
    _animation
        ->tween_method(
            [self](double value) {
                if (auto* panel = eng::object_cast<ObjectivesPanel>(self)) {
                    panel->_slide = value;
                    panel->_layout_labels();
                    panel->queue_redraw();
                }
            },
            1.0, 0.0, DROP_IN_DURATION)
        .set_trans(eng::TransitionType::BACK)
        .set_ease(eng::EaseType::OUT);
    if (start_expanded) {
        const int64_t token = _auto_collapse_token;
        auto timer = create_tween();
        timer->tween_interval(AUTO_COLLAPSE_DELAY);
        timer->tween_callback([self, token] {
            auto* panel = eng::object_cast<ObjectivesPanel>(self);
            if (panel != nullptr && panel->_auto_collapse_token == token && panel->_expanded) {
                panel->set_expanded(false);
            }
        });
    }
}

void ObjectivesPanel::set_expanded(bool value) {
    ++_auto_collapse_token;
    if (value == _expanded) {
        return;
    }
    _expanded = value;
    if (_animation != nullptr) {
        _animation->kill();
        _animation.reset();
    }
    _slide = 0.0;
    _layout_labels();
    queue_redraw();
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
    _title_label = make_label("TitleLabel", 28, eng::Color(1.0, 0.97, 0.9, 1.0));
    _score_label = make_label("ScoreValueLabel", _target_font, eng::Color(0.14, 0.11, 0.10, 1.0));
    _layout_labels();
}

void ObjectivesPanel::_layout_labels() {
    if (_title_label == nullptr) {
        return;
    }
    const double height = card_height(_shown_rows);
    const eng::Vector2 origin = _expanded_slot.position + eng::Vector2(0.0, -_slide * (height + 8.0));
    _title_label->set_visible(_expanded);
    _score_label->set_visible(_expanded);
    _title_label->set_text(eng::Translation::instance().tr("过关分数"));
    _title_label->set_position(origin + eng::Vector2(0.0, 8.0));
    _title_label->set_size({CARD_WIDTH, 44.0});
    _score_label->set_text(_target_text);
    _score_label->set_font_size(_target_font);
    _score_label->set_position(origin + eng::Vector2(0.0, CARD_MARGIN_TOP));
    _score_label->set_size({CARD_WIDTH, SCORE_VALUE_HEIGHT});
}

void ObjectivesPanel::draw(eng::DrawList& list) {
    if (!_expanded) {
        const eng::Rect2 tab = _collapsed_slot;
        list.draw_rect(eng::Rect2(tab.position + eng::Vector2(0.0, -_slide * (tab.size.y + 8.0)), tab.size),
                       eng::Color(0.96, 0.90, 0.76, 0.95));
        return;
    }
    const double height = card_height(_shown_rows);
    const eng::Vector2 origin = _expanded_slot.position + eng::Vector2(0.0, -_slide * (height + 8.0));
    list.draw_rect(eng::Rect2(origin, {CARD_WIDTH, height}), eng::Color(0.97, 0.93, 0.83, 0.96));
    list.draw_rect(eng::Rect2(origin, {CARD_WIDTH, 56.0}), eng::Color(0.85, 0.36, 0.24, 1.0));
    if (_shown_rows > 0) {
        const double divider_y =
            origin.y + CARD_MARGIN_TOP + SCORE_VALUE_HEIGHT + CONTENT_SEPARATION + DIVIDER_HEIGHT * 0.5;
        list.draw_dashed_line({origin.x + 16.0, divider_y}, {origin.x + CARD_WIDTH - 16.0, divider_y},
                              eng::Color(0.094, 0.122, 0.184, 0.45), 3.0, 12.0);
        for (int i = 0; i < _shown_rows; ++i) {
            const double y =
                divider_y + DIVIDER_HEIGHT * 0.5 + CONTENT_SEPARATION + i * (ROW_HEIGHT + ROWS_SEPARATION);
            list.draw_rect(eng::Rect2(origin.x + 16.0, y + 2.0, 48.0, 48.0),
                           eng::Color(0.55, 0.62, 0.78, 1.0));
        }
    }
}

}  // namespace game
