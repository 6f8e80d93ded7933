/*
 * Builds one collection card and switches it between its discovered and undiscovered look. The
 * constructor makes all the parts once; setup then picks which of them show, fills the texts and
 * lays them out again, because the card's least height follows from the text heights. Pointer
 * events feed a small press state that turns a short, nearly still press into detail_requested. A
 * cancelled press, for example when the surrounding list starts to scroll, ends that state without
 * a signal.
 */
#include "game/screens/collection/collection_item_card.h"

#include <array>
#include <cmath>
#include <utility>

#include "engine/core/input_event.h"
#include "engine/core/translation.h"
#include "engine/render/draw_list.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/rich_text.h"
#include "game/board/widgets/item_visual.h"
#include "game/itemtext/item_description.h"
#include "game/itemtext/item_text.h"

namespace game {

namespace {

const eng::Color PAPER(0.98, 0.94, 0.85, 1.0);
const eng::Color INK(0.12, 0.09, 0.07, 1.0);
const eng::Color GOLD(1.0, 0.78, 0.2, 1.0);

/// The small gold star of a discovered card, drawn as a pentagon and five points.
class DiscoveryStar : public eng::Widget {
public:
    DiscoveryStar() : eng::Widget("DiscoveryStar") { set_pointer_filter(eng::PointerFilter::IGNORE); }

