#pragma once

#include <memory>
#include <string>

#include "engine/core/array.h"
#include "engine/core/dictionary.h"

namespace game {

/// A description record of content: a translation key, a fallback text and the arguments to fill
/// the translation with. Shared by the definitions that name it; read-only after load.
class DescriptionTemplate {
public:
    std::string key;
    std::string fallback_text;
    eng::Array args;

    /// With an empty key the fallback; with a key that has no translation the fallback, or the key
    /// when the fallback is empty; else the translation, filled with `args` when there are any
    /// (never used as a format string).
    std::string render() const;

    /// {"key", "fallback_text", "args"}; missing fields keep their defaults.
    static std::shared_ptr<DescriptionTemplate> from_dictionary(const eng::Dictionary& data);
};

using DescriptionTemplateRef = std::shared_ptr<DescriptionTemplate>;

}  // namespace game
