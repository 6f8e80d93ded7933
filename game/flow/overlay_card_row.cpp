/*
 * Builds the shared nodes top down in 720 by 1280 design units and hands back the box that holds
 * the pile. The overlay and its backdrop fill their parent, while the boxes, cards and pile get
 * explicit rectangles worked out from the layout. Nothing is remembered between calls, so a second
 * call on the same overlay adds a second set of nodes.
 */
#include "game/flow/overlay_card_row.h"

#include "engine/core/math.h"
#include "engine/ui/box_style.h"
#include "engine/ui/panel.h"
#include "engine/ui/widget.h"
#include "game/flow/overlay_card_deck.h"
#include "game/screens/widgets/roll_slot.h"

namespace game {

namespace {

constexpr double DESIGN_WIDTH = 720.0;
constexpr double DESIGN_HEIGHT = 1280.0;
constexpr eng::Color BACKDROP_COLOR{0.04f, 0.03f, 0.08f, 0.72f};

eng::Widget* make_box(eng::Node* parent, const char* name, eng::Rect rect) {
    auto* box = parent->make_child<eng::Widget>(name);
    box->set_rect(rect);
    box->set_pointer_filter(eng::PointerFilter::PASS);
    return box;
}

}  // namespace

eng::Widget* OverlayCardRow::build(eng::Widget& overlay, const Layout& layout) {
    overlay.place_at_preset(eng::AnchorPreset::FILL_PARENT);
    auto* backdrop = overlay.make_child<eng::Panel>("Backdrop");
    backdrop->place_at_preset(eng::AnchorPreset::FILL_PARENT);
    // Dims the board behind without hiding it: the player still sees where the balls will play.
    backdrop->set_style(eng::BoxStyle::filled(BACKDROP_COLOR, 0.0));
    eng::Widget* margin = make_box(&overlay, "Margin", eng::Rect(0, 0, DESIGN_WIDTH, DESIGN_HEIGHT));
    eng::Widget* vbox = make_box(margin, "VBox", eng::Rect(0, 0, DESIGN_WIDTH, DESIGN_HEIGHT));
    eng::Widget* slots =
        make_box(vbox, "Slots", eng::Rect(0, layout.slots_top, DESIGN_WIDTH, layout.card_height));
    // Three cards 200 wide with a gap of 20 make a row of 640, so the first card starts at 40 and
    // the second at 260. With a count of zero the width is meaningless, but the loop then places
    // nothing.
    const double row_width = layout.count * layout.card_width + (layout.count - 1) * layout.gap;
    for (int i = 0; i < layout.count; ++i) {
        auto* card = slots->make_child<RollSlot>();
        card->set_name(layout.slot_prefix + std::to_string(i));
        card->index = i;
        card->set_min_size(eng::Vector2(layout.card_width, layout.card_height));
        card->set_rect(eng::Rect((DESIGN_WIDTH - row_width) * 0.5 + i * (layout.card_width + layout.gap), 0.0,
                                 layout.card_width, layout.card_height));
        card->set_enabled(false);
    }
    eng::Widget* deck_slot = make_box(vbox, "DeckSlot", eng::Rect(0, layout.deck_top, DESIGN_WIDTH, 300));
    auto* deck = deck_slot->make_child<OverlayCardDeck>();
    // 306 units on either side of a pile 108 wide make up the 720 of the design width.
    deck->set_rect(eng::Rect(306, 0, 108, 160));
    return deck_slot;
}

}  // namespace game
