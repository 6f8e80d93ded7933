/*
 * Scales a ball's values for one piece and strips its rules and their state, then spaces the
 * pieces' directions around the flight line.
 */
#include "game/rules/support/split_share.h"

#include "engine/core/rng.h"
#include "game/items/ball_item.h"
#include "game/items/item_rule.h"

namespace game {

void SplitShare::apply(BallItem& piece, double score, double multiplier, double damage, double ratio) {
    piece.score_value = score * ratio;
    piece.multiplier_value = multiplier * ratio;
    piece.damage = damage * ratio;
    piece.rules.clear();
    ItemRule::note_rule_lists_written();
    piece.rule_state.clear();
    piece.effect_chance_scale = 0.0;
    // The block mirrors the item's fields into its base values.
    piece.ensure_stat_block();
}

double SplitShare::fan_angle(int64_t index, int64_t count, double spread, double single_spread) {
    if (count <= 1) {
        return eng::Rng::global().randf_range(-single_spread / 2.0, single_spread / 2.0);
    }
    // A count of 3 with spread 1.0 gives -0.5, 0 and 0.5; the branch above keeps the divisor count
    // - 1 from being 0.
    return -spread / 2.0 + spread * static_cast<double>(index) / static_cast<double>(count - 1);
}

}  // namespace game
