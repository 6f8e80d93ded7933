#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/ui/widget.h"

namespace eng {
class Label;
}

namespace game {

class Item;
class ItemVisual;

/// The small widget standing for one owned item in the loadout screens: an icon with an
/// optional name and value line. It turns a press into a tap (a detail request) or into the
/// start of a drag, leaves fast swipes along a scroll area's axis to that scroll area, and can
/// slide aside to preview a swap. Built and owned by the loadout screens' rows; pointer events
/// pass on to its parents unless a drag starts.
class ShopItemToken : public eng::Widget {
public:
    static constexpr double DRAG_START_DISTANCE = 18.0;
    static constexpr int64_t TOUCH_SCROLL_DRAG_HOLD_MS = 180;
    static constexpr int SCROLL_MODE_DISABLED = 0;
    static constexpr double BOARD_CIRCLE_BORDER_WIDTH = 6.0;
    static constexpr eng::Color DEFAULT_CIRCLE_BORDER_COLOR{0.25f, 0.16f, 0.09f, 1.0f};

    ShopItemToken();
    ~ShopItemToken() override;

    std::shared_ptr<Item> item;
    std::string source_kind;
    int source_slot = -1;
    double value_override = -1.0;
    bool visual_only = false;
    eng::Vector2 visual_only_size{52.0, 52.0};
    bool draggable = true;
    bool tap_enabled = true;

    void setup(std::shared_ptr<Item> value, std::string kind, int slot = -1, double value_override_ = -1.0);
    void set_visual_only(bool value = true, eng::Vector2 visual_size = {52.0, 52.0});
    /// Both `draggable` and `tap_enabled`.
    void set_draggable(bool value);
    void set_drag_enabled(bool value) { draggable = value; }
    /// Icon-only at `frame_size` inside an unfilled circle. Add the token to its parent first.
    void apply_circle_frame(eng::Vector2 frame_size, double padding = 10.0,
                            eng::Color border_color = DEFAULT_CIRCLE_BORDER_COLOR, double border_width = 3.0);
    bool has_circle_frame() const { return _circle_frame; }

    /// Slides towards `target_global_position` at 0.97 × the home scale; the first call records home.
    void play_swap_preview_to(eng::Vector2 target_global_position, double duration);
    /// Back home; the home drawing order returns when the slide ends.
    void play_swap_preview_home(double duration);
    bool is_swap_preview_active() const { return _preview_active; }

    /// Replaces the millisecond clock the press timing reads (tests inject theirs).
    void set_clock(std::function<int64_t()> clock_msec) { _clock_msec = std::move(clock_msec); }
    bool has_pending_press() const { return _pending; }

    ItemVisual* item_visual = nullptr;
    eng::Label* name_label = nullptr;
    eng::Label* value_label = nullptr;

    eng::Signal<ShopItemToken*> drag_started;
    eng::Signal<ShopItemToken*> tapped;

    void handle_pointer_input(const eng::InputEvent& event) override;
    void on_pointer_cancelled(int pointer_index) override;
    void update(double delta) override;
    void draw(eng::DrawList& list) override;
    eng::Vector2 get_content_min_size() const override;

protected:
    void on_ready() override;
    void on_resized() override;

private:
    void _refresh();
    double _labels_height() const;
    void _layout_parts();
    void _try_start_drag(eng::Vector2 local_position, bool from_touch);
    void _start_tween(eng::Vector2 to_global, eng::Vector2 to_scale, double duration, bool returning);

    std::function<int64_t()> _clock_msec;
    bool _pending = false;
    eng::Vector2 _press_position;
    int64_t _press_msec = 0;
    int _press_index = -1;

    double _margin = 4.0;
    bool _circle_frame = false;
    eng::Color _border_color = DEFAULT_CIRCLE_BORDER_COLOR;
    double _border_width = 3.0;

    bool _preview_active = false;
    eng::Vector2 _home_global;
    eng::Vector2 _home_scale{1.0, 1.0};
    int _home_z = 0;
    struct Slide {
        bool running = false;
        bool returning = false;
        double duration = 0.0;
        double elapsed = 0.0;
        eng::Vector2 from_global, to_global, from_scale, to_scale;
    } _slide;
};

}  // namespace game
