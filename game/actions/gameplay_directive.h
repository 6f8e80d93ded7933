#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/dictionary.h"
#include "game/actions/action_source.h"
#include "game/actions/directive_field.h"
#include "game/items/item.h"
#include "game/items/rules/action_value.h"

namespace game {

/// What commands and effects have in common: the rule that produced them and a field list from
/// which both their description and their field lookup are made, so a kind names each of its
/// fields in one place. Concrete kinds derive through GameplayCommand or GameplayEffect; payloads
/// store them as one of those two families, never as this.
class GameplayDirective {
public:
    virtual ~GameplayDirective() = default;

    ActionSourceRef source;
    ItemRef source_item;
    std::string source_catalog_id;
    std::string source_rule_id;

    /// The kind's type name ("add_score", "keyword_delta" ...); commands' handlers are registered
    /// under it.
    virtual std::string type_name() const = 0;
    /// {"type", "source_catalog_id", "source_rule_id"}, then the kind's described fields in the
    /// order of its list.
    eng::Dictionary describe() const;
    /// The kind's readable field of that name ("ball_item", "peg", "kind" ...), none when it has
    /// no such field. The resolver builds lifecycle child payloads from it, and the rule context
    /// finds refire commands by their "ball_item".
    ActionValue get_field(std::string_view name) const;

protected:
    GameplayDirective() = default;
    GameplayDirective(const GameplayDirective&) = default;
    GameplayDirective& operator=(const GameplayDirective&) = default;

    /// Keeps `source` (also none) and, when given, copies its item, catalogue id and rule id.
    /// Inline: a hit's rules make a few commands, each given its source here.
    void _with_source(ActionSourceRef new_source) {
        source = std::move(new_source);
        if (source) {
            source_item = source->item;
            source_catalog_id = source->catalog_id;
            source_rule_id = source->rule_id;
        }
    }
    /// The kind's fields, made once; empty in the base. A kind's list replaces its base's.
    virtual const std::vector<DirectiveField>& _fields() const;
};

}  // namespace game
