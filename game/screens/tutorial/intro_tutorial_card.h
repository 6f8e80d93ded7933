#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/ui/widget.h"

namespace eng {
class Label;
}  // namespace eng

namespace game {

/// The texts of a tutorial step's hint card: a title, a body and a hint line in a column at the
/// card's fixed width. The card grows downwards with what its texts need in the current language
/// (a body that wraps to a second line pushes the hint down rather than running into it), and is
/// never smaller than `MIN_SIZE`. Its node is named "CardText", with "Title", "Body" and "Hint"
/// below it; the warm yellow panel behind it is its owner's, sized to `get_size()`. Ignores the
/// pointer, as everything of the tutorial does.
class IntroTutorialCard : public eng::Widget {
public:
    static constexpr eng::Vector2 MIN_SIZE{636.0, 174.0};
    static constexpr double PADDING_X = 24.0;
    static constexpr double PADDING_Y = 18.0;
    static constexpr double SPACING = 8.0;
    static constexpr int TITLE_FONT_SIZE = 34;
    static constexpr int BODY_FONT_SIZE = 25;
    static constexpr int HINT_FONT_SIZE = 23;

    IntroTutorialCard();

    /// Sets the three texts (already translated) and sizes the card and its column to them.
    void set_texts(const std::string& title, const std::string& body, const std::string& hint);

    /// The width the texts have inside the card's side padding.
    static double text_width() { return MIN_SIZE.x - 2.0 * PADDING_X; }

    eng::Label* title_label() const { return _title; }
    eng::Label* body_label() const { return _body; }
    eng::Label* hint_label() const { return _hint; }

private:
    void layout_texts();

    eng::Label* _title = nullptr;
    eng::Label* _body = nullptr;
    eng::Label* _hint = nullptr;
};

}  // namespace game
