/*
 * Turns one rule state badge into a line of colour-tagged text framed by brackets. `render` first
 * decides whether the badge is hidden, then picks label and colours, turns the values into text
 * and lays them out by the badge's key. The zero test and the number formatting take variants, so
 * a value may be null, a number or a string.
 */
#include "game/itemtext/badge_text.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/translation.h"
#include "game/items/rules/rule_markup.h"
#include "game/itemtext/item_text.h"

namespace game {

namespace {

// Works on ASCII letters and blanks only, so other bytes pass unchanged. Text of nothing but
// blanks gives an empty string.
std::string trim_and_lower(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n\v\f");
    text = text.substr(first, last - first + 1);
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string colored(const std::string& color, const std::string& body) {
    return "[color=" + color + "]" + body + "[/color]";
}

}  // namespace

bool BadgeText::is_zero_value(const eng::Variant& value) {
    if (value.is_null())
        return true;
    if (value.is_int())
        return value.as_int() == 0;
    if (value.is_float())
        return value.as_float() == 0.0;
    // Any other kind of value counts as not zero, so its badge is not hidden.
    if (!value.is_string())
        return false;
    std::string text = trim_and_lower(value.as_string());
    if (text.empty())
        return true;
    // One leading sign is dropped and the rest trimmed again, so "+0", "-0.0" and "X 0" all count
    // as zero; the capital was lowered above.
    if (text[0] == '+' || text[0] == '-' || text[0] == 'x')
        text = trim_and_lower(text.substr(1));
    return text == "0" || text == "0.0" || text == "00";
}

std::string BadgeText::value_text(const eng::Variant& value) {
    if (value.is_int())
        return std::to_string(value.as_int());
    if (value.is_float()) {
        const double real = value.as_float();
        // Tested before formatting, because "inf" and "nan" contain neither a point nor an "e" and
        // would come out as "inf.0" and "nan.0".
        if (!std::isfinite(real))
            return "0.0";
        std::string text = fmt::format("{}", real);
        // Keeps a float recognisable as one: 3 becomes "3.0", while "2.5" and "1e+20" stay as they
        // are.
        if (text.find_first_of(".e") == std::string::npos)
            text += ".0";
        return text;
    }
    if (value.is_null())
        return "";
    return value.as_string();
}

std::string BadgeText::render(const RuleStateBadge& badge, bool dark_background) {
    using Key = RuleStateBadge::StatKey;
    // A badge with a maximum is shown even at zero, so progress of 0 out of 5 stays visible.
    if (badge.hide_when_zero && badge.max_value.is_null() && is_zero_value(badge.current_value))
        return "";

    eng::Translation& translation = eng::Translation::instance();
    // An override label is passed through translation as well, just like the key's own label.
    const std::string label = badge.override_label.empty()
                                  ? translation.tr(RuleStateBadge::label_key(badge.key))
                                  : translation.tr(badge.override_label);
    const std::string x_color = dark_background ? RuleMarkup::X_COLOR_DARK : RuleMarkup::X_COLOR;
    const std::string bracket_color = dark_background ? RuleMarkup::TEMP_COLOR_DARK : RuleMarkup::TEMP_COLOR;
    // A custom colour wins on either background; it replaces the value's colour but not that of
    // the brackets.
    const std::string value_color = badge.custom_color.empty() ? x_color : badge.custom_color;
    const std::string current = value_text(badge.current_value);

    std::string body;
    switch (badge.key) {
        case Key::PROGRESS:
        case Key::REMAINING:
            body = label + ": " + colored(value_color, current) + "/" +
                   colored(value_color, value_text(badge.max_value));
            break;
        case Key::STACKS:
        case Key::LEVEL:
            body = label + ": " + colored(value_color, current);
            break;
        case Key::BONUS_SCORE:
            body = label + ": " + colored(value_color, "+" + current);
            break;
        case Key::BONUS_MULT:
            body = label + ": " + colored(value_color, "x" + current);
            break;
        // The value is the whole text here, so the label is left out.
        case Key::STATUS:
            body = colored(value_color, current);
            break;
        case Key::IMPERISHABLE:
            // This key and ECHO have fallback colours of their own, the same for dark and light
            // backgrounds, unlike HIT_SCORE, which picks by background.
            body = label + ": " +
                   colored(badge.custom_color.empty() ? IMPERISHABLE_FALLBACK_COLOR : badge.custom_color,
                           current);
            break;
        case Key::ECHO:
            body = label + ": " +
                   colored(badge.custom_color.empty() ? ECHO_FALLBACK_COLOR : badge.custom_color, current);
            break;
        case Key::HIT_SCORE: {
            const std::string score_color =
                dark_background ? RuleMarkup::SCORE_COLOR_DARK : RuleMarkup::SCORE_COLOR;
            body = label + ": " +
                   colored(badge.custom_color.empty() ? score_color : badge.custom_color, current);
            break;
        }
    }
    // The frame is written as the tags [lb] and [rb], since a plain square bracket opens a tag in
    // this markup. A STACKS badge at 3 reads as label, colon and 3 between the two.
    return colored(bracket_color, "[lb]") + " " + body + " " + colored(bracket_color, "[rb]");
}

}  // namespace game
