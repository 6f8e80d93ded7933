/*
 * Builds the command dispatchers and decides which commands each can carry out. Both factories
 * take the same steps: create a dispatcher, bind it to the caller's runtime, register fresh
 * handler instances and return the shared reference. Nothing is kept between calls, so two calls
 * give two dispatchers that share no handlers, though they may share a runtime. A new command type
 * needs its handler's include here and a registration in each factory whose dispatcher is to run
 * it.
 */
#include "game/actions/command_handlers/command_handler_registry.h"

#include <memory>

#include "game/actions/command_handlers/add_cash_command_handler.h"
#include "game/actions/command_handlers/add_imperishable_command_handler.h"
#include "game/actions/command_handlers/add_item_to_bag_command_handler.h"
#include "game/actions/command_handlers/add_regeneration_command_handler.h"
#include "game/actions/command_handlers/add_round_generated_ball_regeneration_command_handler.h"
#include "game/actions/command_handlers/add_score_command_handler.h"
#include "game/actions/command_handlers/apply_demon_contract_buckets_command_handler.h"
#include "game/actions/command_handlers/consume_escape_pod_bucket_command_handler.h"
#include "game/actions/command_handlers/consume_imperishable_command_handler.h"
#include "game/actions/command_handlers/consume_imperishable_guard_command_handler.h"
#include "game/actions/command_handlers/consume_marked_bucket_multiplier_command_handler.h"
#include "game/actions/command_handlers/damage_peg_command_handler.h"
#include "game/actions/command_handlers/destroy_ball_command_handler.h"
#include "game/actions/command_handlers/destroy_peg_command_handler.h"
#include "game/actions/command_handlers/emit_vfx_command_handler.h"
#include "game/actions/command_handlers/empty_lowest_positive_buckets_command_handler.h"
#include "game/actions/command_handlers/level_all_gems_command_handler.h"
#include "game/actions/command_handlers/level_minerals_command_handler.h"
#include "game/actions/command_handlers/level_random_gem_command_handler.h"
#include "game/actions/command_handlers/mark_bucket_multiplier_command_handler.h"
#include "game/actions/command_handlers/modify_run_state_command_handler.h"
#include "game/actions/command_handlers/modify_value_command_handler.h"
#include "game/actions/command_handlers/queue_neutron_star_pulse_command_handler.h"
#include "game/actions/command_handlers/queue_relay_chain_command_handler.h"
#include "game/actions/command_handlers/refire_ball_command_handler.h"
#include "game/actions/command_handlers/refresh_hud_command_handler.h"
#include "game/actions/command_handlers/refresh_peg_item_command_handler.h"
#include "game/actions/command_handlers/remove_buckets_from_deck_command_handler.h"
#include "game/actions/command_handlers/remove_item_command_handler.h"
#include "game/actions/command_handlers/replace_bucket_field_command_handler.h"
#include "game/actions/command_handlers/replace_lowest_buckets_command_handler.h"
#include "game/actions/command_handlers/set_ball_physics_command_handler.h"
#include "game/actions/command_handlers/spawn_ball_command_handler.h"
#include "game/actions/command_handlers/start_directed_projectile_command_handler.h"
#include "game/actions/command_handlers/teleport_ball_command_handler.h"
#include "game/actions/command_handlers/transform_peg_command_handler.h"

