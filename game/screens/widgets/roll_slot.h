#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/ui/widget.h"
#include "game/items/item.h"

namespace eng {
class Label;
class RichText;
}  // namespace eng

namespace game {

class ItemVisual;
class RollSlotCardFace;

/// A dealt reward card: it flies in face down from the deck, flips to reveal an item, toggles
/// its selection on a tap and asks for the item's detail on a long press. Owned by the reward
/// choice and starting-roll overlays, which set `index`, drive `prepare_for_deal`, `deal_in` and
/// `spin_to` and listen to its signals. Its waits and animations advance in `update`, so
/// they follow the stage's clock (and a test's injected frame deltas).
class RollSlot : public eng::Widget {
public:
    static constexpr double DEAL_DURATION = 0.34;
    static constexpr double SPIN_BASE_DURATION = 0.4;
    static constexpr double SPIN_INDEX_DELAY = 0.22;
    static constexpr double FLIP_HIDE_DURATION = 0.1;
    static constexpr double FLIP_REVEAL_DURATION = 0.12;
    static constexpr double DETAIL_LONG_PRESS_SECONDS = 0.42;
    static constexpr int DEFAULT_NAME_FONT_SIZE = 24;
    static constexpr int DEFAULT_NAME_MIN_FONT_SIZE = 16;
    /// A description too long for the card shrinks down to this size before it is cut off.
    static constexpr int DESCRIPTION_MIN_FONT_SIZE = 14;

    static constexpr eng::Color RARITY_COMMON_COLOR{0.24f, 0.16f, 0.08f, 1.0f};
    static constexpr eng::Color RARITY_RARE_COLOR{0.10f, 0.42f, 0.95f, 1.0f};
    static constexpr eng::Color RARITY_EPIC_COLOR{0.66f, 0.24f, 0.95f, 1.0f};
    static constexpr eng::Color RARITY_MYTHIC_COLOR{0.92f, 0.38f, 0.06f, 1.0f};
    static eng::Color rarity_color(Item::Rarity rarity);

    RollSlot();
    ~RollSlot() override;

    int index = 0;
    bool expand_content = false;
    double fan_angle_degrees = 0.0;

    void set_enabled(bool enabled) { _enabled = enabled; }
    bool is_enabled() const { return _enabled; }
    bool is_dealt() const { return _dealt; }
    bool is_face_up() const { return _face_up; }
    bool is_selected() const { return _selected; }
    const std::shared_ptr<Item>& get_item() const { return _item; }

    void set_text_sizes(int name_font_size, int description_font_size,
                        int name_min_font_size = DEFAULT_NAME_MIN_FONT_SIZE);
    /// Shows the outline and check badge only while selected and face up.
    void set_selected(bool value);

    /// Face down, invisible, disabled and deselected (no signal); a pending long press goes stale.
    void prepare_for_deal();
    /// After `delay` seconds flies from `from_global_center` to the slot over DEAL_DURATION.
    void deal_in(eng::Vector2 from_global_center, double delay);
    /// After SPIN_BASE_DURATION + index × SPIN_INDEX_DELAY flips to `item` (emits
    /// `flip_revealed` half-way); enabled afterwards when `enable_after_reveal`.
    void spin_to(std::shared_ptr<Item> item, bool enable_after_reveal = true);

    /// The animated card body's state, relative to the slot.
    eng::Vector2 body_offset() const { return _body_offset; }
    eng::Vector2 body_scale() const { return _body_scale; }
    double body_opacity() const { return _body_opacity; }
    double body_tilt_degrees() const { return _body_tilt; }

    const std::string& title_text() const { return _title_text; }
    /// The size the title was fitted to (shrinks for long Latin titles).
    int title_font_size() const { return _fitted_title_size; }
    const std::string& description_text() const { return _description_text; }
    ItemVisual* icon() const { return _icon; }

    eng::Signal<int, bool> selection_changed;
    eng::Signal<int> picked;
    eng::Signal<int> detail_requested;
    eng::Signal<> deal_started;
    eng::Signal<> flip_revealed;

    void update(double delta) override;
    void handle_pointer_input(const eng::InputEvent& event) override;
    void on_pointer_cancelled(int pointer_index) override;

protected:
    void on_ready() override;
    void on_resized() override;

private:
    struct Wait {
        double remaining;
        std::function<void()> action;
    };
    struct Animation {
        double duration;
        double elapsed;
        std::function<void(double)> apply;  // linear progress 0..1
        std::function<void()> finished;
    };

    void _after(double seconds, std::function<void()> action);
    void _animate(double duration, std::function<void(double)> apply, std::function<void()> finished);
    void _press_started();
    void _press_ended();
    void _sync_layout();
    void _apply_item();
    void _apply_text_sizes();
    /// The description at its font size, or smaller (not below the floor) until it fits the card.
    void _show_face_down();
    void _refresh_selection_marks();
    void _fit_title();
    void _push_body();
    void _fit_title_now_and_at_frame_end();

    std::shared_ptr<Item> _item;
    RollSlotCardFace* _body = nullptr;
    ItemVisual* _icon = nullptr;
    eng::Label* _title = nullptr;
    eng::RichText* _description = nullptr;
    std::string _title_text;
    std::string _description_text;

    bool _enabled = true;
    bool _dealt = true;
    bool _face_up = false;
    bool _selected = false;
    bool _press_active = false;
    bool _long_press_fired = false;
    uint64_t _press_sequence = 0;
    // Advanced by prepare_for_deal so waits of an earlier deal do nothing.
    uint64_t _deal_sequence = 0;
    int _name_font_size = DEFAULT_NAME_FONT_SIZE;
    int _name_min_font_size = DEFAULT_NAME_MIN_FONT_SIZE;
    int _description_font_size = 20;
    int _fitted_title_size = DEFAULT_NAME_FONT_SIZE;
    double _column_width = 0.0;

    eng::Vector2 _body_offset;
    eng::Vector2 _body_scale{1.0, 1.0};
    double _body_opacity = 1.0;
    double _body_tilt = 0.0;

    std::vector<Wait> _waits;
    std::vector<Animation> _animations;
};

}  // namespace game
