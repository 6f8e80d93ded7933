/*
 * Builds a row of button, label and button, and redraws it from a LoadoutPaging value. The
 * constructor makes the parts, hides the widget and lays them out. From then on, show_paging
 * pushes each new paging state into the parts, while on_resized moves them without touching that
 * state.
 */
#include "game/screens/loadout/loadout_pager.h"

#include <algorithm>
#include <utility>

#include "engine/ui/box_style.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/text_alignment.h"
#include "game/screens/loadout/loadout_paging.h"
#include "game/screens/loadout/pager_arrow.h"

namespace game {

namespace {

constexpr eng::Color PAGE_LABEL_COLOR{0.18f, 0.10f, 0.02f, 1.0f};
constexpr int PAGE_LABEL_FONT_SIZE = 26;

eng::BoxStyle button_style(eng::Color fill, eng::Color border) {
    eng::BoxStyle style = eng::BoxStyle::filled(fill, 14.0);
    style.border_color = border;
    style.set_border_width_all(3.0);
    return style;
}

// Returns the button and hands its arrow back through the reference, so one call fills both
// members of a side. The arrow is a child that fills the button, and its colour is left to
// show_paging.
eng::Button* make_button(eng::Widget& parent, const char* name, bool points_left, PagerArrow*& arrow) {
    auto* button = parent.make_child<eng::Button>(name);
    button->set_min_size({LoadoutPager::BUTTON_SIZE, LoadoutPager::BUTTON_SIZE});
    // Parchment keys, so the dark arrow reads on every state; the arrow's colour tells the state.
    const eng::Color border{0.45f, 0.31f, 0.16f, 1.0f};
    using State = eng::Button::State;
    button->set_style(State::NORMAL, button_style({0.99f, 0.94f, 0.82f, 1.0f}, border));
    button->set_style(State::HOVER, button_style({1.0f, 0.97f, 0.88f, 1.0f}, border));
    button->set_style(State::PRESSED, button_style({0.88f, 0.79f, 0.60f, 1.0f}, border));
    button->set_style(State::DISABLED,
                      button_style({0.86f, 0.80f, 0.68f, 1.0f}, {0.60f, 0.55f, 0.46f, 1.0f}));
    arrow = button->make_child<PagerArrow>(points_left);
    arrow->place_at_preset(eng::AnchorPreset::FILL_PARENT);
    return button;
}

}  // namespace

LoadoutPager::LoadoutPager(std::string name) : eng::Widget(std::move(name)) {
    set_pointer_filter(eng::PointerFilter::PASS);
    previous_button = make_button(*this, "PreviousButton", true, previous_arrow);
    page_label = make_child<eng::Label>("PageLabel", "1 / 1");
    page_label->set_horizontal_alignment(eng::HorizontalAlignment::CENTER);
    page_label->set_vertical_alignment(eng::VerticalAlignment::CENTER);
    page_label->set_font_size(PAGE_LABEL_FONT_SIZE);
    page_label->set_font_color(PAGE_LABEL_COLOR);
    page_label->set_pointer_filter(eng::PointerFilter::IGNORE);
    next_button = make_button(*this, "NextButton", false, next_arrow);
    // A pager that has not yet been given a paging state stays hidden, which matches the one page
    // a new LoadoutPaging starts with.
    hide();
    _layout_parts();
}

void LoadoutPager::show_paging(const LoadoutPaging& paging) {
    set_visible(paging.is_pager_visible());
    previous_button->set_disabled(!paging.can_go_previous());
    next_button->set_disabled(!paging.can_go_next());
    // The arrow is a widget of its own with its own colour, so it is set from the same condition
    // as the button's disabled state. Keep the two in step.
    previous_arrow->set_color(paging.can_go_previous() ? PAGER_ARROW_ENABLED : PAGER_ARROW_DISABLED);
    next_arrow->set_color(paging.can_go_next() ? PAGER_ARROW_ENABLED : PAGER_ARROW_DISABLED);
    page_label->set_text(paging.label_text());
}

eng::Vector2 LoadoutPager::get_content_min_size() const {
    return {BUTTON_SIZE * 2.0 + LABEL_WIDTH, BUTTON_SIZE};
}

void LoadoutPager::on_resized() {
    _layout_parts();
}

void LoadoutPager::_layout_parts() {
    // The parts are null until the constructor has made them. A layout pass that comes earlier is
    // skipped, and the constructor's closing call does it instead.
    if (previous_button == nullptr || next_button == nullptr || page_label == nullptr) {
        return;
    }
    const eng::Vector2 size = get_size();
    const double group_width = BUTTON_SIZE * 2.0 + LABEL_WIDTH;
    // The three parts are centred as one group 232 wide. In a width of 584, left is 176, so the
    // label starts at 232, the next button at 352, and the group ends at 408. In a width below 232
    // the difference is negative and left stays 0, so the group runs over the right edge rather
    // than both.
    const double left = std::max(0.0, (size.x - group_width) * 0.5);
    const double top = std::max(0.0, (size.y - BUTTON_SIZE) * 0.5);
    previous_button->set_rect({left, top, BUTTON_SIZE, BUTTON_SIZE});
    page_label->set_rect({left + BUTTON_SIZE, top, LABEL_WIDTH, BUTTON_SIZE});
    next_button->set_rect({left + BUTTON_SIZE + LABEL_WIDTH, top, BUTTON_SIZE, BUTTON_SIZE});
}

}  // namespace game
