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

/// Rewrites the run's bucket deck under a demon contract.
/// A single-use record made during one action and committed once; its handler is
/// ApplyDemonContractBucketsCommandHandler.
class ApplyDemonContractBucketsCommand : public GameplayCommand {
public:
    static constexpr const char* TYPE = "apply_demon_contract_buckets";

    int64_t minimum_removed = 15;
    /// Catalogue id -> count; the factory stores a copy.
    eng::Dictionary replacement_catalog_counts;

    static std::shared_ptr<ApplyDemonContractBucketsCommand> make(
        const eng::Dictionary& replacement_catalog_counts, int64_t minimum_removed = 15,
        ActionSourceRef source = nullptr);

    std::string type_name() const override { return TYPE; }

protected:
    const std::vector<DirectiveField>& _fields() const override;
};

using ApplyDemonContractBucketsCommandRef = std::shared_ptr<ApplyDemonContractBucketsCommand>;

/// Carries out "apply_demon_contract_buckets" commands (ApplyDemonContractBucketsCommand) on the dispatcher's
/// runtime; stateless, one per dispatcher.
class ApplyDemonContractBucketsCommandHandler : public TypedCommandHandler<ApplyDemonContractBucketsCommand> {
protected:
    ActionValue _commit(const ApplyDemonContractBucketsCommandRef& command,
                        const std::shared_ptr<ActionFrame>& frame, const eng::Dictionary& options) override;
};

}  // namespace game
