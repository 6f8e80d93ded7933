/*
 * Turns the caller's clock and item into a delta, a hit flag and a count for _advance; a falling
 * count also lowers _seen_hits, so the next rise registers as a hit.
 */
#include "game/fx/world/effects/ambient_pegs/ambient_peg_vfx_base.h"

#include "game/items/peg_item.h"

namespace game {

void AmbientPegVfxBase::update_vfx(double time, double base_sprite_scale,
                                   const std::shared_ptr<PegItem>& peg_item) {
    const double delta = _last_time == 0.0 ? 0.0 : time - _last_time;
    _last_time = time;
    const int64_t hits = peg_item ? peg_item->times_used : 0;
    const bool hit = hits > _seen_hits;
    _seen_hits = hits;
    _advance(time, delta, base_sprite_scale, peg_item.get(), hit, hits);
    request_redraw();
}

}  // namespace game
