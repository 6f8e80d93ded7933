#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/ui/widget.h"

namespace eng {
class Panel;
class RichText;
}  // namespace eng

namespace game {

class Item;
class ItemVisual;
class RunState;

/// One card of the collection grid: a discovered item shows its star, picture, name by rarity
/// and card text; an undiscovered one a "?" badge, "???" and the not-discovered line. A tap on a
/// discovered card (a press and a release within 10 px of each other) asks for the item's detail
/// popover. Its parts are found by name: `DiscoveryStar`, `ItemVisual`, `UnknownBadge`,
/// `NameLabel`, `DescriptionLabel`.
class CollectionItemCard : public eng::Widget {
public:
    static constexpr double TAP_MOVE_THRESHOLD = 10.0;
    static constexpr double CARD_WIDTH = 196.0;
    /// The least height; a card whose name and text need more grows (its grid row with it), so
    /// every text shows whole at its full size.
    static constexpr double CARD_HEIGHT = 300.0;
    static constexpr int NAME_FONT_SIZE = 25;
    static constexpr int DESCRIPTION_FONT_SIZE = 20;
    static constexpr eng::Color DESCRIPTION_COLOR{0.12f, 0.09f, 0.07f, 1.0f};
    /// Name and text of an undiscovered card (#948977).
    static constexpr eng::Color UNDISCOVERED_COLOR{0.580f, 0.537f, 0.467f, 1.0f};

    CollectionItemCard();

    /// `run_state` may be null; it only colours the card text's live numbers.
    void setup(std::shared_ptr<Item> item, bool is_discovered, RunState* run_state);

    /// A tap on a discovered card: the item and the card's rectangle on the screen.
    eng::Signal<std::shared_ptr<Item>, eng::Rect> detail_requested;

    const std::shared_ptr<Item>& item() const { return _item; }
    bool is_discovered() const { return _discovered; }
    eng::Widget* discovery_star() const { return _star; }
    ItemVisual* item_visual() const { return _visual; }
    eng::Panel* unknown_badge() const { return _badge; }
    eng::RichText* name_label() const { return _name; }
    eng::RichText* description_label() const { return _description; }

    void handle_pointer_input(const eng::InputEvent& event) override;
    void on_pointer_cancelled(int pointer_index) override;

protected:
    void on_resized() override;

private:
    void build();
    /// Places the name under the picture and the text under the name, each as tall as its
    /// lines, and makes the card tall enough for both.
    void layout_texts();

    std::shared_ptr<Item> _item;
    bool _discovered = false;
    bool _press_active = false;
    eng::Vector2 _press_start;
    eng::Widget* _star = nullptr;
    ItemVisual* _visual = nullptr;
    eng::Panel* _badge = nullptr;
    eng::RichText* _name = nullptr;
    eng::RichText* _description = nullptr;
};

}  // namespace game
