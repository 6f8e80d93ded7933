#pragma once

#include <cstddef>

namespace game {

/// Every kind of command the game has, one each. A command names its kind (`KIND`) and the
/// board's handler table must hold one handler per kind, so a command added here and left out
/// of the table does not compile.
enum class CommandKind {
    ADD_CASH,
    ADD_IMPERISHABLE,
    ADD_ITEM_TO_BAG,
    ADD_REGENERATION,
    ADD_ROUND_GENERATED_BALL_REGENERATION,
    ADD_SCORE,
    APPLY_DEMON_CONTRACT_BUCKETS,
    CONSUME_ESCAPE_POD_BUCKET,
    CONSUME_IMPERISHABLE,
    CONSUME_IMPERISHABLE_GUARD,
    CONSUME_MARKED_BUCKET_MULTIPLIER,
    DAMAGE_PEG,
    DESTROY_BALL,
    DESTROY_PEG,
    EMIT_VFX,
    EMPTY_LOWEST_POSITIVE_BUCKETS,
    LEVEL_ALL_GEMS,
    LEVEL_MINERALS,
    LEVEL_RANDOM_GEM,
    MARK_BUCKET_MULTIPLIER,
    MODIFY_RUN_STATE,
    MODIFY_VALUE,
    QUEUE_NEUTRON_STAR_PULSE,
    QUEUE_RELAY_CHAIN,
    REFIRE_BALL,
    REFRESH_HUD,
    REFRESH_PEG_ITEM,
    REMOVE_BUCKETS_FROM_DECK,
    REMOVE_ITEM,
    REPLACE_BUCKET_FIELD,
    REPLACE_LOWEST_BUCKETS,
    SET_BALL_PHYSICS,
    SPAWN_BALL,
    START_DIRECTED_PROJECTILE,
    TELEPORT_BALL,
    TRANSFORM_PEG,
    /// How many kinds there are; stays last.
    COUNT,
};

inline constexpr std::size_t COMMAND_KIND_COUNT = static_cast<std::size_t>(CommandKind::COUNT);

}  // namespace game
