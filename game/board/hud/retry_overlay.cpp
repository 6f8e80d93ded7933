/*
 * Covers the screen with a dimmed backdrop and a card of four labels, and turns a press on its
 * button into one of two signals. show_failure stores the texts, the retry choice and the enabled
 * flag, then shows the card; press_button uses up the flag and ends in _emit_choice. The card
 * exists from construction but its labels only from on_ready, so the stored strings carry a
 * failure shown earlier over to them. The overlay tests presses against the button's rectangle
 * itself, since the card and its labels ignore the pointer.
 */
#include "game/board/hud/retry_overlay.h"

#include "engine/core/input_event.h"
#include "engine/core/translation.h"
#include "engine/render/draw_list.h"
#include "engine/ui/label.h"
#include "game/core/score_value.h"
#include "game/fx/screen/overlay_popup_motion.h"

namespace game {

namespace {

const eng::Rect PANEL_RECT(110.0, 430.0, 500.0, 360.0);
// In the panel's own space.
const eng::Rect BUTTON_RECT(100.0, 230.0, 300.0, 90.0);

eng::Label* make_label(eng::Widget& parent, const char* name, int size, double y, eng::Color color) {
    auto* label = parent.make_child<eng::Label>(name);
    label->set_font_size(size);
    label->set_font_color(color);
    label->set_horizontal_alignment(eng::HorizontalAlignment::CENTER);
    label->set_pointer_filter(eng::PointerFilter::IGNORE);
    label->set_position({0.0, y});
    // The label spans the whole card, so centred text sits on the card's middle; its height
    // follows the font, 44 giving 66.
    label->set_size({PANEL_RECT.size.x, size * 1.5});
    return label;
}

// The card of the failure pop-up; drawn by itself so that the pop-up motion moves and fades the
// card, its texts and its button together while the dimmed backdrop stays put.
class RetryPanel : public eng::Widget {
public:
    explicit RetryPanel(const RetryOverlay& owner) : eng::Widget("Panel"), _owner(owner) {}
    void draw(eng::DrawList& list) override {
        const eng::Rect card(eng::Vector2(), PANEL_RECT.size);
        list.draw_rect(card, eng::Color(0.13, 0.15, 0.22, 0.97));
        list.draw_rect(card, eng::Color(0.85, 0.36, 0.28, 1.0), false, 4.0);
        // The flag is read at draw time, so whoever changes it must also request a redraw of the
        // panel to change the button's colour.
        list.draw_rect(BUTTON_RECT, _owner.is_button_enabled() ? eng::Color(0.91, 0.55, 0.22, 1.0)
                                                               : eng::Color(0.4, 0.4, 0.42, 1.0));
    }

private:
    const RetryOverlay& _owner;
};

}  // namespace

RetryOverlay::RetryOverlay() : eng::Widget("RetryOverlay") {
    hide();
    // The panel only stores the reference here and first reads it when drawn, so passing an
    // overlay still under construction is fine.
    _panel = make_child<RetryPanel>(*this);
    _panel->set_position(PANEL_RECT.position);
    _panel->set_size(PANEL_RECT.size);
    _panel->set_pointer_filter(eng::PointerFilter::IGNORE);
}

void RetryOverlay::on_ready() {
    const eng::Color light(0.98, 0.95, 0.9, 1.0);
    _title = make_label(*_panel, "TitleLabel", 44, 30.0, light);
    auto* score_label = make_label(*_panel, "ScoreLabel", 24, 110.0, eng::Color(0.75, 0.77, 0.84, 1.0));
    // The button's text is set only by show_failure; the two fixed texts follow the language.
    const auto retranslate = [title = _title, score_label] {
        const auto& tr = eng::Translation::instance();
        title->set_text(tr.tr("本回合失败"));
        score_label->set_text(tr.tr("当前得分"));
    };
    // The signal reports only later changes of language, so the first texts are set by hand.
    retranslate();
    eng::Translation::instance().locale_changed.connect(id(),
                                                        [retranslate](const std::string&) { retranslate(); });
    _value = make_label(*_panel, "ScoreValueLabel", 40, 150.0, light);
    _value->set_text(_value_text);
    // The text starts at 250 and is 51 high, so its middle, 275.5, meets that of the button, which
    // runs from 230 to 320.
    _button = make_label(*_panel, "RetryButton", 34, BUTTON_RECT.position.y + 20.0, light);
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
    // Both labels are made in on_ready, so testing one covers both; before that, the stored
    // strings wait for on_ready to copy them.
    if (_value != nullptr) {
        _value->set_text(_value_text);
        _button->set_text(_button_text);
    }
    // An earlier exit left the card below the screen; the enter motion starts from its rest.
    _panel->set_position(PANEL_RECT.position);
    _panel->set_tint(eng::Color(1.0, 1.0, 1.0, 1.0));
    show();
    _panel->request_redraw();
    request_redraw();
    if (is_in_stage()) {
        start_task(OverlayPopupMotion::play_enter(_panel));
    }
}

void RetryOverlay::press_button() {
    if (!_button_enabled) {
        return;
    }
    // Cleared before the exit motion starts, so a second press while the card is leaving returns
    // early and cannot emit twice.
    _button_enabled = false;
    _panel->request_redraw();
    if (!is_in_stage()) {
        _emit_choice(_retry_available);
        return;
    }
    // The choice is passed by value, so the signal sent after the motion matches the state at the
    // moment of the press.
    start_task(_exit_then_emit(_retry_available));
}

eng::Task RetryOverlay::_exit_then_emit(bool retry) {
    co_await OverlayPopupMotion::play_exit(_panel);
    _emit_choice(retry);
}

void RetryOverlay::_emit_choice(bool retry) {
    if (retry) {
        retry_requested.emit();
    } else {
        restart_requested.emit();
    }
}

void RetryOverlay::handle_pointer_input(const eng::InputEvent& event) {
    if (!event.is_pointer_press()) {
        return;
    }
    // BUTTON_RECT is relative to the card, so the card's current position is added: at rest the
    // button covers x 210 to 510 and y 660 to 750.
    const eng::Rect button(_panel->get_position() + BUTTON_RECT.position, BUTTON_RECT.size);
    if (button.has_point(event.position)) {
        press_button();
    }
}

void RetryOverlay::draw(eng::DrawList& list) {
    list.draw_rect(eng::Rect(eng::Vector2(), get_size()), eng::Color(0.02, 0.03, 0.06, 0.62));
}

}  // namespace game
