/*
 * Builds the verdicts a rule files about an action, each as a new shared object. The kind-specific
 * factories go through `make`, which sets the kind and copies where the verdict came from, then
 * add their own payload. Priority and note keep their defaults until a caller sets them.
 */
#include "game/actions/rule_contribution.h"

#include <utility>

namespace game {

std::shared_ptr<RuleContribution> RuleContribution::make(std::string kind, const ActionSourceRef& source) {
    auto contribution = std::make_shared<RuleContribution>();
    contribution->kind = std::move(kind);
    // Without a source the id and role texts stay empty, and describe() still lists its share of
    // them.
    if (source) {
        contribution->source_item = source->item;
        contribution->source_catalog_id = source->catalog_id;
        contribution->source_rule_id = source->rule_id;
        contribution->source_keyword_id = source->keyword_id;
        contribution->source_role = source->role;
    }
    return contribution;
}

std::shared_ptr<RuleContribution> RuleContribution::make_cancel(const ActionSourceRef& source) {
    return make(KIND_CANCEL, source);
}

std::shared_ptr<RuleContribution> RuleContribution::make_replace(std::vector<GameplayActionRef> actions,
                                                                 const ActionSourceRef& source) {
    auto contribution = make(KIND_REPLACE, source);
    // An empty list still gives a "replace" contribution, since is_replace() looks at the kind
    // alone.
    contribution->replacement_actions = std::move(actions);
    return contribution;
}

std::shared_ptr<RuleContribution> RuleContribution::make_guard(std::string reason,
                                                               const ActionSourceRef& source) {
    auto contribution = make(KIND_GUARD, source);
    contribution->guard_reason = std::move(reason);
    return contribution;
}

eng::Dictionary RuleContribution::describe() const {
    // The payload is left out: replacements of one action and of three describe alike.
    eng::Dictionary description{
        {"kind", kind},
        {"source_catalog_id", source_catalog_id},
        {"source_rule_id", source_rule_id},
        {"source_role", source_role},
        {"priority", priority},
    };
    if (!note.empty()) {
        description.set("note", note);
    }
    return description;
}

}  // namespace game
