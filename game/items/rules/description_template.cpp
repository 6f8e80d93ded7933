/*
 * Turns a loaded record into display text on demand: nothing is cached, so a change in the
 * catalogue shows at the next render.
 */
#include "game/items/rules/description_template.h"

#include "engine/core/text_filler.h"
#include "engine/core/translation.h"

namespace game {

std::string DescriptionTemplate::render() const {
    if (key.empty()) {
        return fallback_text;
    }
    const eng::Translation& catalogue = eng::Translation::instance();
    if (!catalogue.has(key)) {
        return fallback_text.empty() ? key : fallback_text;
    }
    std::string text = catalogue.tr(key);
    if (args.empty()) {
        return text;
    }
    return eng::fill_text(text, args);
}

std::shared_ptr<DescriptionTemplate> DescriptionTemplate::from_dictionary(const eng::Dictionary& data) {
    auto made = std::make_shared<DescriptionTemplate>();
    made->key = data.get("key", "").as_string();
    made->fallback_text = data.get("fallback_text", "").as_string();
    const eng::Variant args = data.get("args");
    // Anything other than an array leaves `args` empty, and render() then returns the translation
    // as it stands, with its placeholders unfilled.
    if (args.is_array()) {
        made->args = args.as_array();
    }
    return made;
}

}  // namespace game