namespace game {

// The returned reference shares ownership of the dispatcher but not of the runtime, so the runtime
// has to outlive every use of the dispatcher. Pass a live runtime: many of the handlers call
// through the pointer without a null check of their own. The services behind it are a different
// matter, as handlers such as those for score and cash test for a missing service and then do
// nothing.
CommandDispatcherRef CommandHandlerRegistry::make_board_dispatcher(ActionRuntime* runtime) {
    auto dispatcher = std::make_shared<CommandDispatcher>();
    dispatcher->setup(runtime);
    dispatcher->register_handler(std::make_shared<AddScoreCommandHandler>());
    dispatcher->register_handler(std::make_shared<AddCashCommandHandler>());
    // This handler is also registered for the loadout, as are those for run state, item removal
    // and deck bucket removal. A change to one of these four affects both dispatchers, so it must
    // not start to rely on board services being there.
    dispatcher->register_handler(std::make_shared<ModifyValueCommandHandler>());
    dispatcher->register_handler(std::make_shared<QueueNeutronStarPulseCommandHandler>());
    dispatcher->register_handler(std::make_shared<QueueRelayChainCommandHandler>());
    dispatcher->register_handler(std::make_shared<EmitVfxCommandHandler>());
    dispatcher->register_handler(std::make_shared<RefreshHudCommandHandler>());
    dispatcher->register_handler(std::make_shared<RefireBallCommandHandler>());
    dispatcher->register_handler(std::make_shared<MarkBucketMultiplierCommandHandler>());
    dispatcher->register_handler(std::make_shared<ConsumeMarkedBucketMultiplierCommandHandler>());
    dispatcher->register_handler(std::make_shared<ReplaceLowestBucketsCommandHandler>());
    dispatcher->register_handler(std::make_shared<AddImperishableCommandHandler>());
    dispatcher->register_handler(std::make_shared<ConsumeImperishableGuardCommandHandler>());
    dispatcher->register_handler(std::make_shared<ConsumeImperishableCommandHandler>());
    dispatcher->register_handler(std::make_shared<AddRegenerationCommandHandler>());
    dispatcher->register_handler(std::make_shared<AddRoundGeneratedBallRegenerationCommandHandler>());
    // The ball and peg destroy handlers may put their command in the runtime's scheduler instead
    // of acting at once. Code that dispatches a destroy command therefore cannot assume the ball
    // or peg is gone when the call returns.
    dispatcher->register_handler(std::make_shared<DestroyBallCommandHandler>());
    dispatcher->register_handler(std::make_shared<DestroyPegCommandHandler>());
    dispatcher->register_handler(std::make_shared<ApplyDemonContractBucketsCommandHandler>());
    dispatcher->register_handler(std::make_shared<ConsumeEscapePodBucketCommandHandler>());
    dispatcher->register_handler(std::make_shared<RefreshPegItemCommandHandler>());
    dispatcher->register_handler(std::make_shared<DamagePegCommandHandler>());
    dispatcher->register_handler(std::make_shared<SpawnBallCommandHandler>());
    dispatcher->register_handler(std::make_shared<TransformPegCommandHandler>());
    // Registered for the board only, so an "add_item_to_bag" command has no handler in the loadout
    // dispatcher.
    dispatcher->register_handler(std::make_shared<AddItemToBagCommandHandler>());
    dispatcher->register_handler(std::make_shared<SetBallPhysicsCommandHandler>());
    dispatcher->register_handler(std::make_shared<StartDirectedProjectileCommandHandler>());
    dispatcher->register_handler(std::make_shared<TeleportBallCommandHandler>());
    dispatcher->register_handler(std::make_shared<ModifyRunStateCommandHandler>());
    dispatcher->register_handler(std::make_shared<LevelMineralsCommandHandler>());
    dispatcher->register_handler(std::make_shared<LevelRandomGemCommandHandler>());
    dispatcher->register_handler(std::make_shared<LevelAllGemsCommandHandler>());
    dispatcher->register_handler(std::make_shared<ReplaceBucketFieldCommandHandler>());
    dispatcher->register_handler(std::make_shared<EmptyLowestPositiveBucketsCommandHandler>());
    dispatcher->register_handler(std::make_shared<RemoveItemCommandHandler>());
    // The last of 36 registrations. The class comment in the header states that number, so it has
    // to change along with this list.
    dispatcher->register_handler(std::make_shared<RemoveBucketsFromDeckCommandHandler>());
    return dispatcher;
}

// Registers a strict subset of the board's handlers. A command type used from the loadout has to
// be added here as well, since registering it for the board has no effect on this dispatcher;
// score and cash commands, for example, have no handler here.
CommandDispatcherRef CommandHandlerRegistry::make_loadout_dispatcher(ActionRuntime* runtime) {
    auto dispatcher = std::make_shared<CommandDispatcher>();
    dispatcher->setup(runtime);
    // These are new instances, not the ones held by a board dispatcher, so each handler belongs to
    // one dispatcher and works on that dispatcher's runtime.
    dispatcher->register_handler(std::make_shared<ModifyRunStateCommandHandler>());
    dispatcher->register_handler(std::make_shared<ModifyValueCommandHandler>());
    dispatcher->register_handler(std::make_shared<RemoveItemCommandHandler>());
    dispatcher->register_handler(std::make_shared<RemoveBucketsFromDeckCommandHandler>());
    return dispatcher;
}

}  // namespace game
