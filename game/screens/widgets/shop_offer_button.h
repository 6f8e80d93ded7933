#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/render/texture.h"
#include "engine/ui/widget.h"

namespace eng {
class Button;
class Label;
class RichText;
}  // namespace eng

namespace game {

class Item;
class ItemVisual;
class RarityStars;

/// One offer card of the shop: type tag and rarity stars, the item's icon and name, its card
/// text, the cost and the buy control with its states. A tap on the card (not the buy button)
/// asks for the item's details. The shop panel owns one per offer and drives it through
/// `set_item`, `set_cost_text`, `set_buy_state`, `set_purchasable` and scroll suppression.
class ShopOfferButton : public eng::Widget {
public:
    enum class BuyState { AFFORDABLE = 0, UNAFFORDABLE = 1, SOLD = 2 };

    static constexpr float UNAFFORDABLE_ALPHA = 0.55f;
    static constexpr eng::Color UNAFFORDABLE_MODULATE{1.0f, 1.0f, 1.0f, UNAFFORDABLE_ALPHA};
    static constexpr double MIN_CARD_HEIGHT = 260.0;
    static constexpr double TAP_MOVE_THRESHOLD = 10.0;
    static constexpr const char* TAG_BALL_PATH = "assets/ui/shop/tag_ball";
    static constexpr const char* TAG_PEG_PATH = "assets/ui/shop/tag_peg";
    static constexpr const char* BUTTON_BUY_PATH = "assets/ui/shop/button_buy";
    static constexpr const char* BUTTON_BUY_DISABLED_PATH = "assets/ui/shop/button_buy_disabled";

    ShopOfferButton();
    ~ShopOfferButton() override;

    int index = 0;
    std::shared_ptr<Item> item;

    /// Shows the offer; an item set before the card is ready is shown then.
    void set_item(std::shared_ptr<Item> value);
    /// Ignored before ready.
    void set_cost_text(const std::string& value);
    void set_buy_state(int state);
    void set_purchasable(bool enabled);
    void suppress_purchase_for_scroll(bool value);
    /// The card panel's rectangle in screen coordinates.
    eng::Rect get_detail_anchor_rect() const;

    bool is_buy_enabled() const;
    /// The buy background in use ("assets/ui/shop/button_buy" or the sold look) and its opacity.
    const char* buy_background_path() const {
        return _sold_look ? BUTTON_BUY_DISABLED_PATH : BUTTON_BUY_PATH;
    }
    float buy_background_alpha() const { return _buy_alpha; }
    /// "" when hidden, else the tag image's content path.
    const char* type_tag_path() const { return _type_tag; }
    RarityStars* rarity_stars() const { return _stars; }
    ItemVisual* item_visual() const { return _visual; }
    eng::RichText* name_label() const { return _name; }
    eng::RichText* description_label() const { return _description; }
    eng::Label* cost_label() const { return _cost; }
    eng::Button* buy_button() const { return _buy; }

    eng::Signal<int> picked;
    eng::Signal<int, std::shared_ptr<Item>, eng::Rect> detail_requested;

    void handle_pointer_input(const eng::InputEvent& event) override;
    void draw(eng::DrawList& list) override;

protected:
    void on_ready() override;
    void on_resized() override;

private:
    void _refresh();
    /// The locale changed: name, description and our own price text again, nothing else.
    void _refresh_texts();
    void _layout();
    void _sync_min_height();
    void _set_buy_enabled(bool enabled);
    void _after_state_change();

    ItemVisual* _visual = nullptr;
    RarityStars* _stars = nullptr;
    eng::RichText* _name = nullptr;
    eng::RichText* _description = nullptr;
    eng::Label* _cost = nullptr;
    eng::Button* _buy = nullptr;
    const char* _type_tag = "";
    bool _sold_look = false;
    bool _cost_text_from_shop = false;
    float _buy_alpha = 1.0f;

    bool _suppressed = false;
    bool _remembered_enabled = false;
    bool _detail_press = false;
    eng::Vector2 _press_point;
};

}  // namespace game
