/*
 * Answers questions about keywords by linear scans of short constant tables or of a rule's tunable
 * names. The three rule class tests share one helper, while the two tunable tests go by name
 * alone, so a tunable whose value is 0 still counts.
 */
#include "game/itemtext/keyword_text.h"

#include <algorithm>

#include "game/items/item_rule.h"

namespace game {

namespace {

// The string_view on the left makes == compare characters; two plain const char* would compare
// addresses.
template <size_t N>
bool class_in(const ItemRule& rule, const std::array<const char*, N>& classes) {
    const std::string_view name = rule.rule_class();
    return std::any_of(classes.begin(), classes.end(), [name](const char* entry) { return name == entry; });
}

}  // namespace

// The result points into the static table, so it stays valid and the caller must not free it.
const KeywordText::Definition* KeywordText::find(std::string_view id) {
    for (const Definition& definition : KEYWORD_DEFINITIONS) {
        if (id == definition.id)
            return &definition;
    }
    return nullptr;
}

std::string KeywordText::title_key(std::string_view id) {
    return "keyword." + std::string(id) + ".title";
}

std::string KeywordText::detail_key(std::string_view id) {
    return "keyword." + std::string(id) + ".detail";
}

bool KeywordText::is_self_destroy_rule(const ItemRule& rule) {
    return class_in(rule, SELF_DESTROY_RULE_PATHS);
}

bool KeywordText::is_target_spend_rule(const ItemRule& rule) {
    return class_in(rule, TARGET_SPEND_RULE_PATHS);
}

// LineDestroyOnFirstHit is also in the self-destroy table, so one rule can pass both tests.
bool KeywordText::is_target_destroy_rule(const ItemRule& rule) {
    return class_in(rule, TARGET_DESTROY_RULE_PATHS);
}

bool KeywordText::has_hit_score_layers_tunable(ItemRule& rule) {
    constexpr std::string_view EXACT = "hit_score_layers";
    // The trailing underscore matters: "hit_score_layers_extra" matches, "hit_score_layersextra"
    // does not.
    constexpr std::string_view PREFIX = "hit_score_layers_";
    for (const std::string& name : rule.tunable_names()) {
        if (name == EXACT || name.starts_with(PREFIX))
            return true;
    }
    return false;
}

bool KeywordText::has_speed_score_layers_tunable(ItemRule& rule) {
    for (const std::string& name : rule.tunable_names()) {
        if (name == "speed_score_layers")
            return true;
    }
    return false;
}

}  // namespace game