    // Each outer point lies 72 degrees after the last, starting straight up (y grows downwards,
    // hence the minus), and each inner point 36 degrees after its outer one. A 28 by 28 star has
    // an outer radius of 14 and an inner one of 5.88.
    void draw(eng::DrawList& list) override {
        const eng::Vector2 centre = get_size() * 0.5;
        const double outer = std::min(get_size().x, get_size().y) * 0.5;
        const double inner = outer * 0.42;
        std::array<eng::Vector2, 5> inner_points;
        std::array<eng::Vector2, 5> outer_points;
        for (int i = 0; i < 5; ++i) {
            const double up = -M_PI / 2.0;
            const double a = up + i * 2.0 * M_PI / 5.0;
            const double b = a + M_PI / 5.0;
            outer_points[i] = centre + eng::Vector2(std::cos(a), std::sin(a)) * outer;
            inner_points[i] = centre + eng::Vector2(std::cos(b), std::sin(b)) * inner;
        }
        const std::array<eng::Color, 1> colour{GOLD};
        list.draw_polygon(inner_points, colour);
        // The tip of point i stands on the inner corners on both sides of it, i and i - 1. Adding
        // 4 modulo 5 steps back without going negative: tip 0 uses corners 0 and 4.
        for (int i = 0; i < 5; ++i) {
            const std::array<eng::Vector2, 3> point{outer_points[i], inner_points[i],
                                                    inner_points[(i + 4) % 5]};
            list.draw_polygon(point, colour);
        }
    }
};

// The picture ends at y = 14 + 96 = 110, so the name starts 6 px below it.
constexpr double NAME_TOP = 116.0;
constexpr double NAME_SIDE = 8.0;
constexpr double TEXT_SIDE = 10.0;
constexpr double NAME_TEXT_GAP = 4.0;
/// Room below the text, inside the card's border.
constexpr double BOTTOM_PAD = 12.0;

// The height stays 0 here and is set by layout_texts once there is text to measure; the width must
// be right from the start, as the line breaks depend on it. The parent owns the label.
eng::RichText* text_label(eng::Widget& parent, const char* name, double side, int size) {
    auto* label = parent.make_child<eng::RichText>(name);
    label->set_rect(eng::Rect(side, 0.0, CollectionItemCard::CARD_WIDTH - 2.0 * side, 0.0));
    label->set_pointer_filter(eng::PointerFilter::IGNORE);
    ItemText::apply_rich_text_font_sizes(*label, size);
    label->set_horizontal_alignment(eng::HorizontalAlignment::CENTER);
    return label;
}

}  // namespace

CollectionItemCard::CollectionItemCard() : eng::Widget("CollectionItemCard") {
    build();
}

void CollectionItemCard::build() {
    set_size(eng::Vector2(CARD_WIDTH, CARD_HEIGHT));
    set_min_size(eng::Vector2(CARD_WIDTH, CARD_HEIGHT));
    // The card takes the pointer itself while its direct children ignore it, so a press on the
    // picture or the text still reaches handle_pointer_input.
    set_pointer_filter(eng::PointerFilter::STOP);

    auto* face = make_child<eng::Panel>("Face");
    face->place_at_preset(eng::AnchorPreset::FILL_PARENT);
    face->set_pointer_filter(eng::PointerFilter::IGNORE);
    eng::BoxStyle style = eng::BoxStyle::filled(PAPER, 16.0);
    style.border_color = INK;
    style.set_border_width_all(3.0);
    face->set_style(style);

    _star = add(std::make_unique<DiscoveryStar>());
    _star->set_rect(eng::Rect(CARD_WIDTH - 38.0, 8.0, 28.0, 28.0));

    _visual = make_child<ItemVisual>();
    _visual->set_rect(eng::Rect((CARD_WIDTH - 96.0) * 0.5, 14.0, 96.0, 96.0));
    _visual->set_pointer_filter(eng::PointerFilter::IGNORE);

    // Shares the picture's centre, y = 14 + 48 = 20 + 42 = 62, so both looks sit at the same spot.
    // The corner radius of 42 is half the side, which makes the badge a circle.
    _badge = make_child<eng::Panel>("UnknownBadge");
    _badge->set_rect(eng::Rect((CARD_WIDTH - 84.0) * 0.5, 20.0, 84.0, 84.0));
    _badge->set_pointer_filter(eng::PointerFilter::IGNORE);
    eng::BoxStyle badge = eng::BoxStyle::filled(eng::Color(0.84, 0.80, 0.72, 1.0), 42.0);
    badge.border_color = UNDISCOVERED_COLOR;
    badge.set_border_width_all(3.0);
    _badge->set_style(badge);
    auto* mark = _badge->make_child<eng::Label>("Mark");
    mark->place_at_preset(eng::AnchorPreset::FILL_PARENT);
    mark->set_text("?");
    mark->set_font_size(48);
    mark->set_bold(true);
    mark->set_font_color(UNDISCOVERED_COLOR);
    mark->set_horizontal_alignment(eng::HorizontalAlignment::CENTER);
    mark->set_vertical_alignment(eng::VerticalAlignment::CENTER);

    _name = text_label(*this, "NameLabel", NAME_SIDE, NAME_FONT_SIZE);
    _description = text_label(*this, "DescriptionLabel", TEXT_SIDE, DESCRIPTION_FONT_SIZE);
    _description->set_default_color(DESCRIPTION_COLOR);
    layout_texts();
}

// Works from the top down, since the text starts where the measured name ends. With a name 64 high
// the text starts at 116 + 64 + 4 = 184; a text 120 high then needs 184 + 120 + 12 = 316, while
// one 60 high needs 256 and the card keeps its 300.
void CollectionItemCard::layout_texts() {
    // The texts are laid out at the card's own width; the grid keeps every card that wide.
    const double name_height = std::ceil(_name->get_content_height());
    _name->set_rect(eng::Rect(NAME_SIDE, NAME_TOP, CARD_WIDTH - 2.0 * NAME_SIDE, name_height));
    const double text_top = NAME_TOP + name_height + NAME_TEXT_GAP;
    const double text_height = std::ceil(_description->get_content_height());
    _description->set_rect(eng::Rect(TEXT_SIDE, text_top, CARD_WIDTH - 2.0 * TEXT_SIDE, text_height));
    const double height = std::max(CARD_HEIGHT, text_top + text_height + BOTTOM_PAD);
    // Set on a real change only, because on_resized leads back here and would otherwise set the
    // minimum again at each resize.
    if (get_min_size().y != height) {
        set_min_size(eng::Vector2(CARD_WIDTH, height));
    }
}

// A resize can arrive while build is still making the parts. The description is made last, so once
// it exists the name does too.
void CollectionItemCard::on_resized() {
    // The face fills the card; the texts keep their places from the top.
    if (_description != nullptr) {
        layout_texts();
    }
}

// Can be called again on the same card. A null item counts as undiscovered whatever the flag says,
// so the code below may use the item freely when _discovered is true.
void CollectionItemCard::setup(std::shared_ptr<Item> item, bool is_discovered, RunState* run_state) {
    _item = std::move(item);
    _discovered = is_discovered && _item != nullptr;
    // A press begun on the former item must not end as a tap on the new one.
    _press_active = false;
    _star->set_visible(_discovered);
    _visual->set_visible(_discovered);
    _badge->set_visible(!_discovered);
    ItemText::apply_item_name_wrap(*_name);
    ItemText::apply_rich_text_locale_wrap(*_description);
    if (_discovered) {
        _visual->set_item(_item);
        _name->set_text(ItemText::item_name_rich(_item.get()));
        _description->set_text(ItemDescription::card_text_rich_left(_item.get(), run_state));
    } else {
        _visual->set_item(nullptr);
        // The same colour as UNDISCOVERED_COLOR, written as text markup; change the two together.
        const std::string grey = "[color=#948977]";
        _name->set_text(grey + "[b]???[/b][/color]");
        _description->set_text(grey + eng::Translation::instance().tr("NOT_DISCOVERED") + "[/color]");
    }
    // New text changes the heights without resizing the card, so on_resized cannot be relied on
    // here.
    layout_texts();
}

void CollectionItemCard::handle_pointer_input(const eng::InputEvent& event) {
    if (!_discovered) {
        return;
    }
    if (event.is_pointer_press()) {
        _press_active = true;
        _press_start = event.position;
        mark_input_handled();
        return;
    }
    if (event.is_pointer_motion()) {
        // Once the pointer has strayed too far the tap is lost for good: moving 15 px away and
        // back to the start does not bring it back.
        if (_press_active && (event.position - _press_start).length() > TAP_MOVE_THRESHOLD) {
            _press_active = false;
        }
        return;
    }
    if (event.is_pointer_release()) {
        // The distance is checked again, since a release can land far off without a motion event
        // before it.
        const bool tapped = _press_active && (event.position - _press_start).length() <= TAP_MOVE_THRESHOLD;
        _press_active = false;
        if (tapped) {
            mark_input_handled();
            detail_requested.emit(_item, get_global_rect());
        }
    }
}

// The index is ignored because the card tracks a single press.
void CollectionItemCard::on_pointer_cancelled(int) {
    _press_active = false;
}

}  // namespace game
