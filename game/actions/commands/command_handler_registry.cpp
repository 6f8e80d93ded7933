/*
 * Turns lists of handler types into ready dispatchers and checks those lists while compiling.
 * HandlerTable takes the handlers as template arguments, so one list drives both the checks and
 * the registration. The board's list must also cover the whole range of command kinds, while the
 * loadout's is a short subset. The two registry functions at the end pick a list and pass the
 * runtime through to make_dispatcher.
 */
#include "game/actions/commands/command_handler_registry.h"

#include <cstddef>
#include <memory>
#include <type_traits>

#include "game/actions/command_dispatch/command_kind.h"
#include "game/actions/commands/add_cash_command.h"
#include "game/actions/commands/add_imperishable_command.h"
#include "game/actions/commands/add_item_to_bag_command.h"
#include "game/actions/commands/add_regeneration_command.h"
#include "game/actions/commands/add_round_generated_ball_regeneration_command.h"
#include "game/actions/commands/add_score_command.h"
#include "game/actions/commands/apply_demon_contract_buckets_command.h"
#include "game/actions/commands/consume_escape_pod_bucket_command.h"
#include "game/actions/commands/consume_imperishable_command.h"
#include "game/actions/commands/consume_imperishable_guard_command.h"
#include "game/actions/commands/consume_marked_bucket_multiplier_command.h"
#include "game/actions/commands/damage_peg_command.h"
#include "game/actions/commands/destroy_ball_command.h"
#include "game/actions/commands/destroy_peg_command.h"
#include "game/actions/commands/emit_vfx_command.h"
#include "game/actions/commands/empty_lowest_positive_buckets_command.h"
#include "game/actions/commands/level_all_gems_command.h"
#include "game/actions/commands/level_minerals_command.h"
#include "game/actions/commands/level_random_gem_command.h"
#include "game/actions/commands/mark_bucket_multiplier_command.h"
#include "game/actions/commands/modify_run_state_command.h"
#include "game/actions/commands/modify_value_command.h"
#include "game/actions/commands/queue_neutron_star_pulse_command.h"
#include "game/actions/commands/queue_relay_chain_command.h"
#include "game/actions/commands/refire_ball_command.h"
#include "game/actions/commands/refresh_hud_command.h"
#include "game/actions/commands/refresh_peg_item_command.h"
#include "game/actions/commands/remove_buckets_from_deck_command.h"
#include "game/actions/commands/remove_item_command.h"
#include "game/actions/commands/replace_bucket_field_command.h"
#include "game/actions/commands/replace_lowest_buckets_command.h"
#include "game/actions/commands/set_ball_physics_command.h"
#include "game/actions/commands/spawn_ball_command.h"
#include "game/actions/commands/start_directed_projectile_command.h"
#include "game/actions/commands/teleport_ball_command.h"
#include "game/actions/commands/transform_peg_command.h"

namespace game {

namespace {

/// The handlers a dispatcher gets, one per command kind. The compiler refuses a table that names
/// a kind twice, so a kind never silently ends up with a second handler replacing the first.
template <class... THandlers>
struct HandlerTable {
    // Compares the command type of THandler with that of each handler after it, so it is the types
    // that must differ here, not the numbers of their kinds. One match makes the whole fold false.
    template <class THandler, class... TRest>
    static constexpr bool kind_once() {
        return (!std::is_same_v<typename THandler::Command, typename TRest::Command> && ...);
    }
    // Checks each pair once by peeling off the first handler. For A, B, C it compares A with B and
    // C, then B with C, and ends at C alone.
    template <class THandler, class... TRest>
    static constexpr bool kinds_distinct() {
        // The last handler has nothing left to be compared with. The branch has to be chosen at
        // compile time: otherwise the recursion would also be instantiated with an empty list,
        // which no THandler can match.
        if constexpr (sizeof...(TRest) == 0) {
            return true;
        } else {
            return kind_once<THandler, TRest...>() && kinds_distinct<TRest...>();
        }
    }
    static_assert(kinds_distinct<THandlers...>(), "a command kind is in the table twice");
    // Each kind is used as an index into an array of COMMAND_KIND_COUNT flags in
    // covers_every_kind, so a value equal to the count is already out of range.
    static_assert(((static_cast<std::size_t>(THandlers::Command::KIND) < COMMAND_KIND_COUNT) && ...),
                  "a handler's command has no kind of its own");

