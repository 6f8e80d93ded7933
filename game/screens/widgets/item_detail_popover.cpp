/*
 * Shows an item's name, stats, tags, description and keyword cards in a floating panel next to an
 * anchor. The constructor builds the fixed widgets once and leaves them hidden; `show_for` stores
 * the item, sets the width, fills and measures the contents and places the result last, since the
 * position depends on the size. Tag chips and keyword cards are rebuilt on each fill, while the
 * other texts reuse their labels. A locale change refills from the item and run state, which are
 * kept until `hide_popover` drops them.
 */
#include "game/screens/widgets/item_detail_popover.h"

#include <algorithm>

#include "engine/core/deferred_calls.h"
#include "engine/core/input_event.h"
#include "engine/core/object_id.h"
#include "engine/core/translation.h"
#include "engine/render/draw_list.h"
#include "engine/render/utf8.h"
#include "engine/ui/box_style.h"
#include "engine/ui/hbox.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/theme.h"
#include "engine/ui/vbox.h"
#include "game/itemtext/item_description.h"
#include "game/itemtext/item_text.h"
#include "game/run/shop_price_resolver.h"
#include "game/screens/widgets/keyword_strip.h"

namespace game {

namespace {

constexpr double KEYWORD_CARD_SEPARATION = 8.0;
constexpr double TAG_CHIP_SEPARATION = 8.0;
constexpr double KEYWORD_TEXT_SEPARATION = 2.0;

/// A rounded box with a one-pixel border and inner margins of `across` left and right and
/// `down` top and bottom: the panel, a keyword card and a tag chip.
eng::BoxStyle panel_style(eng::Color bg, eng::Color border, double radius, double across, double down) {
    eng::BoxStyle style = eng::BoxStyle::filled(bg, radius);
    style.border_color = border;
    style.set_border_width_all(1.0);
    style.set_content_margins(across, down, across, down);
    return style;
}

/// A rich text that grows to fit its text, with one size for all its fonts.
eng::RichText* fitted_text(eng::Widget& parent, const char* name, int font_size, eng::Color color) {
    auto* label = parent.make_child<eng::RichText>(name);
    label->set_all_font_sizes(font_size);
    label->set_default_color(color);
    label->set_fit_content(true);
    return label;
}

constexpr eng::Color rgb(float r, float g, float b, float a = 1.0f) {
    return eng::Color(r, g, b, a);
}

/// Text, background and border of each tag's chip.
struct TagChip {
    Item::Tag tag;
    ItemDetailPopover::ChipColors colors;
};
using Tag = Item::Tag;
constexpr TagChip TAG_CHIPS[] = {
    {Tag::MONEY, {rgb(1.0f, 0.95f, 0.68f), rgb(0.95f, 0.64f, 0.12f, 0.2f), rgb(1.0f, 0.82f, 0.32f, 0.5f)}},
    {Tag::SPORTS, {rgb(0.75f, 1.0f, 0.82f), rgb(0.16f, 0.68f, 0.34f, 0.2f), rgb(0.38f, 0.92f, 0.52f, 0.48f)}},
    {Tag::BILLIARD,
     {rgb(0.78f, 1.0f, 0.9f), rgb(0.05f, 0.54f, 0.36f, 0.22f), rgb(0.25f, 0.9f, 0.58f, 0.48f)}},
    {Tag::FOOD, {rgb(0.94f, 1.0f, 0.72f), rgb(0.46f, 0.66f, 0.16f, 0.23f), rgb(0.76f, 0.92f, 0.32f, 0.5f)}},
    {Tag::MINE, {rgb(0.82f, 0.95f, 1.0f), rgb(0.13f, 0.56f, 0.68f, 0.22f), rgb(0.42f, 0.82f, 0.96f, 0.48f)}},
    {Tag::SPACE, {rgb(0.78f, 0.86f, 1.0f), rgb(0.18f, 0.34f, 0.86f, 0.22f), rgb(0.48f, 0.62f, 1.0f, 0.48f)}},
    {Tag::ANIMAL, {rgb(1.0f, 0.86f, 0.7f), rgb(0.78f, 0.34f, 0.14f, 0.2f), rgb(1.0f, 0.58f, 0.3f, 0.46f)}},
    {Tag::SATANIC, {rgb(1.0f, 0.74f, 0.86f), rgb(0.76f, 0.1f, 0.28f, 0.23f), rgb(1.0f, 0.34f, 0.5f, 0.5f)}},
    {Tag::TOOL, {rgb(0.92f, 0.92f, 0.98f), rgb(0.42f, 0.46f, 0.58f, 0.24f), rgb(0.72f, 0.76f, 0.9f, 0.44f)}},
    {Tag::GEM, {rgb(0.9f, 0.78f, 1.0f), rgb(0.48f, 0.18f, 0.82f, 0.23f), rgb(0.78f, 0.5f, 1.0f, 0.5f)}},
    {Tag::BOMB, {rgb(1.0f, 0.78f, 0.72f), rgb(0.78f, 0.16f, 0.12f, 0.23f), rgb(1.0f, 0.38f, 0.3f, 0.5f)}},
};
/// Any other tag's chip: neutral gold.
constexpr ItemDetailPopover::ChipColors OTHER_TAG_CHIP{
    rgb(1.0f, 0.93f, 0.72f), rgb(1.0f, 0.86f, 0.42f, 0.16f), rgb(1.0f, 0.86f, 0.42f, 0.42f)};

}  // namespace

ItemDetailPopover::ChipColors ItemDetailPopover::chip_colors(Item::Tag tag) {
    for (const TagChip& chip : TAG_CHIPS) {
        if (chip.tag == tag)
            return chip.colors;
    }
    return OTHER_TAG_CHIP;
}

// Takes the tightest of three limits: a share of the screen, the same share of the bounds, and the
// bounds less both margins. The keyword card's width is a floor that wins over all three, so in
// very narrow bounds the result can be wider than they allow; `place` then keeps the left edge in
// view.
double ItemDetailPopover::popover_width(double screen_width, const eng::Rect& bounds) {
    const double limit =
        std::min({POPOVER_SCREEN_WIDTH_RATIO * screen_width, POPOVER_SCREEN_WIDTH_RATIO * bounds.size.x,
                  bounds.size.x - 2.0 * EDGE_MARGIN});
    return std::max(KEYWORD_CARD_WIDTH, limit);
}

// Centres the popover under the anchor, moves it above when the space below is too short, then
// pulls it inside the margins. A popover 300 wide under an anchor at x 100 and 80 wide would start
// at 100 + 40 - 150 = -10, so with bounds starting at 0 it is moved to the left margin.
eng::Vector2 ItemDetailPopover::place(eng::Vector2 size, const eng::Rect& anchor, const eng::Rect& bounds) {
    double x = anchor.position.x + anchor.size.x * 0.5 - size.x * 0.5;
    double y = anchor.position.y + anchor.size.y + ANCHOR_GAP;
    const double bottom = bounds.position.y + bounds.size.y;
    // The space above is not tested here. If it is too short as well, the limits applied below
    // push the popover back down, where it may cover the anchor.
    if (y + size.y > bottom - EDGE_MARGIN)
        y = anchor.position.y - ANCHOR_GAP - size.y;
    // Not std::clamp: when the popover is larger than the bounds the lower end must win.
    auto keep = [](double value, double low, double high) { return std::max(low, std::min(value, high)); };
    x = keep(x, bounds.position.x + EDGE_MARGIN, bounds.position.x + bounds.size.x - size.x - EDGE_MARGIN);
    y = keep(y, bounds.position.y + EDGE_MARGIN, bottom - size.y - EDGE_MARGIN);
    return {x, y};
}

// Tries sizes one by one from the largest and takes the first that fits. At the minimum size it
// stops even if the text is still too wide, so a caller has to cope with overflow; the keyword
// titles clip it.
int ItemDetailPopover::fit_keyword_title_size(const std::function<double(int)>& width_at, double available) {
    int size = KEYWORD_TITLE_FONT_SIZE;
    while (size > KEYWORD_TITLE_MIN_FONT_SIZE && width_at(size) > available)
        --size;
    return size;
}

// Drops everything from a `[` to the next `]`, so "[b]Ab[/b]c" becomes "Abc". Bracketed words
// meant as plain text go too, and a `[` that is never closed drops the rest of the string.
std::string ItemDetailPopover::strip_bbcode(const std::string& rich) {
    std::string out;
    size_t i = 0;
    while (i < rich.size()) {
        if (rich[i] == '[') {
            const size_t close = rich.find(']', i);
            if (close == std::string::npos)
                break;
            i = close + 1;
            continue;
        }
        out += rich[i++];
    }
    return out;
}

ItemDetailPopover::ItemDetailPopover() {
    set_name("ItemDetailPopover");
    set_pointer_filter(eng::PointerFilter::STOP);
    set_z_index(LAYER);
    _stack = make_child<eng::VBox>("Stack");
    _stack->set_separation(KEYWORD_PANEL_GAP);
    _panel = _stack->make_child<eng::Panel>("Panel");
    eng::BoxStyle style = panel_style(BG_COLOR, KEYWORD_CARD_BORDER_COLOR, 14.0, 18.0, 14.0);
    // Only the main panel has a shadow, so it is added to the common style here, before the style
    // is handed over.
    style.shadow_color = SHADOW_COLOR;
    style.shadow_size = 10.0;
    style.shadow_offset = eng::Vector2(0.0, 4.0);
    _panel->set_style(style);
    _column = _panel->make_child<eng::VBox>("Column");
    _column->set_separation(6.0);

    _name = fitted_text(*_column, "Name", NAME_FONT_SIZE, NAME_COLOR);
    ItemText::apply_item_name_wrap(*_name);

    _stats_row = _column->make_child<eng::HBox>("Stats");
    _stats_left = fitted_text(*_stats_row, "StatsLeft", STATS_FONT_SIZE, STATS_COLOR);
    _stats_right = fitted_text(*_stats_row, "StatsRight", STATS_FONT_SIZE, STATS_COLOR);
    // Both halves grow to share the row, which puts the right-aligned text at the panel's far
    // edge.
    _stats_left->set_layout_horizontal(eng::LayoutPolicy::growing());
    _stats_right->set_layout_horizontal(eng::LayoutPolicy::growing());
    _stats_right->set_horizontal_alignment(eng::HorizontalAlignment::RIGHT);

    _tag_row = _column->make_child<eng::HBox>("Tags");
    _tag_row->set_separation(TAG_CHIP_SEPARATION);

    _description = fitted_text(*_column, "Description", DESCRIPTION_FONT_SIZE, DESCRIPTION_COLOR);
    _description->set_wrap_mode(eng::WrapMode::ANY_CHAR);
    _description->set_horizontal_alignment(eng::HorizontalAlignment::LEFT);

    _strip = _stack->make_child<KeywordStrip>();
    _keyword_row = _strip->make_child<eng::HBox>("Keywords");
    _keyword_row->set_separation(KEYWORD_CARD_SEPARATION);
    // The row and the cards in it ignore the pointer, leaving it to the strip around them.
    _keyword_row->set_pointer_filter(eng::PointerFilter::IGNORE);

    // Has to follow the creation of the name, the description and the strip, as it sets the
    // minimum size of all three.
    _apply_width(DEFAULT_POPOVER_WIDTH);
    hide();
}

ItemDetailPopover::~ItemDetailPopover() = default;

void ItemDetailPopover::on_ready() {
    _apply_width(_width);
    eng::Translation::instance().locale_changed.connect(id(), [this](const std::string&) {
        // Same item, same place: only the language of what it says changes.
        if (item != nullptr && is_visible()) {
            _fill_and_size();
        }
    });
}

// Filling comes first because the stack's minimum size follows from the new texts, chips and
// cards. The popover then takes exactly the stack's size, which `show_for` needs for placing it
// and `contains_global_point` for its hit test.
void ItemDetailPopover::_fill_and_size() {
    _fill();
    const eng::Vector2 size = _stack->get_required_min_size();
    _stack->set_rect(eng::Rect(eng::Vector2(), size));
    set_size(size);
}

// The texts get the width left inside the panel's padding, but never less than a keyword card's
// width. The strip lies outside the panel and so gets the full width. A minimum height of zero
// leaves the texts' height to their wrapping.
void ItemDetailPopover::_apply_width(double width) {
    _width = width;
    const eng::Vector2 text_width(std::max(KEYWORD_CARD_WIDTH, width - PANEL_HORIZONTAL_PADDING), 0.0);
    _description->set_min_size(text_width);
    _name->set_min_size(text_width);
    _strip->set_min_size(eng::Vector2(width, KEYWORD_SCROLL_HEIGHT));
}

int ItemDetailPopover::tag_chip_count() const {
    return _tag_row->get_child_count();
}

int ItemDetailPopover::keyword_card_count() const {
    return _keyword_row->get_child_count();
}

// A null item closes the popover. Otherwise the order matters: the width decides how the texts
// wrap, the wrapped texts decide the size, and the size decides the position. `run_state_` is kept
// and read again when the locale changes, so it must stay valid until the popover is hidden or
// shown with another.
void ItemDetailPopover::show_for(std::shared_ptr<Item> value, const eng::Rect& anchor,
                                 const eng::Rect& bounds, RunState* run_state_, bool show_refund) {
    if (value == nullptr) {
        hide_popover();
        return;
    }
    item = std::move(value);
    run_state = run_state_;
    show_sell_refund = show_refund;
    _apply_width(popover_width(eng::Widget::viewport_size().x, bounds));
    show();
    _fill_and_size();
    set_global_position(place(get_size(), anchor, bounds));
}

// Lets go of the item and the run state, so a hidden popover keeps neither, and resets the strip's
// gesture so none carries over to the next item.
void ItemDetailPopover::hide_popover() {
    item.reset();
    run_state = nullptr;
    show_sell_refund = false;
    _strip->reset_gesture();
    _clear_row(_tag_row);
    _clear_row(_keyword_row);
    hide();
}

bool ItemDetailPopover::contains_global_point(eng::Vector2 point) const {
    // The rectangle outlives hiding, so visibility has to be tested first. Points exactly on any
    // of the four edges count as inside.
    if (!is_visible())
        return false;
    const eng::Rect rect = get_global_rect();
    return point.x >= rect.position.x && point.y >= rect.position.y &&
           point.x <= rect.position.x + rect.size.x && point.y <= rect.position.y + rect.size.y;
}

void ItemDetailPopover::_clear_row(eng::Widget* row) {
    // Removes children from the last one back. The loop relies on each `free_later` lowering the
    // child count at once; if the child stayed in the row until its deletion, the loop would not
    // end.
    while (row->get_child_count() > 0)
        row->get_child(row->get_child_count() - 1)->free_later();
}

// Writes the current item into the widgets without resizing anything, so it is run through
// `_fill_and_size`. The item must not be null: `show_for` and the locale handler both check that
// before coming here.
void ItemDetailPopover::_fill() {
    Item* shown = item.get();
    // Whole words in English, any character in Chinese; asked each time, the locale may change.
    ItemText::apply_rich_text_locale_wrap(*_description);
    _name->set_text(ItemText::item_name_rich(shown, false, true));

    // The refund is worked out only when it is to be shown; otherwise -1.0 is passed in its place.
    const double price = show_sell_refund ? ShopPriceResolver::get_sell_refund(shown, run_state) : -1.0;
    const eng::Dictionary stats = ItemText::stats_summary_split(*shown, run_state, price);
    _stats_left->set_text(stats.get("left").as_string());
    _stats_right->set_text(stats.get("right").as_string());

    // The popover is reused for other items and languages, so the previous chips have to go before
    // new ones are added.
    _clear_row(_tag_row);
    eng::Translation& translation = eng::Translation::instance();
    for (Item::Tag tag : shown->tags) {
        const ChipColors colors = chip_colors(tag);
        auto* chip = _tag_row->make_child<eng::Panel>("Chip");
        chip->set_style(panel_style(colors.background, colors.border, 7.0, 10.0, 3.0));
        auto* text = chip->make_child<eng::Label>(
            "Text", translation.tr(std::string("rule.tag.") + Item::tag_name(tag)));
        text->set_font_size(TAG_LABEL_FONT_SIZE);
        text->set_font_color(colors.text);
    }
    _tag_row->set_visible(!shown->tags.empty());

    const std::string description = ItemDescription::detail_text_rich_dark(shown, run_state);
    _description->set_text(description);
    _description->set_visible(!description.empty());

    _clear_row(_keyword_row);
    const std::vector<eng::Dictionary> cards =
        ItemDescription::keyword_explanations_rich_dark(shown, run_state);
    _strip->set_visible(!cards.empty());
    // Done before the early return, so the gesture is reset even when the new item has no keyword
    // cards.
    _strip->reset_gesture();
    if (cards.empty())
        return;
    // Starts the new cards from the first one, wherever the previous item's strip had been
    // scrolled to.
    _strip->set_scroll_horizontal(0.0);
    for (const eng::Dictionary& card : cards) {
        auto* panel = _keyword_row->make_child<eng::Panel>("KeywordCard");
        panel->set_style(panel_style(KEYWORD_CARD_BG_COLOR, KEYWORD_CARD_BORDER_COLOR, 8.0, 10.0, 8.0));
        panel->set_min_size(eng::Vector2(KEYWORD_CARD_WIDTH, KEYWORD_CARD_HEIGHT));
        panel->set_pointer_filter(eng::PointerFilter::IGNORE);
        auto* column = panel->make_child<eng::VBox>("Texts");
        column->set_separation(KEYWORD_TEXT_SEPARATION);
        // The 20 is the card's left and right inner margin, 10 each in the style set above; the
        // two must change together.
        const eng::Vector2 card_text_width(KEYWORD_CARD_WIDTH - 20.0, 0.0);
        auto* title = fitted_text(*column, "Title", KEYWORD_TITLE_FONT_SIZE, NAME_COLOR);
        // The title stays on one line and is clipped at the label's edge, so a long one has to be
        // shrunk by `_fit_title` to be readable in full.
        title->set_wrap_mode(eng::WrapMode::NONE);
        title->set_clip_children(true);
        title->set_min_size(card_text_width);
        title->set_text(card.get("title_rich").as_string());
        auto* detail = fitted_text(*column, "Detail", KEYWORD_DETAIL_FONT_SIZE, DESCRIPTION_COLOR);
        detail->set_min_size(card_text_width);
        ItemText::apply_rich_text_locale_wrap(*detail);
        detail->set_text(card.get("detail_rich").as_string());
        _fit_title(title);
        // Once more when the row has given the label its final width; the card may be gone by then.
        const eng::ObjectId title_id = title->id();
        // Captures the id instead of the label's pointer, since another fill or a hide can free
        // the card before this runs; the lookup then finds no label and nothing is done.
        eng::DeferredCalls::push([this, title_id] {
            if (auto* label = dynamic_cast<eng::RichText*>(eng::object_from_id(title_id)))
                _fit_title(label);
        });
    }
}

// Sets the largest title size that fits the label. Each call searches again from the full size, so
// the deferred second call can enlarge a title as well as shrink it.
void ItemDetailPopover::_fit_title(eng::RichText* title) {
    double available = title->get_size().x;
    // Before its first layout the label may have no width yet, so its minimum width stands in.
    // With neither known the font size is left as it is.
    if (available <= 0.0)
        available = title->get_min_size().x;
    if (available <= 0.0)
        return;
    // The markup has to be removed before measuring, or its characters would count towards the
    // width and shrink the title too far.
    const std::u32string text = eng::Utf8::decode(strip_bbcode(title->get_text()));
    eng::TextMetrics& metrics = title->get_theme().text_metrics();
    // Adds up the advance of each character at the given size, and is called once for every size
    // tried.
    auto width_at = [&](int size) {
        double width = 0.0;
        for (char32_t c : text)
            width += metrics.advance(size, false, c);  // the title's normal font
        return width;
    };
    title->set_all_font_sizes(fit_keyword_title_size(width_at, available));
}

void ItemDetailPopover::handle_pointer_input(const eng::InputEvent& event) {
    // Presses on the panel stop here so they never reach what lies beneath.
    if (event.is_pointer_press() || event.is_pointer_release())
        mark_input_handled();
}

// Nothing is painted here: the panel, chips and cards are child widgets with styles of their own.
void ItemDetailPopover::draw(eng::DrawList& /*list*/) {}

}  // namespace game
