/*
 * Turns item data and numbers into display text: upper-cased and coloured names, charge counts,
 * score and multiplier pop-ups and the stats summary, and sets up the labels that show them.
 * Multipliers and summary scores go through format_number, which drops the decimals of a nearly
 * whole value; the base score pop-up uses ScoreValue's compact form. Upper-casing decodes UTF-8,
 * maps each code point and encodes it again. Words come from the translation catalogue at each
 * call.
 */
#include "game/itemtext/item_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/text_filler.h"
#include "engine/core/translation.h"
#include "engine/ui/rich_text.h"
#include "game/core/score_value.h"
#include "game/items/ball_item.h"
#include "game/items/bucket_item.h"
#include "game/items/item.h"
#include "game/items/peg_item.h"
#include "game/items/rules/rule_markup.h"
#include "game/items/run_state.h"
#include "game/items/stat_id.h"

namespace game {

namespace {

bool is_approximately_whole(double value, double& whole) {
    whole = eng::round_half_away(value);
    // The tolerance grows with the value: 0.00001 up to 1, then a hundred-thousandth of the value.
    // Above 50000 it exceeds 0.5, so every finite value from there on counts as whole. The rounded
    // value is written to `whole` even when the answer is false.
    const double tolerance = std::max(0.00001, 0.00001 * std::fabs(value));
    return std::fabs(value - whole) < tolerance;
}

std::string whole_text(double whole) {
    if (whole == 0.0) {
        return "0";  // no "-0"
    }
    // Stays below the int64_t limit of about 9.22e18, since converting a larger double would be
    // undefined; bigger values are printed from the double itself.
    if (std::fabs(whole) < 9.0e18) {
        return std::to_string(static_cast<int64_t>(whole));
    }
    return fmt::format("{:.0f}", whole);
}

void append_utf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        // U+00C9 takes this branch: the upper bits give 0xC3 and the low six bits 0x89.
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

/// Upper case of one code point for Latin, Greek and Cyrillic; 0 for "write it as it is".
uint32_t upper_of(uint32_t c) {
    if (c >= 'a' && c <= 'z')
        return c - 32;
    // 0xF7 is the division sign, which lies among the letters but has no upper case.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return c - 32;
    // Subtracting 32 would give 0xDF, the sharp s; the capital of this letter lies outside
    // Latin-1.
    if (c == 0xFF)
        return 0x178;
    if (c >= 0x100 && c <= 0x17F) {
        // Latin Extended-A alternates upper/lower, with a shifted run between U+0139 and U+0148.
        const bool shifted = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        // In the shifted runs capitals are odd, so 0x13A becomes 0x139; elsewhere in the block
        // they are even, so 0x101 becomes 0x100.
        if (shifted)
            return (c % 2 == 0) ? c - 1 : c;
        if (c == 0x131)
            return 'I';
        return (c % 2 == 1) ? c - 1 : c;
    }
    if (c >= 0x3B1 && c <= 0x3C9)
        return c == 0x3C2 ? 0x3A3 : c - 32;
    if (c >= 0x430 && c <= 0x44F)
        return c - 32;
    if (c >= 0x450 && c <= 0x45F)
        return c - 80;
    if (c >= 0xFF41 && c <= 0xFF5A)
        return c - 32;  // full-width Latin
    return c;
}

}  // namespace

std::string ItemText::to_upper(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = lead < 0x80           ? 1
                        : (lead >> 5) == 0x6  ? 2
                        : (lead >> 4) == 0xE  ? 3
                        : (lead >> 3) == 0x1E ? 4
                                              : 0;
        // A stray continuation byte has length 0, and a sequence cut off by the end of the text
        // would be read past it. Moving on by one byte lets decoding resume at the next lead byte.
        if (length == 0 || i + length > text.size()) {
            out.push_back(text[i]);  // not UTF-8: pass the byte through untouched
            ++i;
            continue;
        }
        // The mask removes the length bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. For C3 A9, 3 is shifted by six and joined with 0x29, giving 0xE9.
        uint32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (size_t k = 1; k < length; ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        // Sharp s becomes two letters, which a mapping from one code point to one cannot express.
        if (code == 0xDF) {
            out.append("SS");
        } else {
            append_utf8(out, upper_of(code));
        }
        i += length;
    }
    return out;
}

std::string ItemText::item_name_rich(const Item* item, bool uppercase, bool dark_background) {
    if (item == nullptr) {
        return "";
    }
    std::string name = eng::Translation::instance().tr(item->display_name);
    if (uppercase) {
        name = to_upper(name);
    }
    // Done after upper-casing and before the tags are added, so brackets in a name are escaped
    // while the tags below keep working.
    name = RuleMarkup::escape_brackets(std::move(name));
    const char* color = nullptr;
    switch (item->rarity) {
        // Returns at once with a rainbow that is the same on both backgrounds; the other rarities
        // only pick a colour.
        case Item::Rarity::MYTHIC:
            return "[outline_size=3][outline_color=#ffffff88][rainbow freq=0.45 sat=0.95 val=0.76][b]" +
                   name + "[/b][/rainbow][/outline_color][/outline_size]";
        case Item::Rarity::RARE:
            color = dark_background ? "#7DB7FF" : "#1457DB";
            break;
        case Item::Rarity::EPIC:
            color = dark_background ? "#D49BFF" : "#8F2EE0";
            break;
        default:
            color = dark_background ? "#FFFFFF" : "#1F1712";
            break;
    }
    return std::string("[color=") + color + "][b]" + name + "[/b][/color]";
}

std::string ItemText::format_number(double value) {
    // NaN would fail the whole-number test and be printed as such.
    if (std::isnan(value)) {
        return "0";
    }
    double whole = 0.0;
    if (is_approximately_whole(value, whole)) {
        return whole_text(whole);
    }
    // 2.000001 was written as "2" above; 2.5 arrives here and gives "2.5", and 2.04 gives "2.0".
    return fmt::format("{:.1f}", value);
}

int64_t ItemText::displayed_imperishable_charges(const Item* item) {
    if (item == nullptr) {
        return 0;
    }
    if (item->imperishable_charges > 0) {
        return item->imperishable_charges;
    }
    // Until the initial values are applied, the charges the item will start with are shown.
    // Afterwards 0 means spent: an item that began with 2 and used both shows 0, not 2.
    if (!item->initial_runtime_values_applied) {
        return std::max<int64_t>(0, item->initial_imperishable_charges);
    }
    return 0;
}

std::string ItemText::feedback_base_score_text(double amount) {
    double value = amount;
    // Only amounts below one are rounded: 0.6 becomes 1 and 0.4 becomes 0, while 1.5 is passed on
    // as it is.
    if (std::fabs(value) < 1.0) {
        value = eng::round_half_away(value);
    }
    // The sign is written first and the number appended: GCC 12 misreads a literal prepended to a
    // temporary string as an overlapping copy.
    std::string text(1, value < 0.0 ? '-' : '+');
    // A rounded -0.4 is negative zero: not below zero, and written without its sign.
    text += ScoreValue::format_compact(value < 0.0 ? -value : (value == 0.0 ? 0.0 : value));
    return text;
}

std::string ItemText::feedback_multiplier_text(double multiplier) {
    const eng::Translation& catalogue = eng::Translation::instance();
    const std::string number = format_number(multiplier);
    if (!catalogue.has("feedback.multiplier")) {
        // Without a template the bare key would replace the number on screen.
        return "x" + number;
    }
    // The number is passed as finished text, so the template places it but does not choose its
    // decimals.
    return eng::fill_text(catalogue.tr("feedback.multiplier"), {eng::Variant(number)});
}

eng::Color ItemText::feedback_multiplier_color() {
    return eng::Color::from_rgba8(180, 35, 24);
}
eng::Color ItemText::feedback_speed_score_color() {
    return eng::Color::from_rgba8(70, 190, 255);
}
eng::Color ItemText::feedback_negative_color() {
    return eng::Color::from_rgba8(106, 47, 160);
}

eng::Dictionary ItemText::stats_summary_split(Item& item, RunState* run_state, double price_override) {
    const eng::Translation& catalogue = eng::Translation::instance();
    const StatModifierRegistry* registry =
        run_state != nullptr ? &run_state->ensure_stat_modifier_registry() : nullptr;
    // A negative override means "use the item's own shop cost", looked up with the run's modifiers
    // when there is a run state. An override of 0 is a real price.
    const double price =
        price_override >= 0.0 ? price_override : item.get_stat_value("shop_cost", registry, item.shop_cost);
    // Fractions are cut, not rounded, so 12.9 shows $12; a price that is not finite shows $0.
    const double whole_price = std::isfinite(price) ? std::trunc(price) : 0.0;
    std::string left =
        catalogue.tr("Price") + ": [color=" + STATS_PRICE_COLOR + "]$" + whole_text(whole_price) + "[/color]";

    std::vector<std::string> parts;
    auto score_part = [&](double score) {
        parts.push_back(catalogue.tr("Score") + ": [color=" + STATS_SCORE_COLOR + "]" + format_number(score) +
                        "[/color]");
    };
    auto mult_part = [&]() {
        const double multiplier = item.get_multiplier_value(registry);
        double whole = 0.0;
        // A multiplier of 1 changes nothing and is left out, so a peg with it has an empty right
        // side.
        if (is_approximately_whole(multiplier, whole) && whole == 1.0) {
            return;
        }
        parts.push_back(catalogue.tr("Mult") + ": [color=" + STATS_MULT_COLOR + "]x" +
                        format_number(multiplier) + "[/color]");
    };
    // Balls show score and multiplier, pegs the multiplier, buckets a preview score; any other
    // item leaves the right side empty.
    if (dynamic_cast<BallItem*>(&item) != nullptr) {
        score_part(item.get_stat_value("score", registry, 0.0));
        mult_part();
    } else if (dynamic_cast<PegItem*>(&item) != nullptr) {
        mult_part();
    } else if (auto* bucket = dynamic_cast<BucketItem*>(&item)) {
        score_part(bucket->get_preview_score_value(nullptr));
    }

    std::string right;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            right += " | ";
        right += parts[i];
    }
    eng::Dictionary result;
    result.set("left", left);
    result.set("right", right);
    return result;
}

void ItemText::apply_rich_text_font_sizes(eng::RichText& label, int font_size) {
    label.set_all_font_sizes(font_size);
}

void ItemText::apply_item_name_wrap(eng::RichText& label) {
    label.set_wrap_mode(eng::WrapMode::WORD);
    label.set_min_font_size(NAME_MIN_FONT_SIZE);
}

void ItemText::apply_rich_text_locale_wrap(eng::RichText& label, const std::string& locale) {
    // An empty locale means the catalogue's current one. The prefix test also covers regional
    // forms such as "en_US".
    const std::string current = locale.empty() ? eng::Translation::instance().get_locale() : locale;
    // The word breaker still cuts a word too long for the line, so nothing overflows.
    label.set_wrap_mode(current.starts_with("en") ? eng::WrapMode::WORD : eng::WrapMode::ANY_CHAR);
}

}  // namespace game