    /// True when the table holds a handler for each kind there is. With distinct commands whose
    /// kinds are distinct too, a table as long as the kind list leaves none out.
    static constexpr bool covers_every_kind() {
        // One flag per kind, all false at first; the fold below sets the flag of each handler's
        // kind. With three kinds and handlers for 0 and 2 the flags end as true, false, true, and
        // the loop returns false at index 1.
        bool seen[COMMAND_KIND_COUNT] = {};
        ((seen[static_cast<std::size_t>(THandlers::Command::KIND)] = true), ...);
        for (bool one : seen) {
            if (!one) {
                return false;
            }
        }
        return true;
    }

    // Builds a new dispatcher on each call. The runtime is set before any handler is registered,
    // and the comma fold then registers the handlers from left to right, in the order the table
    // names them. Each handler object is made here, so two dispatchers have none in common.
    static CommandDispatcherRef make_dispatcher(CommandRuntime* runtime) {
        auto dispatcher = std::make_shared<CommandDispatcher>();
        dispatcher->setup(runtime);
        (dispatcher->register_handler(std::make_shared<THandlers>()), ...);
        return dispatcher;
    }
};

using BoardHandlers = HandlerTable<
    AddScoreCommandHandler, AddCashCommandHandler, ModifyValueCommandHandler,
    QueueNeutronStarPulseCommandHandler, QueueRelayChainCommandHandler, EmitVfxCommandHandler,
    RefreshHudCommandHandler, RefireBallCommandHandler, MarkBucketMultiplierCommandHandler,
    ConsumeMarkedBucketMultiplierCommandHandler, ReplaceLowestBucketsCommandHandler,
    AddImperishableCommandHandler, ConsumeImperishableGuardCommandHandler, ConsumeImperishableCommandHandler,
    AddRegenerationCommandHandler, AddRoundGeneratedBallRegenerationCommandHandler, DestroyBallCommandHandler,
    DestroyPegCommandHandler, ApplyDemonContractBucketsCommandHandler, ConsumeEscapePodBucketCommandHandler,
    RefreshPegItemCommandHandler, DamagePegCommandHandler, SpawnBallCommandHandler,
    TransformPegCommandHandler, AddItemToBagCommandHandler, SetBallPhysicsCommandHandler,
    StartDirectedProjectileCommandHandler, TeleportBallCommandHandler, ModifyRunStateCommandHandler,
    LevelMineralsCommandHandler, LevelRandomGemCommandHandler, LevelAllGemsCommandHandler,
    ReplaceBucketFieldCommandHandler, EmptyLowestPositiveBucketsCommandHandler, RemoveItemCommandHandler,
    RemoveBucketsFromDeckCommandHandler>;

// Coverage is asked of the board's table alone, which is why it is a separate assertion and not
// part of HandlerTable: the loadout's table leaves kinds out on purpose and could not pass it.
static_assert(BoardHandlers::covers_every_kind(), "a command kind has no handler in the board's table");

// Their handlers need no board.
using LoadoutHandlers = HandlerTable<ModifyRunStateCommandHandler, ModifyValueCommandHandler,
                                     RemoveItemCommandHandler, RemoveBucketsFromDeckCommandHandler>;

}  // namespace

CommandDispatcherRef CommandHandlerRegistry::make_board_dispatcher(CommandRuntime* runtime) {
    return BoardHandlers::make_dispatcher(runtime);
}

// Naming the alias does not instantiate the table; this use does, so the assertions inside
// HandlerTable are checked for the four loadout handlers as well.
CommandDispatcherRef CommandHandlerRegistry::make_loadout_dispatcher(CommandRuntime* runtime) {
    return LoadoutHandlers::make_dispatcher(runtime);
}

}  // namespace game
