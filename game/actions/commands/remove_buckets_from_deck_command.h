#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/array.h"
#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "game/actions/action_source.h"
#include "game/actions/command_dispatch/command_handler.h"
#include "game/actions/command_dispatch/gameplay_command.h"
#include "game/actions/command_dispatch/typed_command_handler.h"
#include "game/items/item.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Removes every card of one kind from the run's bucket deck.
/// A single-use record made during one action and committed once; its handler is
/// RemoveBucketsFromDeckCommandHandler.
class RemoveBucketsFromDeckCommand : public GameplayCommand {
public:
    static constexpr const char* TYPE = "remove_buckets_from_deck";

    std::string catalog_id;

    static std::shared_ptr<RemoveBucketsFromDeckCommand> make(std::string catalog_id,
                                                              ActionSourceRef source = nullptr);

    std::string type_name() const override { return TYPE; }

protected:
    const std::vector<DirectiveField>& _fields() const override;
};

using RemoveBucketsFromDeckCommandRef = std::shared_ptr<RemoveBucketsFromDeckCommand>;

/// Carries out "remove_buckets_from_deck" commands (RemoveBucketsFromDeckCommand) on the dispatcher's
/// runtime; stateless, one per dispatcher.
class RemoveBucketsFromDeckCommandHandler : public TypedCommandHandler<RemoveBucketsFromDeckCommand> {
protected:
    ActionValue _commit(const RemoveBucketsFromDeckCommandRef& command,
                        const std::shared_ptr<ActionFrame>& frame, const eng::Dictionary& options) override;
};

}  // namespace game
