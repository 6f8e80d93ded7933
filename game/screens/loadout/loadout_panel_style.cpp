/*
 * Static helpers that add styled children to a section or set a widget's anchors and offsets.
 * Widgets are placed relative to the section's edges or centre, so they follow its size; only
 * grid_top_offset works from a measured height, and its caller has to ask again when that height
 * changes.
 */
#include "game/screens/loadout/loadout_panel_style.h"

#include <algorithm>

#include "engine/ui/box_style.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/text_alignment.h"
#include "engine/ui/widget.h"
#include "game/screens/loadout/loadout_pager.h"

namespace game {

void LoadoutPanelStyle::add_section_background(eng::Widget& section, eng::Color fill) {
    auto* background = section.make_child<eng::Panel>("Background");
    eng::BoxStyle style = eng::BoxStyle::filled(fill, SECTION_CORNER_RADIUS);
    style.border_color = SECTION_BORDER;
    style.set_border_width_all(3.0);
    background->set_style(style);
    background->set_pointer_filter(eng::PointerFilter::IGNORE);
    background->place_at_preset(eng::AnchorPreset::FILL_PARENT);
}

eng::Label* LoadoutPanelStyle::add_section_title(eng::Widget& section, const std::string& name,
                                                 eng::Color color) {
    auto* title = section.make_child<eng::Label>(name);
    title->set_font_size(SECTION_TITLE_FONT_SIZE);
    title->set_bold(true);
    title->set_font_color(color);
    title->set_horizontal_alignment(eng::HorizontalAlignment::CENTER);
    title->set_vertical_alignment(eng::VerticalAlignment::CENTER);
    title->set_pointer_filter(eng::PointerFilter::IGNORE);
    title->set_anchor_preset(eng::AnchorPreset::TOP_WIDE);
    title->set_offset(eng::Side::LEFT, 0.0);
    title->set_offset(eng::Side::RIGHT, 0.0);
    title->set_offset(eng::Side::TOP, 0.0);
    // Measured from the top edge like the top offset, so the title is a band 48 high whatever the
    // section's height.
    title->set_offset(eng::Side::BOTTOM, SECTION_TITLE_HEIGHT);
    return title;
}

// Both sides are anchored to the middle and pushed out by half the width, -292 and 292, so the
// area stays 584 wide and centred at any section width. It replaces the horizontal anchors, so
// call it after any anchor preset on the same widget.
void LoadoutPanelStyle::center_paged_scroll(eng::Widget& scroll) {
    scroll.set_anchor(eng::Side::LEFT, 0.5);
    scroll.set_anchor(eng::Side::RIGHT, 0.5);
    scroll.set_offset(eng::Side::LEFT, -PAGED_GRID_WIDTH / 2.0);
    scroll.set_offset(eng::Side::RIGHT, PAGED_GRID_WIDTH / 2.0);
}

double LoadoutPanelStyle::grid_top_offset(double section_height, double content_height) {
    // A section of 500 with content of 300 gives 100. A section of 340 would give 20 and is raised
    // to 30, so the content then sits below the true centre. A section with no height yet also
    // gives 30.
    return std::max(MIN_GRID_TOP_OFFSET, (section_height - content_height) / 2.0);
}

LoadoutPager* LoadoutPanelStyle::add_pager(eng::Widget& section) {
    auto* pager = section.make_child<LoadoutPager>();
    pager->set_anchor_preset(eng::AnchorPreset::BOTTOM_WIDE);
    pager->set_offset(eng::Side::LEFT, 0.0);
    pager->set_offset(eng::Side::RIGHT, 0.0);
    // Both offsets count up from the bottom edge: the top at -62 and the bottom at -6 leave a
    // strip 56 high, the height of the pager's buttons.
    pager->set_offset(eng::Side::TOP, -(PAGER_HEIGHT + PAGER_BOTTOM_MARGIN));
    pager->set_offset(eng::Side::BOTTOM, -PAGER_BOTTOM_MARGIN);
    return pager;
}

}  // namespace game
