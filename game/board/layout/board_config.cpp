/*
 * Turns the board's TOML text into a BoardConfig: load() fetches the text and parse() reads two
 * numbers from it, each falling back to its default on its own.
 */
#include "game/board/layout/board_config.h"

#include <algorithm>

#include "engine/core/config_file.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"

namespace game {

BoardConfig BoardConfig::load() {
    const std::string path = eng::Paths::content_path(CONTENT_PATH);
    const std::optional<std::string> text = eng::Files::read_text(path);
    // A missing file gives the defaults silently; the warning is kept for text that cannot be
    // parsed.
    if (!text) {
        return BoardConfig{};
    }
    return parse(*text, path);
}

BoardConfig BoardConfig::parse(const std::string& text, const std::string& source_name) {
    BoardConfig config;
    eng::ConfigFile file;
    std::string error;
    // Content is read-only: parse the text rather than load(), which would move a bad file aside.
    if (!file.parse(text, source_name, &error)) {
        eng::Log::warning("BoardConfig", "cannot parse " + source_name + ": " + error);
        return config;
    }
    const eng::Variant radius = file.get_value("ball", "collision_radius");
    if (radius.is_number()) {
        // Out-of-range numbers are pulled to the nearest limit: 25 becomes 20 and 10 becomes 16. A
        // missing or non-numeric value never gets here, so 18 stays.
        config.ball_collision_radius = std::clamp(radius.as_float(), MIN_BALL_RADIUS, MAX_BALL_RADIUS);
    }
    const eng::Variant margin = file.get_value("peg", "hit_area_margin");
    if (margin.is_number()) {
        config.peg_hit_area_margin = std::clamp(margin.as_float(), MIN_HIT_AREA_MARGIN, MAX_HIT_AREA_MARGIN);
    }
    return config;
}

}  // namespace game
