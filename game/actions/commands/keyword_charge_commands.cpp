/*
 * Turns a pending keyword charge into the command that grants it, trying a fixed list of command
 * types in order.
 */
#include "game/actions/commands/keyword_charge_commands.h"

#include <string_view>

#include "game/actions/commands/add_imperishable_command.h"
#include "game/actions/commands/add_regeneration_command.h"

namespace game {

namespace {

template <class TCommand>
bool grant_if_named(const KeywordDeltaEntry& entry, GameplayCommandRef& granted) {
    if (entry.keyword_id != std::string_view(TCommand::CHARGED_KEYWORD)) {
        return false;
    }
    // A keyword match ends the search even if this returns null, so later types are not tried and
    // the caller gets that null.
    granted = TCommand::for_keyword_charge(entry);
    return true;
}

template <class... TCommands>
GameplayCommandRef first_grant(const KeywordDeltaEntry& entry) {
    GameplayCommandRef granted;
    (grant_if_named<TCommands>(entry, granted) || ...);
    return granted;
}

}  // namespace

GameplayCommandRef keyword_charge_command(const KeywordDeltaEntry& entry) {
    return first_grant<AddRegenerationCommand, AddImperishableCommand>(entry);
}

}  // namespace game
