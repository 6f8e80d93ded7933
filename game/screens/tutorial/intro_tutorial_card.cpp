/*
 * Stacks three labels in a column of fixed width and sizes the card to hold them. The constructor
 * creates the labels and `set_texts` fills them; both end in `layout_texts`, so the card has a
 * valid size even before it has texts.
 */
#include "game/screens/tutorial/intro_tutorial_card.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/label.h"

namespace game {

namespace {

const eng::Color TITLE_COLOR(0.14f, 0.08f, 0.02f, 1.0f);
const eng::Color BODY_COLOR(0.32f, 0.20f, 0.08f, 1.0f);
const eng::Color HINT_COLOR(0.58f, 0.15f, 0.04f, 1.0f);

eng::Label* card_text(eng::Widget& card, const char* name, int size, eng::Color color, bool wrap) {
    auto* label = card.make_child<eng::Label>(name);
    label->set_font_size(size);
    label->set_font_color(color);
    label->set_pointer_filter(eng::PointerFilter::IGNORE);
    // Only the title reaches this size, so it alone is bold.
    label->set_bold(size >= IntroTutorialCard::TITLE_FONT_SIZE);
    if (wrap) {
        label->set_autowrap_mode(eng::WrapMode::WORD);
    }
    return label;
}

}  // namespace

IntroTutorialCard::IntroTutorialCard() : eng::Widget("CardText") {
    set_pointer_filter(eng::PointerFilter::IGNORE);
    _title = card_text(*this, "Title", TITLE_FONT_SIZE, TITLE_COLOR, false);
    _body = card_text(*this, "Body", BODY_FONT_SIZE, BODY_COLOR, true);
    _hint = card_text(*this, "Hint", HINT_FONT_SIZE, HINT_COLOR, true);
    layout_texts();
}

void IntroTutorialCard::set_texts(const std::string& title, const std::string& body,
                                  const std::string& hint) {
    _title->set_text(title);
    _body->set_text(body);
    _hint->set_text(hint);
    layout_texts();
}

void IntroTutorialCard::layout_texts() {
    // Each text is given the column's width first, since a wrapped text's height follows from
    // the width it wraps at.
    double y = PADDING_Y;
    for (eng::Label* label : {_title, _body, _hint}) {
        label->set_rect(eng::Rect(PADDING_X, y, text_width(), 0.0));
        const double height = std::ceil(label->get_content_min_size().y);
        label->set_size(eng::Vector2(text_width(), height));
        y += height + SPACING;
    }
    // The loop also adds a gap after the last text, which is taken off here. Text heights of 42,
    // 30 and 28 leave `y` at 142, so 152 is needed and the minimum of 174 still decides.
    const double needed = y - SPACING + PADDING_Y;
    set_size(eng::Vector2(MIN_SIZE.x, std::max(MIN_SIZE.y, needed)));
}

}  // namespace game
