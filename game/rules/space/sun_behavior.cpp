/*
 * Counts hits on a peg and, each time the count fills, sends a ball back into the board from a
 * random point on a side wall. The hit handler gets the play area from owner state or from the
 * board, picks the wall point, mirrors the line from the peg to it and commits a spawn command
 * with a cloned ball. A second count of these triggers then decides whether the peg is also
 * destroyed temporarily. The badge and the card text resolve the same two values as the handler.
 */
#include "game/rules/space/sun_behavior.h"

#include <algorithm>
#include <cmath>

#include "engine/core/rng.h"
#include "game/actions/board/board_ball_services.h"
#include "game/actions/board/board_fields.h"
#include "game/actions/board/run_catalog.h"
#include "game/actions/commands/destroy_peg_command.h"
#include "game/actions/commands/spawn_ball_command.h"
#include "game/actions/rule_context.h"
#include "game/items/ball_item.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_destroy_event.h"
#include "game/items/rules/rule_text_context.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void SunBehavior::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("solar_flare_template", &solar_flare_template);
    tunables.add("hits_per_trigger", &hits_per_trigger);
    tunables.add("triggers_before_consume", &triggers_before_consume);
    tunables.add("launch_speed", &launch_speed);
    tunables.add("wall_margin", &wall_margin);
    tunables.add("beam_vfx_id", &beam_vfx_id);
}

void SunBehavior::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::PEG_HIT, ActionPhase::MODIFY,
                      ActionRole::TARGET_PEG, &SunBehavior::on_peg_hit);
}

// Shared by the hit handler, the badge and the card, so the threshold counted to is also the one
// shown.
int64_t SunBehavior::_hits(RuleContextView context) const {
    return RuleHelpers::resolved_count(*this, context, VALUE_HITS_PER_TRIGGER, hits_per_trigger);
}

SunBehavior::PlayRect SunBehavior::play_rect(eng::Vector2 sun, const eng::Dictionary& bounds) {
    // Each edge falls back on its own, so a missing or non-numeric entry does not discard the
    // edges that are known.
    const auto edge = [&bounds](const char* key, double fallback) {
        const eng::Variant value = bounds.get(key);
        return value.is_number() ? value.as_float() : fallback;
    };
    // With no bounds, a sun at (300, 400) gets left 40, right 560, top 120 and bottom 760.
    PlayRect rect{edge("left", sun.x - 260.0), edge("right", sun.x + 260.0), edge("top", sun.y - 280.0),
                  edge("bottom", sun.y + 360.0)};
    // A known edge can end up beyond a fallback one. With a sun at y 100 and only top known as
    // 500, bottom falls back to 460 and is then moved to 920. Top and left are kept; only bottom
    // and right give way.
    if (rect.bottom <= rect.top) {
        rect.bottom = rect.top + 420.0;
    }
    if (rect.right <= rect.left) {
        rect.right = rect.left + 520.0;
    }
    return rect;
}

SunBehavior::PlayRect SunBehavior::_play_rect(RuleContext& ctx, eng::Vector2 sun) const {
    // Computed once and reused for the run; a stored value of another shape (a damaged save)
    // counts as absent and is computed again.
    const eng::Variant stored = ctx.get_owner_state(STATE_BOARD_PLAY_RECT);
    if (stored.is_dictionary()) {
        const eng::Dictionary& fields = stored.as_dictionary();
        const eng::Variant left = fields.get("left");
        const eng::Variant right = fields.get("right");
        const eng::Variant top = fields.get("top");
        const eng::Variant bottom = fields.get("bottom");
        // The order of the edges is checked as well as their type, because on_peg_hit draws its
        // wall point between top and bottom.
        if (left.is_number() && right.is_number() && top.is_number() && bottom.is_number() &&
            right.as_float() > left.as_float() && bottom.as_float() > top.as_float()) {
            return {left.as_float(), right.as_float(), top.as_float(), bottom.as_float()};
        }
    }
    // Without board fields or ball services the bounds stay empty, and play_rect builds the whole
    // area from the sun's position.
    BoardFields* runtime = RuleHelpers::fields(ctx);
    BoardBallServices* balls = runtime != nullptr ? runtime->balls() : nullptr;
    const PlayRect rect =
        play_rect(sun, balls != nullptr ? balls->get_board_play_bounds(wall_margin) : eng::Dictionary{});
    // Stored as plain numbers under the same four keys that are read back above; renaming a key in
    // one place only would make the lookup miss and recompute on each trigger.
    ctx.set_owner_state(
        STATE_BOARD_PLAY_RECT,
        eng::Dictionary{
            {"left", rect.left}, {"right", rect.right}, {"top", rect.top}, {"bottom", rect.bottom}});
    return rect;
}

eng::Vector2 SunBehavior::reflected_direction(eng::Vector2 sun, eng::Vector2 wall, bool left_wall) {
    const double side = left_wall ? -1.0 : 1.0;
    const eng::Vector2 offset = wall - sun;
    // A wall point within 0.1 of the sun gives no usable direction, so the shot is taken as going
    // straight at the wall.
    const eng::Vector2 incoming =
        offset.length_squared() > 0.01 ? offset.normalized() : eng::Vector2(side, 0.0);
    // A side wall is vertical, so only x flips. From a sun at (300, 300) to a left wall point (0,
    // -100) the incoming direction is (-0.6, -0.8) and the flare leaves along (0.6, -0.8).
    const eng::Vector2 mirrored(-incoming.x, incoming.y);
    return mirrored.length_squared() > 0.01 ? mirrored.normalized() : eng::Vector2(-side, 0.2).normalized();
}

