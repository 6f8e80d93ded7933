/*
 * Builds the record of one neutron-star sweep and passes it to the board's action services on
 * commit. The factory fills in the actors, hit event and source; targets, effect parameters and
 * timings keep their defaults unless set on the returned record. The handler's result is empty
 * whether or not a sweep was queued.
 */
#include "game/actions/commands/queue_neutron_star_pulse_command.h"

#include <utility>

#include "game/actions/command_dispatch/board_action_services.h"
#include "game/actions/command_dispatch/command_runtime.h"
#include "game/items/hit_event.h"

namespace game {

std::shared_ptr<QueueNeutronStarPulseCommand> QueueNeutronStarPulseCommand::make(
    PegActor* source_peg, BallActor* ball, std::shared_ptr<HitEvent> hit_event, ActionSourceRef source) {
    auto command = std::make_shared<QueueNeutronStarPulseCommand>();
    command->source_peg = source_peg;
    command->ball = ball;
    command->hit_event = std::move(hit_event);
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& QueueNeutronStarPulseCommand::_fields() const {
    using enum DirectiveField::Use;
    // Built on the first call and shared by all records, so entries point to members and hold no
    // values. Both target lists appear only as counts.
    static const std::vector<DirectiveField> fields{
        {"source_peg", &QueueNeutronStarPulseCommand::source_peg},
        {"ball", &QueueNeutronStarPulseCommand::ball},
        {"hit_event", &QueueNeutronStarPulseCommand::hit_event},
        {"vfx_params", &QueueNeutronStarPulseCommand::vfx_params},
        {"max_effect_chain_depth", &QueueNeutronStarPulseCommand::max_effect_chain_depth},
        {"peg_targets", DirectiveField::count_of(&QueueNeutronStarPulseCommand::peg_targets), DESCRIBE},
        {"bucket_targets", DirectiveField::count_of(&QueueNeutronStarPulseCommand::bucket_targets), DESCRIBE},
        {"cooldown_seconds", &QueueNeutronStarPulseCommand::cooldown_seconds, READ_AND_DESCRIBE},
        {"sweep_start_delay", &QueueNeutronStarPulseCommand::sweep_start_delay},
    };
    return fields;
}

ActionValue QueueNeutronStarPulseCommandHandler::_commit(
    const QueueNeutronStarPulseCommandRef& command,
    [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
    [[maybe_unused]] const eng::Dictionary& options) {
    // make() accepts null actors, so a sweep lacking its peg or ball is dropped here without an
    // error. A missing hit event does not stop it.
    if (!command->source_peg || !command->ball) {
        return {};
    }
    if (BoardActionServices* actions = runtime->action_services()) {
        actions->queue_neutron_star_pulse(*command);
    }
    return {};
}

}  // namespace game
