/*
 * Takes one card through being dealt, flipped to reveal its item, and then picked by a short press
 * or inspected by a long one. Call prepare_for_deal first, then deal_in to fly the body into place
 * and spin_to to swap the item in while the card is narrowest. Timed steps are queued by _after
 * and _animate and advance in update. The pose lives in the _body_ fields, which _push_body copies
 * to the card face. A deal counter and a press counter let queued callbacks notice that they are
 * out of date.
 */
#include "game/screens/widgets/roll_slot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/core/deferred_calls.h"
#include "engine/core/input_event.h"
#include "engine/core/object_id.h"
#include "engine/core/translation.h"
#include "engine/render/draw_list.h"
#include "engine/render/utf8.h"
#include "engine/time/easing.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/theme.h"
#include "game/board/widgets/item_visual.h"
#include "game/itemtext/item_description.h"
#include "game/itemtext/item_text.h"
#include "game/screens/widgets/roll_slot_card_face.h"

namespace game {

namespace {

constexpr double DEAL_START_SCALE = 0.28;
constexpr double PREPARED_SCALE = 0.3;
constexpr double FLIP_NARROW_SCALE = 0.05;
// At 0.6 the card is fully opaque for the last 40 percent of the deal.
constexpr double DEAL_FADE_SHARE = 0.6;
// A wait counts as ended once less than this is left, so summed frame deltas do not miss it.
constexpr double TIME_EPSILON = 1e-9;

double eased(eng::EaseCurve trans, eng::EaseDirection ease, double t) {
    return eng::Easing::apply(trans, ease, t);
}

// Not clamped: an easing value above 1 carries the result past `to`, which the deal's growth
// relies on for its overshoot.
double lerp(double from, double to, double t) {
    return from + (to - from) * t;
}

}  // namespace

eng::Color RollSlot::rarity_color(Item::Rarity rarity) {
    switch (rarity) {
        case Item::Rarity::RARE:
            return RARITY_RARE_COLOR;
        case Item::Rarity::EPIC:
            return RARITY_EPIC_COLOR;
        case Item::Rarity::MYTHIC:
            return RARITY_MYTHIC_COLOR;
        default:
            return RARITY_COMMON_COLOR;
    }
}

RollSlot::RollSlot() {
    _description_font_size = ItemText::DESCRIPTION_FONT_SIZE;
    _body = make_child<RollSlotCardFace>();
    _icon = _body->make_child<ItemVisual>();
    _icon->set_name("Icon");
    _icon->hide();
    _title = _body->make_child<eng::Label>();
    _title->set_name("Title");
    _title->set_pointer_filter(eng::PointerFilter::IGNORE);
    _title->hide();
    _description = _body->make_child<eng::RichText>();
    _description->set_name("Description");
    _description->set_pointer_filter(eng::PointerFilter::IGNORE);
    _description->set_default_color(RARITY_COMMON_COLOR);
    // The text keeps to the card below the title: a long one shrinks, not below the floor.
    _description->set_min_font_size(DESCRIPTION_MIN_FONT_SIZE);
    _description->set_shrink_to_fit(true);
    _description->hide();
    _apply_text_sizes();
}

RollSlot::~RollSlot() = default;

void RollSlot::set_text_sizes(int name_font_size, int description_font_size, int name_min_font_size) {
    _name_font_size = name_font_size;
    _description_font_size = description_font_size;
    _name_min_font_size = name_min_font_size;
    _apply_text_sizes();
}

void RollSlot::_apply_text_sizes() {
    _title->set_font_size(_name_font_size);
    // Fitting starts again from the full size, so a title that was shrunk earlier can grow back
    // when its text or column changes.
    _fitted_title_size = _name_font_size;
    ItemText::apply_rich_text_locale_wrap(*_description);
    ItemText::apply_rich_text_font_sizes(*_description, _description_font_size);
    _fit_title_now_and_at_frame_end();
}

void RollSlot::on_ready() {
    eng::Translation::instance().locale_changed.connect(id(), [this](const std::string&) {
        // A revealed card shows its texts in the new language; a face-down one has none yet.
        if (_face_up)
            _apply_item();
        else
            _fit_title();
    });
    _sync_layout();
    _fit_title_now_and_at_frame_end();
}

void RollSlot::_fit_title_now_and_at_frame_end() {
    _fit_title();
    // Again once the column has its final width; the card may be gone by then.
    const eng::ObjectId self = id();
    eng::DeferredCalls::push([self] {
        if (auto* slot = dynamic_cast<RollSlot*>(eng::object_from_id(self)))
            slot->_fit_title();
    });
}

void RollSlot::_fit_title() {
    if (!is_ready() || _title_text.empty())
        return;
    if (!eng::Translation::instance().get_locale().starts_with("en")) {
        // Chinese titles wrap at word boundaries instead of shrinking.
        _title->set_autowrap_mode(eng::WrapMode::WORD);
        _title->set_clip_text(false);
        _fitted_title_size = _name_font_size;
        _title->set_font_size(_fitted_title_size);
        return;
    }
    _title->set_autowrap_mode(eng::WrapMode::NONE);
    _title->set_clip_text(true);
    // The column width is zero until _sync_layout has run with a real size. The label's own width
    // stands in until then, and without either the current font size stays.
    double available = _column_width;
    if (available <= 0.0)
        available = _title->get_size().x;
    if (available <= 0.0)
        return;
    const std::u32string text = eng::Utf8::decode(_title_text);
    eng::TextMetrics& metrics = _title->get_theme().text_metrics();
    auto width_at = [&](int size) {
        double width = 0.0;
        for (char32_t c : text)
            width += metrics.advance(size, false, c);
        return width;
    };
    int size = _name_font_size;
    // The largest size that fits wins. With 200 available and widths of 212 at size 24, 203 at 23
    // and 195 at 22, the result is 22. At the minimum the loop stops even if the text is too wide,
    // and clipping cuts the rest.
    while (size > _name_min_font_size && width_at(size) > available)
        --size;
    _fitted_title_size = size;
    _title->set_font_size(size);
}

void RollSlot::set_selected(bool value) {
    // Setting the same value again emits no signal, so listeners hear real changes only.
    if (value == _selected)
        return;
    _selected = value;
    _refresh_selection_marks();
    selection_changed.emit(index, value);
}

void RollSlot::_refresh_selection_marks() {
    _push_body();
}

void RollSlot::_show_face_down() {
    _face_up = false;
    // Dropping the item also returns the rim to the common colour in _push_body, so a face-down
    // card does not give its rarity away.
    _item.reset();
    _title_text.clear();
    _description_text.clear();
    _icon->set_item(nullptr);
    _icon->hide();
    _title->set_text("");
    _title->hide();
    _description->set_text("");
    _description->hide();
    _push_body();
}

void RollSlot::prepare_for_deal() {
    _dealt = false;
    // Written directly and not through set_selected, so a reset emits no selection_changed.
    _selected = false;
    _press_active = false;
    _long_press_fired = false;
    ++_press_sequence;
    // Clearing the lists below is not enough: when this runs from a callback inside update, other
    // callbacks of that frame are already in local vectors and will still be called. The raised
    // counter makes them return early.
    ++_deal_sequence;
    _waits.clear();
    _animations.clear();
    _show_face_down();
    _enabled = false;
    _body_offset = {};
    _body_opacity = 0.0;
    _body_scale = {PREPARED_SCALE, PREPARED_SCALE};
    _body_tilt = 0.0;
    _push_body();
}

void RollSlot::deal_in(eng::Vector2 from_global_center, double delay) {
    // The counter is read here but raised in prepare_for_deal, so a start still waiting for its
    // delay is dropped once the slot is prepared again.
    const uint64_t deal = _deal_sequence;
    auto start = [this, from_global_center, deal] {
        if (deal != _deal_sequence)
            return;
        _sync_layout();
        deal_started.emit();
        const eng::Rect global = get_global_rect();
        // The offset is measured from the slot's own centre. Dealing from (500, 100) to a slot
        // centred at (300, 400) starts at (200, -300), and when `move` is 0.5 the body is at (100,
        // -150).
        const eng::Vector2 start_offset = from_global_center - (global.position + global.size * 0.5);
        _body_offset = start_offset;
        _body_scale = {DEAL_START_SCALE, DEAL_START_SCALE};
        _body_opacity = 0.0;
        _body_tilt = 0.0;
        const double fan = fan_angle_degrees;
        _animate(
            DEAL_DURATION,
            [this, start_offset, fan](double t) {
                using eng::EaseDirection;
                using eng::EaseCurve;
                // Position, scale, opacity and tilt share one t but not one curve. The tilt uses
                // the same eased value as the movement, so the card reaches its fan angle just as
                // it arrives.
                const double move = eased(EaseCurve::CUBIC, EaseDirection::OUT, t);
                _body_offset = start_offset * (1.0 - move);
                const double grow =
                    lerp(DEAL_START_SCALE, 1.0, eased(EaseCurve::BACK, EaseDirection::OUT, t));
                _body_scale = {grow, grow};
                _body_opacity =
                    eased(EaseCurve::SINE, EaseDirection::OUT, std::min(1.0, t / DEAL_FADE_SHARE));
                _body_tilt = fan * move;
            },
            [this, deal] {
                if (deal != _deal_sequence)
                    return;
                _body_offset = {};
                _body_scale = {1.0, 1.0};
                _body_opacity = 1.0;
                // Read afresh, so a fan angle changed during the flight takes effect on landing.
                // Once _dealt is set, _sync_layout keeps the tilt up to date.
                _body_tilt = fan_angle_degrees;
                _dealt = true;
            });
    };
    if (delay > 0.0)
        _after(delay, std::move(start));
    else
        start();
}

void RollSlot::spin_to(std::shared_ptr<Item> item, bool enable_after_reveal) {
    _sync_layout();
    _enabled = false;
    // A slot that was not dealt is turned face down first. A dealt one keeps its present face
    // until the flip reaches its narrowest point.
    if (!_dealt)
        _show_face_down();
    const uint64_t deal = _deal_sequence;
    // Slots with a higher index wait longer, so a row started together is revealed one after
    // another: index 2 waits two index delays more than index 0.
    const double wait = SPIN_BASE_DURATION + index * SPIN_INDEX_DELAY;
    _after(wait, [this, item = std::move(item), enable_after_reveal, deal] {
        if (deal != _deal_sequence)
            return;
        // Read when the wait ends, so the flip starts from the width the card has then and does
        // not jump.
        const double start_x = _body_scale.x;
        _animate(
            FLIP_HIDE_DURATION,
            [this, start_x](double t) {
                _body_scale.x =
                    lerp(start_x, FLIP_NARROW_SCALE, eased(eng::EaseCurve::SINE, eng::EaseDirection::IN, t));
            },
            [this, item, enable_after_reveal, deal] {
                if (deal != _deal_sequence)
                    return;
                // The face changes here because the card is at 0.05 of its width, where the swap
                // hardly shows. Listeners of flip_revealed already find the new item and texts in
                // place.
                _item = item;
                _apply_item();
                flip_revealed.emit();
                _animate(
                    FLIP_REVEAL_DURATION,
                    [this](double t) {
                        _body_scale.x = lerp(FLIP_NARROW_SCALE, 1.0,
                                             eased(eng::EaseCurve::SINE, eng::EaseDirection::OUT, t));
                    },
                    [this, enable_after_reveal, deal] {
                        if (deal != _deal_sequence)
                            return;
                        _body_scale = {1.0, 1.0};
                        // Presses stay ignored until the card is fully open, and afterwards too if
                        // the caller asked for that.
                        _enabled = enable_after_reveal;
                    });
            });
    });
}

// Also runs on a language change, which is why the texts are built from _item again. A null item
// still turns the card face up, with empty texts and the common colour.
void RollSlot::_apply_item() {
    _face_up = true;
    if (_item == nullptr) {
        _title_text.clear();
        _description_text.clear();
    } else {
        _title_text = eng::Translation::instance().tr(_item->display_name);
        _description_text = ItemDescription::card_text_rich(_item.get(), nullptr);
    }
    _icon->set_item(_item);
    _icon->show();
    _title->set_text(_title_text);
    _title->set_font_color(_item != nullptr ? rarity_color(_item->rarity) : RARITY_COMMON_COLOR);
    _title->show();
    _description->set_text(_description_text);
    _description->show();
    _apply_text_sizes();
    _refresh_selection_marks();
    // Comes after the texts and font sizes, because the layout measures the title's height to
    // place the description.
    _sync_layout();
}

void RollSlot::_sync_layout() {
    const eng::Vector2 size = get_size();
    _body->set_size(size);
    // The pivot is the middle of the bottom edge, so tilted cards fan out like a held hand and
    // scaling grows up from that edge.
    _body->set_pivot_offset(eng::Vector2(size.x * 0.5, size.y));
    // Before the deal has landed the tilt belongs to the animation, and a resize must not
    // overwrite it.
    if (_dealt)
        _body_tilt = fan_angle_degrees;
    _push_body();
    const bool expand = expand_content && size.x > 0 && size.y > 0;
    const double pad = std::max(12.0, std::round(size.x * 0.07));
    // The shorter side sets the icon size. For an expanded 300 × 400 card the padding is 21, the
    // icon 0.42 × 300 = 126 and the spacing 10, so the title starts at 21 + 10 + 126 + 10 = 167.
    const double icon = expand ? std::clamp(0.42 * std::min(size.x, size.y), 86.0, 168.0)
                               : std::clamp(0.36 * std::min(size.x, size.y), 52.0, 120.0);
    const double spacing = expand ? std::trunc(std::clamp(0.025 * size.y, 4.0, 14.0)) : 8.0;
    _icon->set_min_size(eng::Vector2(icon, icon));
    _icon->set_rect(eng::Rect((size.x - icon) * 0.5, pad + spacing, icon, icon));
    const double title_top = pad + spacing + icon + spacing;
    _column_width = std::max(0.0, size.x - 2 * pad);
    _title->set_horizontal_alignment(eng::HorizontalAlignment::CENTER);
    // The column width must be set before the height is asked for, as a wrapped title's height
    // depends on it.
    _title->set_rect(eng::Rect(pad, title_top, _column_width, _name_font_size * 1.4));
    // A wrapped (non-Latin) title may take more than one line.
    const double title_height = std::max(_name_font_size * 1.4, _title->get_required_min_size().y);
    _title->set_size(eng::Vector2(_column_width, title_height));
    // Continuing the 300 × 400 example with a name size of 20 and a one-line title of 28, the
    // description starts at 167 + 28 + 7.5 = 202.5 and has 400 - 202.5 - 21 = 176.5 left.
    const double desc_top = title_top + title_height + spacing * 0.75;
    _description->set_rect(eng::Rect(pad, desc_top, _column_width, std::max(0.0, size.y - desc_top - pad)));
    if (expand)
        _apply_text_sizes();
}

void RollSlot::on_resized() {
    _sync_layout();
}

// A wait cannot be cancelled singly, so the action has to check for itself whether it still
// applies. Even with zero seconds it runs in an update, not at once.
void RollSlot::_after(double seconds, std::function<void()> action) {
    _waits.push_back({seconds, std::move(action)});
}

void RollSlot::_animate(double duration, std::function<void(double)> apply, std::function<void()> finished) {
    // Applies the start pose at once, so no frame is drawn with the old one before the first
    // update.
    apply(0.0);
    _push_body();
    _animations.push_back({duration, 0.0, std::move(apply), std::move(finished)});
}

void RollSlot::update(double delta) {
    // Waits and animations started by a callback begin counting in the next frame, as a timer
    // started during a frame would.
    std::vector<Animation> running = std::move(_animations);
    _animations.clear();
    std::vector<std::function<void()>> finished;
    for (Animation& animation : running) {
        animation.elapsed += delta;
        const double t = animation.duration > 0.0 ? animation.elapsed / animation.duration : 1.0;
        if (t >= 1.0 - TIME_EPSILON) {
            // Ends exactly on 1 even when the frame overshoots; the surplus time is not passed on
            // to a following animation.
            animation.apply(1.0);
            finished.push_back(std::move(animation.finished));
        } else {
            animation.apply(t);
            _animations.push_back(std::move(animation));
        }
    }
    std::vector<Wait> waits = std::move(_waits);
    _waits.clear();
    std::vector<std::function<void()>> ended;
    for (Wait& wait : waits) {
        wait.remaining -= delta;
        if (wait.remaining <= TIME_EPSILON)
            ended.push_back(std::move(wait.action));
        else
            _waits.push_back(std::move(wait));
    }
    // Callbacks run after both lists are rebuilt, so what they queue is kept and a
    // prepare_for_deal among them clears everything still pending.
    for (auto& callback : finished) {
        if (callback)
            callback();
    }
    for (auto& callback : ended) {
        if (callback)
            callback();
    }
    // The moved-out elements still count in `running`, so this is true whenever an animation
    // advanced in this frame.
    if (!running.empty() || !finished.empty() || !ended.empty())
        _push_body();
}

void RollSlot::handle_pointer_input(const eng::InputEvent& event) {
    if (event.is_pointer_press()) {
        _press_started();
        // Consumed even when the slot is disabled or face down and the press itself does nothing.
        mark_input_handled();
    } else if (event.is_pointer_release()) {
        _press_ended();
        mark_input_handled();
    }
}

void RollSlot::on_pointer_cancelled(int /*pointer_index*/) {
    _press_active = false;
    // Makes the pending long press stale; a cancelled press neither selects nor emits picked.
    ++_press_sequence;
}

void RollSlot::_press_started() {
    if (!_enabled || !_face_up)
        return;
    _press_active = true;
    _long_press_fired = false;
    // Tells presses apart. If press 5 is released (6) and a new press begins (7) before the first
    // wait ends, that wait sees 5 against 7 and does nothing, although a press is active again.
    const uint64_t sequence = ++_press_sequence;
    _after(DETAIL_LONG_PRESS_SECONDS, [this, sequence] {
        if (!_press_active || sequence != _press_sequence || _long_press_fired)
            return;
        // Without a listener the release selects as usual.
        if (detail_requested.listener_count() == 0)
            return;
        // Set before the signal, so a release that arrives while a listener runs no longer
        // selects.
        _long_press_fired = true;
        detail_requested.emit(index);
    });
}

void RollSlot::_press_ended() {
    if (!_press_active)
        return;
    _press_active = false;
    ++_press_sequence;
    if (_long_press_fired)
        return;
    // A short press toggles, so picked is also emitted when the card is deselected, and always
    // after selection_changed.
    set_selected(!_selected);
    picked.emit(index);
}

// Changes to the pose, face or selection become visible through this copy, so code that writes
// those fields must end up here. The tilt is kept in degrees and converted to radians; the opacity
// travels as the tint's alpha.
void RollSlot::_push_body() {
    _body->face_up = _face_up;
    _body->selected = _selected;
    _body->rim_color = _item != nullptr ? rarity_color(_item->rarity) : RARITY_COMMON_COLOR;
    _body->set_position(_body_offset);
    _body->set_scale(_body_scale);
    _body->set_rotation(_body_tilt * M_PI / 180.0);
    _body->set_tint(eng::Color(1.0f, 1.0f, 1.0f, static_cast<float>(_body_opacity)));
    _body->request_redraw();
}

}  // namespace game
