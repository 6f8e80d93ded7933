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

/// Replaces the weakest field buckets by better cards of the deck.
/// A single-use record made during one action and committed once; its handler is
/// ReplaceLowestBucketsCommandHandler.
class ReplaceLowestBucketsCommand : public GameplayCommand {
public:
    static constexpr const char* TYPE = "replace_lowest_buckets";

    int64_t bucket_count = 1;

    static std::shared_ptr<ReplaceLowestBucketsCommand> make(int64_t bucket_count,
                                                             ActionSourceRef source = nullptr);

    std::string type_name() const override { return TYPE; }

protected:
    const std::vector<DirectiveField>& _fields() const override;
};

using ReplaceLowestBucketsCommandRef = std::shared_ptr<ReplaceLowestBucketsCommand>;

/// Carries out "replace_lowest_buckets" commands (ReplaceLowestBucketsCommand) on the dispatcher's runtime;
/// stateless, one per dispatcher.
class ReplaceLowestBucketsCommandHandler : public TypedCommandHandler<ReplaceLowestBucketsCommand> {
protected:
    ActionValue _commit(const ReplaceLowestBucketsCommandRef& command,
                        const std::shared_ptr<ActionFrame>& frame, const eng::Dictionary& options) override;
};

}  // namespace game
