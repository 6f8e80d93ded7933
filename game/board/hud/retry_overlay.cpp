#include "game/board/hud/retry_overlay.h"

#include "engine/core/translation.h"
#include "engine/platform/input_event.h"
#include "engine/render/draw_list.h"
#include "engine/ui/label.h"
#include "game/actions/score/score_value.h"

namespace game {

namespace {

eng::Label* make_label(eng::Widget& parent, const char* name, int size, eng::Vector2 position, double width) {
    auto* label = parent.make_child<eng::Label>(name);
    label->set_font_size(size);
    label->set_horizontal_alignment(eng::HorizontalAlignment::CENTER);
    label->set_pointer_filter(eng::PointerFilter::IGNORE);
    label->set_position(position);
    label->set_size({width, size * 1.5});
    return label;
}

const eng::Rect2 PANEL_RECT(110.0, 430.0, 500.0, 360.0);
const eng::Rect2 BUTTON_RECT(210.0, 660.0, 300.0, 90.0);

}  // namespace

RetryOverlay::RetryOverlay() : eng::Widget("RetryOverlay") {
    hide();
}

void RetryOverlay::on_ready() {
    const auto& tr = eng::Translation::instance();
    _title = make_label(*this, "TitleLabel", 44, {PANEL_RECT.position.x, 460.0}, PANEL_RECT.size.x);
    _title->set_text(tr.tr("本回合失败"));
    auto* score_label =
        make_label(*this, "ScoreLabel", 24, {PANEL_RECT.position.x, 540.0}, PANEL_RECT.size.x);
    score_label->set_text(tr.tr("当前得分"));
    _value = make_label(*this, "ScoreValueLabel", 40, {PANEL_RECT.position.x, 580.0}, PANEL_RECT.size.x);
    _value->set_text(_value_text);
    _button = make_label(*this, "RetryButton", 34, {BUTTON_RECT.position.x, BUTTON_RECT.position.y + 20.0},
                         BUTTON_RECT.size.x);
    _button->set_text(_button_text);
}

std::string RetryOverlay::value_text(double score, double target_score) {
    return ScoreValue::format_compact(ScoreValue::finite(score)) + " / " +
           ScoreValue::format_compact(ScoreValue::finite(target_score));
}

void RetryOverlay::show_failure(double score, double target_score, bool can_retry) {
    _retry_available = can_retry;
    _value_text = value_text(score, target_score);
    _button_text = eng::Translation::instance().tr(can_retry ? "免费重试" : "重新开始");
    _button_enabled = true;
    if (_value != nullptr) {
        _value->set_text(_value_text);
        _button->set_text(_button_text);
    }
    show();
    queue_redraw();
}

void RetryOverlay::press_button() {
    if (!_button_enabled) {
        return;
    }
    _button_enabled = false;
    queue_redraw();
    if (_retry_available) {
        retry_requested.emit();
    } else {
        restart_requested.emit();
    }
}

void RetryOverlay::gui_input(const eng::InputEvent& event) {
    if (event.is_pointer_press() && BUTTON_RECT.has_point(event.position)) {
        press_button();
    }
}

void RetryOverlay::draw(eng::DrawList& list) {
    list.draw_rect(eng::Rect2(0.0, 0.0, 720.0, 1280.0), eng::Color(0.02, 0.03, 0.06, 0.62));
    list.draw_rect(PANEL_RECT, eng::Color(0.13, 0.15, 0.22, 0.97));
    list.draw_rect(PANEL_RECT, eng::Color(0.85, 0.36, 0.28, 1.0), false, 4.0);
    list.draw_rect(BUTTON_RECT,
                   _button_enabled ? eng::Color(0.91, 0.55, 0.22, 1.0) : eng::Color(0.4, 0.4, 0.42, 1.0));
}

}  // namespace game