void SunBehavior::on_peg_hit(RuleContext& ctx) {
    const HitEventRef hit = RuleHelpers::valid_hit(ctx);
    RunCatalog* runtime = RuleHelpers::catalog(ctx);
    PegActor* sun = hit ? hit->peg.get() : nullptr;
    if (!hit || runtime == nullptr || solar_flare_template.empty() || sun == nullptr) {
        return;
    }
    // Counting comes after the guards, so a hit without a valid peg, catalogue or template name
    // adds no progress. Until the count is full the handler ends here.
    if (!RuleHelpers::count_to(ctx, STATE_PROGRESS, _hits(ctx))) {
        return;
    }
    const eng::Vector2 origin = sun->get_global_position();
    const PlayRect rect = _play_rect(ctx, origin);
    eng::Rng& rng = eng::Rng::global();
    // Both walls are equally likely, and the height is drawn evenly over the play area.
    const bool left_wall = rng.randf() < 0.5;
    const eng::Vector2 wall(left_wall ? rect.left : rect.right, rng.randf_range(rect.top, rect.bottom));
    const eng::Vector2 reflected = reflected_direction(origin, wall, left_wall);
    auto flare_template =
        std::dynamic_pointer_cast<BallItem>(runtime->get_item_template(solar_flare_template));
    // The command carries a clone, so the catalogue's definition is never the ball in play; each
    // flare is a fresh clone of it made at spawn time.
    auto flare = flare_template ? std::dynamic_pointer_cast<BallItem>(flare_template->clone_item()) : nullptr;
    // A template that is missing or is not a ball leaves this null. No flare is spawned then, but
    // the trigger below is still counted.
    if (flare) {
        flare->temp = true;
        auto spawn = SpawnBallCommand::make(flare, ctx.source_for_owner());
        spawn->clone_ball_item_on_commit = true;
        spawn->drop_when_generation_full = true;
        spawn->launch_vfx_id = beam_vfx_id;
        spawn->launch_vfx_position = origin;
        spawn->launch_vfx_params =
            eng::Dictionary{{"origin", origin}, {"wall_hit", wall}, {"reflected_direction", reflected}};
        // The ball starts at the wall, not at the sun; the sun's position goes only into the
        // launch effect, which gets both points and the outgoing direction.
        spawn->target_position = wall;
        spawn->feedback_position = wall;
        spawn->spawn_source_item = ctx.owner ? ctx.owner->item : nullptr;
        // The direction has unit length, so launch_speed is the flare's full speed: (0.6, -0.8) at
        // 860 gives (516, -688).
        spawn->initial_velocity = reflected * launch_speed;
        ctx.commit_command(spawn);
    }
    const int64_t triggers = ctx.bump_owner_state(STATE_TRIGGER_COUNT);
    const int64_t limit = std::llround(
        resolve_rule_real(ctx, VALUE_TRIGGERS_BEFORE_CONSUME, static_cast<double>(triggers_before_consume)));
    // With a limit of 3, triggers one and two leave the sun in place, while the third and each
    // later one destroy it, as the count is not reset here. A limit of 0 or less keeps the sun on
    // the board.
    if (limit > 0 && triggers >= limit) {
        auto consume = DestroyPegCommand::make(sun, DestroyKind::TEMP, ctx.source_for_owner());
        consume->source_kind = PegDestroyEvent::Source::PEG;
        consume->source_peg = sun;
        consume->show_feedback = false;
        ctx.commit_command(consume);
    }
}

std::vector<RuleStateBadgeRef> SunBehavior::get_state_badges(RuleTextContext& context) {
    return RuleHelpers::progress_badge(context, STATE_PROGRESS, eng::Variant(_hits(&context)));
}

// Rounds exactly as on_peg_hit does, so the number on the card is the limit that play uses.
int64_t SunBehavior::_burn_out_flare(RuleContextView context) const {
    return std::llround(resolve_rule_real(context, VALUE_TRIGGERS_BEFORE_CONSUME,
                                          static_cast<double>(triggers_before_consume)));
}

std::string SunBehavior::_text_key(RuleTextContext* context) const {
    // A sun that leaves the board after its flares says so: that is half of what it does.
    return _burn_out_flare(context) > 0 ? BURN_OUT_TEXT_KEY : TEXT_KEY;
}

eng::Array SunBehavior::_text_args(RuleTextContext* context, bool /*rich*/) const {
    // The text has no catalogue at hand: the flare is named by the display name the shipped
    // flare ball carries, which is also the fallback for a sun without a template.
    eng::Array args{eng::Variant(_hits(context)), eng::Variant(_tr_rule(FALLBACK_FLARE_NAME_KEY))};
    // The extra argument is added under the same condition by which _text_key picks the burn-out
    // text; the two must change together, or text and arguments stop matching.
    if (const int64_t flare = _burn_out_flare(context); flare > 0) {
        args.push_back(eng::Variant(flare));
    }
    return args;
}

}  // namespace game
