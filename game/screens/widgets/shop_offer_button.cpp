#include "game/screens/widgets/shop_offer_button.h"

#include <algorithm>
#include <cmath>

#include "engine/core/deferred_calls.h"
#include "engine/core/input_event.h"
#include "engine/core/object_id.h"
#include "engine/core/text_filler.h"
#include "engine/core/translation.h"
#include "engine/render/draw_list.h"
#include "engine/ui/box_style.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text.h"
#include "game/board/widgets/item_visual.h"
#include "game/items/ball_item.h"
#include "game/items/item.h"
#include "game/items/peg_item.h"
#include "game/itemtext/item_description.h"
#include "game/itemtext/item_text.h"
#include "game/screens/widgets/rarity_stars.h"

namespace game {

namespace {

constexpr double PAD = 14.0;
constexpr double HEADER_HEIGHT = 30.0;
constexpr double ICON_SIZE = 86.0;
constexpr double BUY_HEIGHT = 52.0;
constexpr double STAR_SIZE = 26.0;
constexpr double STAR_STEP = 24.0;
constexpr eng::Color CARD_FACE{0.99f, 0.95f, 0.86f, 1.0f};
constexpr eng::Color CARD_RIM{0.42f, 0.27f, 0.12f, 1.0f};
constexpr eng::Color BUY_GREEN{0.18f, 0.64f, 0.32f, 1.0f};
constexpr eng::Color SOLD_GREY{0.52f, 0.50f, 0.47f, 1.0f};

// A wrapped text as tall as its lines at `width`. Its minimum before the width changes is the
// old width's: a card that was narrower for a moment (while the offer grid's scroll bar showed)
// would keep the extra line it had there and push the price below the card.
void fit_to_width(eng::RichText& text, eng::Vector2 position, double width) {
    text.set_rect(eng::Rect(position, eng::Vector2(width, 0.0)));
    text.set_rect(eng::Rect(position, eng::Vector2(width, text.get_required_min_size().y)));
}

}  // namespace

ShopOfferButton::ShopOfferButton() {
    set_name("ShopOfferButton");
    set_pointer_filter(eng::PointerFilter::STOP);
    _stars = make_child<RarityStars>();
    // Side by side, points just touching: at the default half overlap three or four stars on a
    // card this size read as one blot rather than a count.
    _stars->set_star_size(eng::Vector2(STAR_SIZE, STAR_SIZE));
    _stars->set_overlap_offset(STAR_STEP);
    _visual = make_child<ItemVisual>();
    _name = make_child<eng::RichText>("Name");
    _name->set_pointer_filter(eng::PointerFilter::IGNORE);
    _description = make_child<eng::RichText>("Description");
    _description->set_pointer_filter(eng::PointerFilter::IGNORE);
    _description->set_default_color(eng::Color(0.24f, 0.16f, 0.08f, 1.0f));
    _cost = make_child<eng::Label>("Cost");
    _cost->set_pointer_filter(eng::PointerFilter::IGNORE);
    _cost->set_font_size(24);
    _cost->set_bold(true);
    _cost->set_font_color(eng::Color(0.07f, 0.42f, 0.18f, 1.0f));
    _buy = make_child<eng::Button>("Buy");
    eng::BoxStyle style = eng::BoxStyle::filled(eng::Color(0, 0, 0, 0), 10.0);
    for (auto state : {eng::Button::State::NORMAL, eng::Button::State::HOVER, eng::Button::State::PRESSED,
                       eng::Button::State::DISABLED})
        _buy->set_style(state, style);
    _buy->set_disabled(true);
    _buy->pressed.connect([this] {
        if (!_buy->is_disabled())
            picked.emit(index);
    });
}

ShopOfferButton::~ShopOfferButton() = default;

void ShopOfferButton::on_ready() {
    // Fonts are set once; a long name wraps between words and shrinks rather than overflow the card.
    _name->set_font_size(eng::FontVariant::NORMAL, 24);
    _name->set_font_size(eng::FontVariant::BOLD, 24);
    ItemText::apply_item_name_wrap(*_name);
    _name->set_fit_content(true);
    ItemText::apply_rich_text_font_sizes(*_description, ItemText::DESCRIPTION_FONT_SIZE);
    ItemText::apply_rich_text_locale_wrap(*_description);
    _description->set_fit_content(true);
    eng::Translation::instance().locale_changed.connect(id(),
                                                        [this](const std::string&) { _refresh_texts(); });
    _refresh();
}

void ShopOfferButton::on_resized() {
    _layout();
    _sync_min_height();
}

void ShopOfferButton::set_item(std::shared_ptr<Item> value) {
    item = std::move(value);
    if (is_ready())
        _refresh();
}

void ShopOfferButton::_refresh() {
    eng::Translation& translation = eng::Translation::instance();
    _cost_text_from_shop = false;
    if (item == nullptr) {
        _visual->set_item(nullptr);
        _name->set_text("");
        _description->set_text("");
        _cost->set_text("");
        _type_tag = "";
        _stars->set_star_count(0);
        _set_buy_enabled(false);
    } else {
        _visual->set_item(item);
        _description->set_text(ItemDescription::card_text_rich_left(item.get(), nullptr));
        const double cost = item->get_stat_value("shop_cost", nullptr, item->shop_cost);
        _cost->set_text(
            eng::fill_text(translation.tr("$%d"), {eng::Variant(static_cast<int64_t>(std::trunc(cost)))}));
        if (dynamic_cast<BallItem*>(item.get()) != nullptr)
            _type_tag = TAG_BALL_PATH;
        else if (dynamic_cast<PegItem*>(item.get()) != nullptr)
            _type_tag = TAG_PEG_PATH;
        else
            _type_tag = "";
        _name->set_text("");
        _name->show();
        _name->set_text(ItemText::item_name_rich(item.get(), true));
        _stars->set_rarity(static_cast<int>(item->rarity));
    }
    _layout();
    _sync_min_height();
    request_redraw();
}

void ShopOfferButton::_refresh_texts() {
    ItemText::apply_rich_text_locale_wrap(*_description);
    if (item == nullptr)
        return;
    _description->set_text(ItemDescription::card_text_rich_left(item.get(), nullptr));
    _name->set_text(ItemText::item_name_rich(item.get(), true));
    // A price the shop set stays: it is its text, not ours to translate.
    if (!_cost_text_from_shop) {
        const double cost = item->get_stat_value("shop_cost", nullptr, item->shop_cost);
        _cost->set_text(eng::fill_text(eng::Translation::instance().tr("$%d"),
                                       {eng::Variant(static_cast<int64_t>(std::trunc(cost)))}));
    }
    _layout();
    _sync_min_height();
    request_redraw();
}

void ShopOfferButton::_layout() {
    const eng::Vector2 size = get_size();
    const double inner = std::max(0.0, size.x - 2 * PAD);
    _stars->set_position(eng::Vector2(size.x - PAD - _stars->get_size().x, PAD + 1));
    _visual->set_rect(eng::Rect(PAD, PAD + HEADER_HEIGHT, ICON_SIZE, ICON_SIZE));
    const double name_x = PAD + ICON_SIZE + 10.0;
    fit_to_width(*_name, eng::Vector2(name_x, PAD + HEADER_HEIGHT + 8), std::max(0.0, size.x - name_x - PAD));
    const double desc_top = PAD + HEADER_HEIGHT + ICON_SIZE + 10.0;
    fit_to_width(*_description, eng::Vector2(PAD, desc_top), inner);
    const double buy_top = std::max(desc_top + _description->get_size().y + 10.0, size.y - PAD - BUY_HEIGHT);
    _cost->set_rect(eng::Rect(PAD, buy_top, inner * 0.45, BUY_HEIGHT));
    _cost->set_vertical_alignment(eng::VerticalAlignment::CENTER);
    _buy->set_rect(eng::Rect(PAD + inner * 0.5, buy_top, inner * 0.5, BUY_HEIGHT));
}

void ShopOfferButton::_sync_min_height() {
    const eng::ObjectId self = id();
    eng::DeferredCalls::push([self] {
        auto* card = dynamic_cast<ShopOfferButton*>(eng::object_from_id(self));
        if (card == nullptr)
            return;
        const double content = PAD + HEADER_HEIGHT + ICON_SIZE + 10.0 +
                               card->_description->get_required_min_size().y + 10.0 + BUY_HEIGHT + PAD;
        const eng::Vector2 current = card->get_min_size();
        card->set_min_size(eng::Vector2(current.x, std::max(MIN_CARD_HEIGHT, content)));
    });
}

void ShopOfferButton::set_cost_text(const std::string& value) {
    if (!is_ready())
        return;
    _cost_text_from_shop = true;
    _cost->set_text(value);
}

bool ShopOfferButton::is_buy_enabled() const {
    return !_buy->is_disabled();
}

void ShopOfferButton::_set_buy_enabled(bool enabled) {
    _buy->set_disabled(!enabled);
    request_redraw();
}

void ShopOfferButton::_after_state_change() {
    // During a drag scroll the newest state is what returns when the scroll ends.
    if (_suppressed) {
        _remembered_enabled = is_buy_enabled();
        _set_buy_enabled(false);
    }
}

void ShopOfferButton::set_buy_state(int state) {
    if (!is_ready())
        return;
    switch (static_cast<BuyState>(state)) {
        case BuyState::AFFORDABLE:
            _set_buy_enabled(true);
            _sold_look = false;
            _buy_alpha = 1.0f;
            break;
        case BuyState::UNAFFORDABLE:
            _set_buy_enabled(false);
            _sold_look = false;
            _buy_alpha = UNAFFORDABLE_ALPHA;
            break;
        case BuyState::SOLD:
            _set_buy_enabled(false);
            _sold_look = true;
            _buy_alpha = 1.0f;
            break;
        default:
            return;
    }
    _after_state_change();
}

void ShopOfferButton::set_purchasable(bool enabled) {
    if (!is_ready())
        return;
    if (!enabled) {
        _set_buy_enabled(false);
        _buy_alpha = UNAFFORDABLE_ALPHA;
    }
    _after_state_change();
}

void ShopOfferButton::suppress_purchase_for_scroll(bool value) {
    if (!is_ready())
        return;
    if (value) {
        if (_suppressed)
            return;
        _remembered_enabled = is_buy_enabled();
        _suppressed = true;
        _set_buy_enabled(false);
    } else if (_suppressed) {
        _suppressed = false;
        _set_buy_enabled(_remembered_enabled);
    }
}

eng::Rect ShopOfferButton::get_detail_anchor_rect() const {
    return get_global_rect();
}

void ShopOfferButton::handle_pointer_input(const eng::InputEvent& event) {
    using Type = eng::InputEventType;
    const bool primary_press =
        (event.type == Type::MOUSE_BUTTON && event.button == eng::MouseButton::LEFT && event.pressed) ||
        event.type == Type::TOUCH_DOWN;
    if (primary_press) {
        if (item != nullptr) {
            _detail_press = true;
            _press_point = event.position;
        }
        return;
    }
    if (event.type == Type::TOUCH_DRAG || (event.type == Type::MOUSE_MOTION && _detail_press)) {
        if ((event.position - _press_point).length() > TAP_MOVE_THRESHOLD)
            _detail_press = false;
        return;
    }
    if (event.is_pointer_release() && _detail_press) {
        _detail_press = false;
        if ((event.position - _press_point).length() <= TAP_MOVE_THRESHOLD)
            detail_requested.emit(index, item, get_detail_anchor_rect());
    }
}

void ShopOfferButton::draw(eng::DrawList& list) {
    const eng::Vector2 size = get_size();
    if (size.x <= 0 || size.y <= 0)
        return;
    // Card: a soft drop shadow, a dark rim and the cream face.
    eng::BoxStyle shadow = eng::BoxStyle::filled(eng::Color(0, 0, 0, 0.25f), 16.0);
    shadow.draw(list, eng::Rect(eng::Vector2(0, 5), size));
    eng::BoxStyle rim = eng::BoxStyle::filled(CARD_RIM, 16.0);
    rim.draw(list, eng::Rect(eng::Vector2(), size));
    eng::BoxStyle face = eng::BoxStyle::filled(CARD_FACE, 13.0);
    face.draw(list, eng::Rect(eng::Vector2(3, 3), size - eng::Vector2(6, 6)));
    // Icon well.
    eng::BoxStyle well = eng::BoxStyle::filled(eng::Color(0.93f, 0.86f, 0.72f, 1.0f), 12.0);
    well.draw(list, eng::Rect(eng::Vector2(PAD, PAD + HEADER_HEIGHT), eng::Vector2(ICON_SIZE, ICON_SIZE)));
    // Type tag pill.
    if (_type_tag[0] != '\0') {
        const bool ball = std::string_view(_type_tag) == TAG_BALL_PATH;
        eng::BoxStyle tag = eng::BoxStyle::filled(
            ball ? eng::Color(0.16f, 0.45f, 0.80f, 1.0f) : eng::Color(0.55f, 0.30f, 0.70f, 1.0f), 10.0);
        tag.draw(list, eng::Rect(eng::Vector2(PAD, PAD), eng::Vector2(56, 22)));
        list.draw_circle(eng::Vector2(PAD + 14, PAD + 11), 6, eng::Color(1, 1, 1, 0.9f));
    }
    // Buy control.
    if (item != nullptr) {
        const eng::Rect buy = _buy->get_rect();
        eng::Color fill = _sold_look ? SOLD_GREY : BUY_GREEN;
        fill.a *= _buy_alpha;
        eng::BoxStyle button = eng::BoxStyle::filled(fill, 12.0);
        button.draw(list, buy);
        const eng::Vector2 c = buy.position + buy.size * 0.5;
        const eng::Color mark(1, 1, 1, _buy_alpha);
        if (_sold_look) {
            list.draw_line(c + eng::Vector2(-9, 0), c + eng::Vector2(-2, 7), mark, 4.0);
            list.draw_line(c + eng::Vector2(-2, 7), c + eng::Vector2(10, -7), mark, 4.0);
        } else {
            // A small coin with a plus: "buy".
            list.draw_circle(c, 12, eng::Color(1.0f, 0.84f, 0.25f, _buy_alpha));
            list.draw_line(c + eng::Vector2(-6, 0), c + eng::Vector2(6, 0),
                           eng::Color(0.45f, 0.28f, 0.02f, _buy_alpha), 3.0);
            list.draw_line(c + eng::Vector2(0, -6), c + eng::Vector2(0, 6),
                           eng::Color(0.45f, 0.28f, 0.02f, _buy_alpha), 3.0);
        }
    }
}

}  // namespace game
