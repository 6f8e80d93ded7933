/*
 * Shows one item as a picture with optional name and price, and turns pointer events into tap or
 * drag signals. Setters store their values and go through _refresh, which fills the parts and lays
 * them out. A press stays pending until a release makes it a tap, or until movement makes it a
 * drag or drops it. Swap previews run apart from this, as one slide that update advances between
 * the recorded home and a target.
 */
#include "game/screens/widgets/shop_item_token.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/input_event.h"
#include "engine/core/text_filler.h"
#include "engine/core/translation.h"
#include "engine/render/draw_list.h"
#include "engine/time/easing.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "game/board/widgets/item_visual.h"
#include "game/items/item.h"

namespace game {

namespace {

constexpr int NAME_MIN_FONT_SIZE = 11;
constexpr int PREVIEW_MIN_Z = 6;
constexpr double PREVIEW_SCALE = 0.97;

// Gives the scoped enum as an int so it can be compared with SCROLL_MODE_DISABLED.
int scroll_mode_value(eng::ScrollView::ScrollMode mode) {
    return static_cast<int>(mode);
}

}  // namespace

// The child widgets are made here rather than in on_ready, so setup and apply_circle_frame can use
// them at once.
ShopItemToken::ShopItemToken() : _clock_msec([] { return eng::Clock::monotonic_msec(); }) {
    set_pointer_filter(eng::PointerFilter::PASS);
    item_visual = make_child<ItemVisual>();
    item_visual->set_name("ItemVisual");
    name_label = make_child<eng::Label>("NameLabel");
    name_label->set_pointer_filter(eng::PointerFilter::IGNORE);
    name_label->set_font_size(16);
    // A long name shrinks onto its one line rather than run past the token's sides.
    name_label->set_min_font_size(NAME_MIN_FONT_SIZE);
    name_label->set_horizontal_alignment(eng::HorizontalAlignment::CENTER);
    name_label->set_font_color(eng::Color(0.24f, 0.16f, 0.08f, 1.0f));
    value_label = make_child<eng::Label>("ValueLabel");
    value_label->set_pointer_filter(eng::PointerFilter::IGNORE);
    value_label->set_font_size(15);
    value_label->set_horizontal_alignment(eng::HorizontalAlignment::CENTER);
    value_label->set_font_color(eng::Color(0.07f, 0.42f, 0.18f, 1.0f));
    // A label whose line grows (a screen's own font size, set after the token was laid out) takes
    // its room from the picture rather than running into the label below it.
    for (eng::Label* label : {name_label, value_label}) {
        label->minimum_size_changed.connect(id(), [this] {
            notify_min_size_changed();
            _layout_parts();
        });
    }
}

ShopItemToken::~ShopItemToken() = default;

// May run before the token is ready: the fields are kept and on_ready does the refresh. A negative
// override means the item's own price is shown.
void ShopItemToken::setup(std::shared_ptr<Item> value, std::string kind, int slot, double value_override_) {
    item = std::move(value);
    source_kind = std::move(kind);
    source_slot = slot;
    value_override = value_override_;
    _refresh();
}

void ShopItemToken::set_visual_only(bool value, eng::Vector2 visual_size) {
    visual_only = value;
    visual_only_size = visual_size;
    _refresh();
}

void ShopItemToken::set_draggable(bool value) {
    draggable = value;
    tap_enabled = value;
}

void ShopItemToken::on_ready() {
    eng::Translation::instance().locale_changed.connect(id(), [this](const std::string&) { _refresh(); });
    _refresh();
}

void ShopItemToken::on_resized() {
    _layout_parts();
}

// Before the token is ready this does nothing; on_ready calls it again with whatever the fields
// hold by then.
void ShopItemToken::_refresh() {
    if (!is_ready())
        return;
    if (item == nullptr) {
        item_visual->set_item(nullptr);
        name_label->set_text("");
        value_label->set_text("");
    } else {
        item_visual->set_item(item);
        name_label->set_text(eng::Translation::instance().tr(item->display_name));
        // Zero counts as a real override and shows as $0; a negative one falls back to the item's
        // shop_cost stat.
        const double value = value_override >= 0.0
                                 ? value_override
                                 : item->get_stat_value("shop_cost", nullptr, item->shop_cost);
        // Cuts the fraction instead of rounding, so 7.9 shows as 7.
        const auto whole = static_cast<int64_t>(std::trunc(value));
        value_label->set_text(eng::fill_text(eng::Translation::instance().tr("$%d"), {eng::Variant(whole)}));
    }
    name_label->set_visible(!visual_only);
    value_label->set_visible(!visual_only);
    if (visual_only) {
        set_min_size(visual_only_size);
        item_visual->set_min_size(visual_only_size);
        // A circle frame keeps the margin its padding set; a bare icon fills the token to its
        // edges.
        if (!_circle_frame)
            _margin = 0.0;
    }
    notify_min_size_changed();
    _layout_parts();
    request_redraw();
}

eng::Vector2 ShopItemToken::get_content_min_size() const {
    const eng::Vector2 icon = item_visual->get_required_min_size();
    if (visual_only)
        return icon + eng::Vector2(2 * _margin, 2 * _margin);
    // The 72 floor leaves room for the labels under a small icon: with an icon 52 wide and a
    // margin of 4 the token asks for 80.
    return {std::max(icon.x, 72.0) + 2 * _margin, icon.y + _labels_height() + 2 * _margin};
}

double ShopItemToken::_labels_height() const {
    return name_label->get_required_min_size().y + value_label->get_required_min_size().y;
}

void ShopItemToken::_layout_parts() {
    const eng::Vector2 size = get_size();
    const double inner_w = std::max(0.0, size.x - 2 * _margin);
    if (visual_only) {
        item_visual->set_rect(eng::Rect(_margin, _margin, inner_w, std::max(0.0, size.y - 2 * _margin)));
        return;
    }
    // Each label is as tall as a line of its font; the picture takes the rest.
    const double name_h = name_label->get_required_min_size().y;
    const double value_h = value_label->get_required_min_size().y;
    // Worked through for a height of 100, margin 4 and labels of 20 and 18: the picture gets 54,
    // the name starts at 58, the value at 78, and 4 remain below. A token too short for its labels
    // gives the picture zero height, not a negative one.
    const double icon_h = std::max(0.0, size.y - 2 * _margin - name_h - value_h);
    item_visual->set_rect(eng::Rect(_margin, _margin, inner_w, icon_h));
    name_label->set_rect(eng::Rect(_margin, _margin + icon_h, inner_w, name_h));
    value_label->set_rect(eng::Rect(_margin, _margin + icon_h + name_h, inner_w, value_h));
}

// Sets the icon-only state directly instead of calling _refresh, so it also takes effect before
// the token is ready. A frame of 72 with padding 10 leaves the picture a minimum of 52.
void ShopItemToken::apply_circle_frame(eng::Vector2 frame_size, double padding, eng::Color border_color,
                                       double border_width) {
    _circle_frame = true;
    _margin = std::trunc(padding);
    _border_color = border_color;
    _border_width = border_width;
    visual_only = true;
    visual_only_size = frame_size;
    item_visual->ball_padding = 2.0;
    item_visual->ball_scale = 3.0;
    item_visual->set_min_size(frame_size - eng::Vector2(2 * _margin, 2 * _margin));
    set_min_size(frame_size);
    name_label->hide();
    value_label->hide();
    notify_min_size_changed();
    _layout_parts();
    request_redraw();
}

void ShopItemToken::handle_pointer_input(const eng::InputEvent& event) {
    // With both gestures off, a press begun earlier is dropped too, so it can't turn into a tap
    // once they are enabled again.
    if (!draggable && !tap_enabled) {
        _pending = false;
        return;
    }
    const eng::Vector2 local = to_local(event.position);
    using Type = eng::InputEventType;
    switch (event.type) {
        case Type::MOUSE_BUTTON:
            if (event.button != eng::MouseButton::LEFT)
                return;
            if (event.pressed) {
                _pending = true;
                _press_position = local;
                _press_msec = _clock_msec();
                _press_index = eng::MOUSE_POINTER_INDEX;
            } else {
                // A drag or a cancel has already cleared _pending, so the release that ends it
                // emits no tap. The index check keeps a mouse release from finishing a finger's
                // press.
                const bool was_pending = _pending && _press_index == eng::MOUSE_POINTER_INDEX;
                _pending = false;
                if (was_pending && tap_enabled)
                    tapped.emit(this);
            }
            return;
        case Type::MOUSE_MOTION:
            if ((event.button_mask & 1U) != 0 && _press_index == eng::MOUSE_POINTER_INDEX)
                _try_start_drag(local, false);
            return;
        case Type::TOUCH_DOWN:
            // A second finger takes over the press: the first finger's later moves and release no
            // longer match _press_index and are ignored.
            _pending = true;
            _press_position = local;
            _press_msec = _clock_msec();
            _press_index = event.index;
            return;
        case Type::TOUCH_UP:
            if (event.index != _press_index)
                return;
            if (_pending) {
                _pending = false;
                if (tap_enabled)
                    tapped.emit(this);
            }
            return;
        case Type::TOUCH_DRAG:
            if (event.index == _press_index)
                _try_start_drag(local, true);
            return;
        default:
            return;
    }
}

void ShopItemToken::_try_start_drag(eng::Vector2 local_position, bool from_touch) {
    if (!_pending)
        return;
    const eng::Vector2 moved = local_position - _press_position;
    // Small jitter still counts as a tap: a move of (10, 14) is about 17.2 long and stays pending,
    // while (12, 14) is about 18.4 and goes on.
    if (moved.length() < DRAG_START_DISTANCE)
        return;
    // A token that can be tapped but not dragged loses its tap once the pointer has moved this
    // far.
    if (!draggable) {
        _pending = false;
        return;
    }
    if (from_touch) {
        if (const eng::ScrollView* scroll = eng::ScrollView::nearest_ancestor(this)) {
            const double dx = std::fabs(moved.x);
            const double dy = std::fabs(moved.y);
            // The swipe must run mostly along an axis the scroll view has enabled. The comparison
            // is strict, so an exact diagonal matches neither axis and becomes a drag.
            const bool along_h =
                scroll_mode_value(scroll->get_horizontal_mode()) != SCROLL_MODE_DISABLED && dx > dy;
            const bool along_v =
                scroll_mode_value(scroll->get_vertical_mode()) != SCROLL_MODE_DISABLED && dy > dx;
            // In a horizontal list, a move of (20, 5) made 100 ms after the press is left to
            // scrolling; the same move at 180 ms or later starts a drag.
            if ((along_h || along_v) && _clock_msec() - _press_msec < TOUCH_SCROLL_DRAG_HOLD_MS) {
                // A quick swipe along the list scrolls it: neither drag nor tap.
                _pending = false;
                return;
            }
        }
    }
    // Cleared before the signal, so listeners see no pending press and the coming release is not
    // taken for a tap.
    _pending = false;
    drag_started.emit(this);
    mark_input_handled();
}

void ShopItemToken::on_pointer_cancelled(int pointer_index) {
    // The cancel of another pointer leaves the current press alone.
    if (pointer_index == _press_index)
        _pending = false;
}

void ShopItemToken::play_swap_preview_to(eng::Vector2 target_global_position, double duration) {
    // Home is recorded once per preview. On a retarget the token may be in mid-slide, and reading
    // its position then would bring it back to the wrong place.
    if (!_preview_active) {
        _home_global = get_global_rect().position;
        _home_scale = get_scale();
        _home_z = get_z_index();
        _preview_active = true;
    }
    _slide.running = false;
    set_pivot_offset(get_size() * 0.5);
    // Lifts the token to at least 6 so it slides over lower neighbours; one already at 9 stays at
    // 9.
    set_z_index(std::max(_home_z, PREVIEW_MIN_Z));
    _start_tween(target_global_position, _home_scale * PREVIEW_SCALE, duration, false);
}

void ShopItemToken::play_swap_preview_home(double duration) {
    // Without a preview there is no recorded home to return to.
    if (!_preview_active)
        return;
    _slide.running = false;
    _start_tween(_home_global, _home_scale, duration, true);
}

void ShopItemToken::_start_tween(eng::Vector2 to_global, eng::Vector2 to_scale, double duration,
                                 bool returning) {
    // Starts from the position and scale of this moment, so a slide that interrupts another goes
    // on without a jump.
    _slide =
        Slide{true, returning, duration, 0.0, get_global_rect().position, to_global, get_scale(), to_scale};
    // With no duration the slide lands within this call, not on the next frame: update takes t as
    // 1.
    if (duration <= 0.0)
        update(0.0);
}

void ShopItemToken::update(double delta) {
    if (!_slide.running)
        return;
    _slide.elapsed += delta;
    // Clamped so a long frame can't overshoot: 0.25 elapsed of 0.2 gives 1, which lands on the
    // target.
    const double t = _slide.duration > 0.0 ? std::min(1.0, _slide.elapsed / _slide.duration) : 1.0;
    const double k = eng::Easing::apply(eng::EaseCurve::CUBIC, eng::EaseDirection::OUT, t);
    // Scale first: scaling about the pivot moves the corner that the position then pins.
    set_scale(_slide.from_scale + (_slide.to_scale - _slide.from_scale) * k);
    set_global_position(_slide.from_global + (_slide.to_global - _slide.from_global) * k);
    if (t >= 1.0) {
        _slide.running = false;
        // Arriving at the target keeps the preview active and the token raised; the slide home
        // ends both, and the next preview then records a new home.
        if (_slide.returning) {
            set_z_index(_home_z);
            _preview_active = false;
        }
    }
}

void ShopItemToken::draw(eng::DrawList& list) {
    const eng::Vector2 size = get_size();
    if (_circle_frame) {
        // The stroke is centred on its radius, so half the width is taken off to keep it within
        // the frame: 72 wide with a border of 6 draws at 33 and reaches 36.
        const double radius = std::trunc(visual_only_size.x * 0.5);
        list.draw_arc(size * 0.5, std::max(0.0, radius - _border_width * 0.5), 0.0, 2.0 * M_PI, 64,
                      _border_color, _border_width);
        return;
    }
    // An icon without a frame gets no paper background or border.
    if (visual_only)
        return;
    list.draw_rect(eng::Rect(eng::Vector2(), size), eng::Color(0.99f, 0.95f, 0.86f, 1.0f));
    list.draw_rect(eng::Rect(eng::Vector2(), size), DEFAULT_CIRCLE_BORDER_COLOR, false, 2.0);
}

}  // namespace game
