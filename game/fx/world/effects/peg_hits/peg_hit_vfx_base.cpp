/*
 * Runs the shared clock of a peg hit: _start resets it and turns updates on, then update advances
 * it and calls _step until the end time.
 */
#include "game/fx/world/effects/peg_hits/peg_hit_vfx_base.h"

#include "engine/core/json.h"
#include "engine/core/paths.h"

namespace game {

PegHitVfxBase::PegHitVfxBase(std::string name, std::string default_config)
    : PegVfxEffect(std::move(name)), _default_config_path(std::move(default_config)) {
    set_update_enabled(false);
}

std::optional<PegHitVfxConfig> PegHitVfxBase::_pick_config(const eng::Dictionary& config) {
    if (!config.empty()) {
        return PegHitVfxConfig::from_dictionary(config);
    }
    if (!_default_loaded) {
        // Set before the read, so a missing or empty file is tried once per node and not at every
        // hit.
        _default_loaded = true;
        if (!_default_config_path.empty()) {
            const eng::Dictionary data = eng::Json::read_file(eng::Paths::content_path(_default_config_path));
            if (!data.empty()) {
                _default_config = PegHitVfxConfig::from_dictionary(data);
            }
        }
    }
    return _default_config;
}

void PegHitVfxBase::_start(double end_time) {
    _clock = 0.0;
    _end_time = end_time;
    set_update_enabled(true);
    request_redraw();
}

void PegHitVfxBase::update(double delta) {
    _clock += delta;
    // The last frame skips _step and asks for a redraw, which lets a draw that checks the clock
    // clear the picture.
    if (_clock >= _end_time) {
        request_redraw();
        finish();
        return;
    }
    _step(delta);
    request_redraw();
}

}  // namespace game
