#pragma once

#include <string>

namespace game {

/// The board's physical sizes read from content/board/board_config.toml: the balls' collision
/// radius and how far a peg's hit area reaches beyond its body. Missing or unreadable values
/// keep the defaults below (with a warning for a file that cannot be parsed). A value.
struct BoardConfig {
    static constexpr const char* CONTENT_PATH = "board/board_config.toml";
    static constexpr double MIN_BALL_RADIUS = 16.0;
    static constexpr double MAX_BALL_RADIUS = 20.0;
    static constexpr double MIN_HIT_AREA_MARGIN = 2.0;
    static constexpr double MAX_HIT_AREA_MARGIN = 4.0;

    double ball_collision_radius = 18.0;
    double peg_hit_area_margin = 3.0;

    /// The content file's values, clamped to the ranges above.
    static BoardConfig load();
    /// The same from TOML text; `source_name` names it in the warning.
    static BoardConfig parse(const std::string& text, const std::string& source_name);
};

}  // namespace game
