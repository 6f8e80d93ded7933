#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/dictionary.h"
#include "game/actions/action_source.h"
#include "game/actions/gameplay_action.h"
#include "game/items/item.h"

namespace game {

/// A rule's verdict on the action it runs for, filed through RuleContext: cancel it, replace it
/// with other actions, or guard it with a reason. The resolver acts on those three kinds only;
/// the other kind names exist for descriptions and traces.
class RuleContribution {
public:
    static constexpr const char* KIND_CANCEL = "cancel";
    static constexpr const char* KIND_REPLACE = "replace";
    static constexpr const char* KIND_GUARD = "guard";
    static constexpr const char* KIND_SCORE_MODIFIER = "score_modifier";
    static constexpr const char* KIND_VALUE_MODIFIER = "value_modifier";
    static constexpr const char* KIND_COMMAND = "command";
    static constexpr const char* KIND_TRIGGER = "trigger";
    static constexpr const char* KIND_TRACE = "trace";

    std::string kind = KIND_TRACE;
    ItemRef source_item;
    std::string source_catalog_id;
    std::string source_rule_id;
    std::string source_keyword_id;
    std::string source_role;
    /// Ordering weight; resolution does not read it.
    int64_t priority = 0;
    /// Resolution does not read it.
    std::string once_key;
    std::string note;
    /// The replacement actions of a "replace" contribution, in the order given.
    std::vector<GameplayActionRef> replacement_actions;
    /// The reason of a "guard" contribution.
    std::string guard_reason;

    /// A contribution of `kind` with every field of `source` but its system label (none: empty).
    static std::shared_ptr<RuleContribution> make(std::string kind, const ActionSourceRef& source = nullptr);
    static std::shared_ptr<RuleContribution> make_cancel(const ActionSourceRef& source = nullptr);
    static std::shared_ptr<RuleContribution> make_replace(std::vector<GameplayActionRef> actions,
                                                          const ActionSourceRef& source = nullptr);
    static std::shared_ptr<RuleContribution> make_guard(std::string reason,
                                                        const ActionSourceRef& source = nullptr);

    bool is_cancel() const { return kind == KIND_CANCEL; }
    bool is_replace() const { return kind == KIND_REPLACE; }
    bool is_guard() const { return kind == KIND_GUARD; }

    /// {"kind", "source_catalog_id", "source_rule_id", "source_role", "priority"}, and "note" when
    /// it is not empty.
    eng::Dictionary describe() const;
};

using RuleContributionRef = std::shared_ptr<RuleContribution>;

}  // namespace game
