/*
 * Turns the speed of a ball landing in a bucket into an extra score command. `settle` first works
 * out what one layer is worth from the ball's base score and speed, then `layer_sources` splits
 * the ball's layers among whoever granted them. Each source becomes one attribution entry, and the
 * entries' values are summed into the command's amount. A landing that would add nothing gives
 * null instead of a command.
 */
#include "game/actions/score/speed_score_settlement.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "engine/core/text_filler.h"
#include "game/actions/board/ball_physics_actor.h"
#include "game/actions/board/run_catalog.h"
#include "game/actions/commands/add_score_command.h"
#include "game/actions/gameplay_action.h"
#include "game/core/short_number_text.h"
#include "game/items/ball_actor.h"
#include "game/items/ball_item.h"
#include "game/items/bucket_actor.h"
#include "game/items/rules/action_type.h"
#include "game/items/stat_block.h"
#include "game/items/stat_modifier_registry.h"
#include "game/items/stat_operation.h"

namespace game {

namespace {

constexpr const char* LAYERS_STAT = "speed_score_layers";
constexpr const char* LANE = "speed_score";

bool is_zero_approx(double value) {
    return std::fabs(value) < 0.00001;
}

template <class T>
T* payload_actor(const GameplayAction& action, PayloadKey key) {
    const ActionValue* value = action.payload.lookup(key);
    return value ? value->actor<T>() : nullptr;
}

/// Who granted some of the ball's layers.
struct LayerSource {
    // Negative for a modifier that takes layers away; its entry then lowers the amount.
    double layers;
    std::string item_id;
    std::string catalog_id;
    int64_t rule_index;
    // Used only to name the source in its label; null when the catalog was not asked or gave no
    // item.
    ItemRef item;
};

/// Every flat-add layer modifier on the ball and in the registry, then the unexplained rest as
/// the ball's own.
std::vector<LayerSource> layer_sources(const std::shared_ptr<BallItem>& ball_item, double layers,
                                       const StatModifierRegistry* stats, RunCatalog* catalog) {
    std::vector<LayerSource> sources;
    // Shared by both modifier lists below, so a modifier is judged alike wherever it sits. Other
    // operations on the stat get no source of their own; what they add shows up in the rest
    // computed at the end.
    auto take = [&](const StatModifier& modifier) {
        if (modifier.stat_id != LAYERS_STAT || modifier.operation != StatOperation::FLAT_ADD ||
            is_zero_approx(modifier.value)) {
            return;
        }
        ItemRef source_item;
        if (catalog && catalog->has_database() && !modifier.source_item_id.empty()) {
            source_item = catalog->find_item_by_id(modifier.source_item_id);
        }
        sources.push_back({modifier.value, modifier.source_item_id, modifier.source_catalog_id,
                           modifier.source_rule_index, std::move(source_item)});
    };
    if (ball_item->stat_block) {
        for (const auto& modifier : ball_item->stat_block->modifiers()) {
            if (modifier) {
                take(*modifier);
            }
        }
    }
    if (stats) {
        for (const StatModifierRef& modifier : stats->get_matching_modifiers(ball_item.get(), LAYERS_STAT)) {
            if (modifier) {
                take(*modifier);
            }
        }
    }
    double explained = 0.0;
    for (const LayerSource& source : sources) {
        explained += source.layers;
    }
    // With a stat of 5 and flat adds of 2 and 1, the ball itself is credited with the remaining 2
    // under rule index -1. The tolerance keeps floating-point residue from becoming a source.
    if (layers > explained && !is_zero_approx(layers - explained)) {
        sources.push_back({layers - explained, ball_item->id(), ball_item->catalog_id, -1, ball_item});
    }
    return sources;
}

/// "Name (catalog id)" of the granting item, else its catalog id, else its id.
std::string source_label(const LayerSource& source) {
    std::string label;
    if (source.item) {
        const std::string& name = source.item->display_name;
        const std::string& catalog = source.item->catalog_id;
        // A name "Comet" with catalog id "comet_ball" reads "Comet (comet_ball)"; without a name
        // the catalog id stands alone, since repeating it in brackets would add nothing.
        label = !name.empty() ? name : (!catalog.empty() ? catalog : std::string(LANE));
        if (!catalog.empty() && catalog != label) {
            label += " (" + catalog + ")";
        }
    }
    // An item with neither name nor catalog id leaves the lane's name here, which counts as no
    // label, so the ids recorded with the modifier get their turn before the lane's name is used
    // after all.
    if (label.empty() || label == LANE) {
        label = !source.catalog_id.empty() ? source.catalog_id
                                           : (!source.item_id.empty() ? source.item_id : std::string(LANE));
    }
    return label;
}

}  // namespace

std::shared_ptr<AddScoreCommand> SpeedScoreSettlement::settle(const GameplayAction& landing,
                                                              const std::shared_ptr<BallItem>& ball_item,
                                                              const StatModifierRegistry* stats,
                                                              RunCatalog* catalog) {
    if (landing.action_type != ActionType::BUCKET_LAND) {
        return nullptr;
    }
    BallActor* ball = payload_actor<BallActor>(landing, "ball");
    if (!ball || !ball_item) {
        return nullptr;
    }
    const double layers = ball_item->get_stat_value(LAYERS_STAT, stats, 0.0);
    // The total decides, not the single modifiers: a ball whose stat ends at 0 or below gets no
    // command even if some modifier on it grants layers.
    if (layers <= 0.0) {
        return nullptr;
    }
    const double base_score = ball_item->get_stat_value("score", stats, ball_item->score_value);
    if (is_zero_approx(base_score)) {
        return nullptr;
    }
    // Stays zero for a ball that is not a physics actor; the speed is then 0, so is the worth of a
    // layer, and the check below ends the settlement.
    eng::Vector2 velocity(0.0f, 0.0f);
    if (const auto* physics = dynamic_cast<const BallPhysicsActor*>(ball)) {
        velocity = physics->get_linear_velocity();
    }
    const double speed = std::hypot(static_cast<double>(velocity.x), static_cast<double>(velocity.y));
    // Linear in both factors: a base score of 10 at twice SPEED_SCORE_PER_MULTIPLIER makes each
    // layer worth 20.
    const double per_layer = base_score * speed / SPEED_SCORE_PER_MULTIPLIER;
    if (is_zero_approx(per_layer)) {
        return nullptr;
    }

    std::vector<eng::Dictionary> entries;
    double amount = 0.0;
    const std::string speed_text = ShortNumberText::format_number(speed);
    // At 20 a layer, sources of 2, 1 and 2 layers give entries of 40, 20 and 40 and an amount of
    // 100. The amount is summed from the entries rather than taken from the stat, so the
    // attribution adds up to the score.
    for (const LayerSource& source : layer_sources(ball_item, layers, stats, catalog)) {
        const double value = per_layer * source.layers;
        const std::string value_text = ShortNumberText::format_number(value);
        eng::Dictionary entry{
            {"lane", LANE},
            {"operation", "add"},
            {"value", value},
            {"value_text", "+" + value_text},
            {"value_summary", eng::fill_text("+%s (%s layers, speed %s)",
                                             {eng::Variant(value_text),
                                              eng::Variant(ShortNumberText::format_number(source.layers)),
                                              eng::Variant(speed_text)})},
            {"source_item_id", source.item_id},
            {"source_catalog_id", source.catalog_id},
            {"source_rule_index", source.rule_index},
            {"source_label", source_label(source)},
            {"target_item_id", ball_item->id()},
            {"target_catalog_id", ball_item->catalog_id},
            {"delta", value},
            {"layers", source.layers},
            {"base_score", base_score},
            {"speed", speed},
            {"per_layer_score", per_layer},
            {"speed_score_per_multiplier", SPEED_SCORE_PER_MULTIPLIER},
        };
        amount += value;
        entries.push_back(std::move(entry));
    }
    // The earlier checks do not rule this out: 0.001 a layer and 0.005 layers pass them
    // separately, yet their product is 0.000005. A stat of 0.000005 with no modifiers also passes,
    // but yields no source at all.
    if (is_zero_approx(amount)) {
        return nullptr;
    }

    eng::Vector2 position(0.0f, 0.0f);
    BucketActor* bucket = payload_actor<BucketActor>(landing, "bucket");
    // A position given in the payload wins over the ball's own, but only when it is held as a
    // plain value.
    if (const ActionValue* given = landing.payload.lookup("feedback_position"); given && given->is_value()) {
        position = given->value().as_vector2();
    } else if (ball) {
        position = ball->get_global_position();
    } else if (bucket) {
        position = bucket->get_score_feedback_position();
    }
    auto command = AddScoreCommand::make(amount, position, false);
    command->bypass_bucket_expression = true;
    command->feedback_style = LANE;
    // Handed over last, after the loop has finished with the list; the entries must keep matching
    // the amount passed to `make`.
    command->score_attribution_entries = std::move(entries);
    return command;
}

}  // namespace game
