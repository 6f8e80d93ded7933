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

/// Empties the lowest-scoring positive buckets of the field.
/// A single-use record made during one action and committed once; its handler is
/// EmptyLowestPositiveBucketsCommandHandler.
class EmptyLowestPositiveBucketsCommand : public GameplayCommand {
public:
    static constexpr const char* TYPE = "empty_lowest_positive_buckets";

    int64_t bucket_count = 1;
    std::string empty_bucket_catalog_id = "bucket.empty";
    std::string feedback_text;
    eng::Vector2 feedback_position = eng::Vector2::unset();

    static std::shared_ptr<EmptyLowestPositiveBucketsCommand> make(
        int64_t bucket_count, std::string empty_bucket_catalog_id = "bucket.empty",
        ActionSourceRef source = nullptr);

    std::string type_name() const override { return TYPE; }

protected:
    const std::vector<DirectiveField>& _fields() const override;
};

using EmptyLowestPositiveBucketsCommandRef = std::shared_ptr<EmptyLowestPositiveBucketsCommand>;

/// Carries out "empty_lowest_positive_buckets" commands (EmptyLowestPositiveBucketsCommand) on the
/// dispatcher's runtime; stateless, one per dispatcher.
class EmptyLowestPositiveBucketsCommandHandler
    : public TypedCommandHandler<EmptyLowestPositiveBucketsCommand> {
protected:
    ActionValue _commit(const EmptyLowestPositiveBucketsCommandRef& command,
                        const std::shared_ptr<ActionFrame>& frame, const eng::Dictionary& options) override;
};

}  // namespace game
