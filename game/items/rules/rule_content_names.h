#pragma once

#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/dictionary.h"
#include "engine/core/log.h"
#include "engine/core/variant.h"
#include "game/items/rules/rule_content_faults.h"

namespace game {

/// Reads the action vocabulary (ActionType, ActionPhase, ActionRole) out of content, where it is
/// written as text: the text is converted once, at load, so a misspelt name is reported where it
/// was written instead of making a binding that never runs. Stateless.
class RuleContentNames {
public:
    /// The value named at `key` of `data`; a missing or empty text is the vocabulary's empty value
    /// (no type, no phase, every role). An unknown name, or a value that is not text, is logged as an
    /// error by `owner` ("<file>: <field>.<key>: unknown role \"x\"", to `faults`) and gives none.
    template <class Name>
    static std::optional<Name> read(const eng::Dictionary& data, std::string_view key, std::string_view file,
                                    std::string_view field, std::string_view owner,
                                    const RuleContentFaults& faults = RuleContentFaults()) {
        const eng::Variant* value = data.lookup(key);
        if (value == nullptr || value->is_null()) {
            return Name();
        }
        if (value->is_string()) {
            if (std::optional<Name> named = Name::from_name(value->str())) {
                return named;
            }
        }
        faults.report(eng::LogLevel::ERROR, owner, file,
                      fmt::format("{}.{}: unknown {} \"{}\"", field, key, Name::KIND, value->as_string()));
        return std::nullopt;
    }
};

}  // namespace game
