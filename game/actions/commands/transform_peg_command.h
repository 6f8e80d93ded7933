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
#include "game/items/peg_item.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Turns the peg of a slot into another peg; becomes a "transform_peg" child action first.
/// A single-use record made during one action and committed once; its handler is TransformPegCommandHandler.
class TransformPegCommand : public GameplayCommand {
public:
    static constexpr const char* TYPE = "transform_peg";

    int64_t peg_index = -1;
    std::shared_ptr<PegItem> new_peg = nullptr;
    /// True leaves the run's peg layout alone.
    bool mark_temp = true;
    bool show_feedback = true;

    static std::shared_ptr<TransformPegCommand> make(int64_t peg_index, std::shared_ptr<PegItem> new_peg,
                                                     ActionSourceRef source = nullptr);

    std::string type_name() const override { return TYPE; }

protected:
    const std::vector<DirectiveField>& _fields() const override;
};

using TransformPegCommandRef = std::shared_ptr<TransformPegCommand>;

/// Carries out "transform_peg" commands (TransformPegCommand) on the dispatcher's runtime; stateless, one per
/// dispatcher.
class TransformPegCommandHandler : public TypedCommandHandler<TransformPegCommand> {
protected:
    ActionValue _commit(const TransformPegCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
};

}  // namespace game
