#pragma once

#include <string>

#include "engine/core/math.h"

namespace eng {
class Label;
class Widget;
}  // namespace eng

namespace game {

class LoadoutPager;

/// The shared look of the three loadout edit panels: section sizes, the parchment section
/// background, the section titles and where the pager sits. Stateless; the parts it adds are
/// owned by the section they are added to.
class LoadoutPanelStyle {
public:
    static constexpr double SECTION_SEPARATION = 14.0;
    static constexpr double SECTION_TITLE_HEIGHT = 48.0;
    static constexpr int SECTION_TITLE_FONT_SIZE = 28;
    static constexpr double SECTION_CORNER_RADIUS = 18.0;
    /// Two rows of the largest ball row (ten slots in rows of five) under the title.
    static constexpr double BALL_EQUIPPED_SECTION_HEIGHT = 300.0;
    static constexpr double PEG_INVENTORY_SECTION_HEIGHT = 340.0;
    static constexpr double BOARD_GRID_H_SEPARATION = 12.0;
    static constexpr double BOARD_GRID_V_SEPARATION = 16.0;
    static constexpr double TRAY_GRID_H_SEPARATION = 16.0;
    static constexpr double PAGER_HEIGHT = 56.0;
    static constexpr double PAGER_BOTTOM_MARGIN = 6.0;
    /// The least room between a section's top edge and its paged grid.
    static constexpr double MIN_GRID_TOP_OFFSET = 30.0;
    static constexpr eng::Color SECTION_FILL{0.93f, 0.86f, 0.71f, 0.96f};
    static constexpr eng::Color SECTION_BORDER{0.45f, 0.31f, 0.16f, 1.0f};
    static constexpr eng::Color TITLE_COLOR{0.25f, 0.15f, 0.06f, 1.0f};
    static constexpr eng::Color BOARD_FILL{0.16f, 0.22f, 0.34f, 1.0f};
    /// The equipped rows sit on the board's dark colour, so the light board outlines show.
    static constexpr eng::Color ROW_FILL{0.20f, 0.27f, 0.40f, 1.0f};
    static constexpr eng::Color ROW_TITLE_COLOR{0.96f, 0.90f, 0.76f, 1.0f};
    /// Six tray or reserve tokens of 84 with five gaps of TRAY_GRID_H_SEPARATION.
    static constexpr double PAGED_GRID_WIDTH = 6 * 84.0 + 5 * TRAY_GRID_H_SEPARATION;

    /// A rounded panel behind the whole section that lets the pointer through.
    static void add_section_background(eng::Widget& section, eng::Color fill = SECTION_FILL);
    /// A centred title along the section's top edge; its text is set by the panel.
    static eng::Label* add_section_title(eng::Widget& section, const std::string& name,
                                         eng::Color color = TITLE_COLOR);
    /// Anchors a paged grid's scroll area to the section's horizontal centre, PAGED_GRID_WIDTH
    /// wide; its vertical offsets are the panel's (the centring rule).
    static void center_paged_scroll(eng::Widget& scroll);
    /// The centring rule: the top offset of a paged grid `content_height` high inside a section
    /// `section_height` high, never closer to the top than MIN_GRID_TOP_OFFSET.
    static double grid_top_offset(double section_height, double content_height);
    /// The pager along the section's bottom edge, hidden until there are two pages.
    static LoadoutPager* add_pager(eng::Widget& section);
};

}  // namespace game
