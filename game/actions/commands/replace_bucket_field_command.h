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

/// Replaces the whole field by empty buckets and one bonus bucket.
/// A single-use record made during one action and committed once; its handler is
/// ReplaceBucketFieldCommandHandler.
class ReplaceBucketFieldCommand : public GameplayCommand {
public:
    static constexpr const char* TYPE = "replace_bucket_field";

    std::string empty_bucket_catalog_id;
    std::string bonus_bucket_catalog_id;
    std::string feedback_text;
    eng::Vector2 feedback_position = eng::Vector2::unset();

    static std::shared_ptr<ReplaceBucketFieldCommand> make(std::string empty_catalog_id,
                                                           std::string bonus_catalog_id,
                                                           ActionSourceRef source = nullptr);

    std::string type_name() const override { return TYPE; }

protected:
    const std::vector<DirectiveField>& _fields() const override;
};

using ReplaceBucketFieldCommandRef = std::shared_ptr<ReplaceBucketFieldCommand>;

/// Carries out "replace_bucket_field" commands (ReplaceBucketFieldCommand) on the dispatcher's runtime;
/// stateless, one per dispatcher.
class ReplaceBucketFieldCommandHandler : public TypedCommandHandler<ReplaceBucketFieldCommand> {
protected:
    ActionValue _commit(const ReplaceBucketFieldCommandRef& command,
                        const std::shared_ptr<ActionFrame>& frame, const eng::Dictionary& options) override;
};

}  // namespace game
