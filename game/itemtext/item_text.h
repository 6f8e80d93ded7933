#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"

namespace eng {
class RichText;
}

namespace game {

class Item;
class RunState;

/// The text formats every player text about items rests on: the rule markup (plain and rich, a
/// light and a dark palette), item names styled by rarity, the one-decimal number format, the
/// floating feedback texts and the stats line. Static and stateless: every call looks its texts
/// up in the current translation catalogue anew, so a locale change shows at the next call.
///
/// Rule markup: "<kw>", "<score>", "<money>", "<perm>", "<temp>", "<destroy>", "<mult>" and "<x>"
/// pairs colour and embolden their span; "<br>" is a line break; any other angle-bracket text is
/// ordinary text. Square brackets in a rule text are always literal in the rich form.
class ItemText {
public:
    ItemText() = delete;

    static constexpr const char* KW_COLOR = "#5A3B00";
    static constexpr const char* SCORE_COLOR = "#1559A8";
    static constexpr const char* MONEY_COLOR = "#136B2E";
    static constexpr const char* PERM_COLOR = "#9A3D00";
    static constexpr const char* TEMP_COLOR = "#006B83";
    static constexpr const char* DESTROY_COLOR = "#6A2FA0";
    static constexpr const char* MULT_COLOR = "#B42318";
    static constexpr const char* X_COLOR = "#D97706";
    static constexpr const char* KW_COLOR_DARK = "#FFD466";
    static constexpr const char* SCORE_COLOR_DARK = "#7DB7FF";
    static constexpr const char* MONEY_COLOR_DARK = "#62E08B";
    static constexpr const char* PERM_COLOR_DARK = "#FFB36B";
    static constexpr const char* TEMP_COLOR_DARK = "#63E0F2";
    static constexpr const char* DESTROY_COLOR_DARK = "#D49BFF";
    static constexpr const char* MULT_COLOR_DARK = "#FF8A82";
    static constexpr const char* X_COLOR_DARK = "#FFD166";

    static constexpr int TAG_COUNT = 8;
    /// The tag names in rendering order: kw, score, money, perm, temp, destroy, mult, x.
    static constexpr std::array<const char*, TAG_COUNT> TAG_NAMES = {"kw",   "score",   "money", "perm",
                                                                     "temp", "destroy", "mult",  "x"};
    static constexpr std::array<const char*, TAG_COUNT> LIGHT_COLORS = {
        KW_COLOR, SCORE_COLOR, MONEY_COLOR, PERM_COLOR, TEMP_COLOR, DESTROY_COLOR, MULT_COLOR, X_COLOR};
    static constexpr std::array<const char*, TAG_COUNT> DARK_COLORS = {
        KW_COLOR_DARK,   SCORE_COLOR_DARK,   MONEY_COLOR_DARK, PERM_COLOR_DARK,
        TEMP_COLOR_DARK, DESTROY_COLOR_DARK, MULT_COLOR_DARK,  X_COLOR_DARK};

    /// Marks before which a blank is dropped, each ASCII mark followed by its Chinese counterpart.
    static constexpr std::array<const char*, 14> TRAILING_PUNCTUATION = {
        ":", "\xEF\xBC\x9A", ",", "\xEF\xBC\x8C", ";", "\xEF\xBC\x9B", ".", "\xE3\x80\x82",
        "!", "\xEF\xBC\x81", "?", "\xEF\xBC\x9F", ")", "\xEF\xBC\x89"};

    /// Description font size of offer cards (and the reward cards' default).
    static constexpr int DESCRIPTION_FONT_SIZE = 20;

    static constexpr const char* STATS_PRICE_COLOR = "#2ebd59";
    static constexpr const char* STATS_SCORE_COLOR = "#54b3ff";
    static constexpr const char* STATS_MULT_COLOR = "#ff5b5b";

    /// Rule markup -> rich text in the light palette (card faces).
    static std::string format_rule_rich(std::string text);
    /// Rule markup -> rich text in the dark palette (the popover).
    static std::string format_rule_rich_dark(std::string text);
    /// Rule markup -> plain text: spacing pass, "<br>" as newline, tags removed, brackets kept.
    static std::string strip_rule_markup(std::string text);
    /// Brackets escaped as "[lb]"/"[rb]", then "<br>" as newline.
    static std::string escape_rule_text(std::string text);

    /// The translated display name styled by rarity; "" for no item. `uppercase` maps the name to
    /// upper case before styling.
    static std::string item_name_rich(const Item* item, bool uppercase = false, bool dark_background = false);

    /// The imperishable charges an item's text shows: its current charges when above 0; for a
    /// definition whose initial runtime values were never applied (offer and collection cards),
    /// its initial charges (not below 0); else 0. 0 for no item.
    static int64_t displayed_imperishable_charges(const Item* item);

    /// "+12", "-1", "+1.23K": magnitudes below 1 are first rounded to a whole number.
    static std::string feedback_base_score_text(double amount);
    /// "feedback.multiplier" filled with the multiplier in the one-decimal number format.
    static std::string feedback_multiplier_text(double multiplier);
    static eng::Color feedback_multiplier_color();
    static eng::Color feedback_speed_score_color();
    static eng::Color feedback_negative_color();

    /// {"left": price text, "right": score and multiplier parts joined by " | " or ""}.
    /// `run_state` may be null; a `price_override` of 0 or more replaces the shop cost.
    static eng::Dictionary stats_summary_split(Item& item, RunState* run_state, double price_override = -1.0);

    /// Gives every font variant of `label` the same size.
    static void apply_rich_text_font_sizes(eng::RichText& label, int font_size);
    /// Lets `label` break between any two characters (long names, Chinese, narrow cards).
    static void apply_rich_text_break_all_wrap(eng::RichText& label);
    /// Lets `label` break between words in a locale beginning with "en" (an English word cut in
    /// half reads badly where the line is wide enough for whole words) and between any two
    /// characters otherwise. `locale` empty means the current one.
    static void apply_rich_text_locale_wrap(eng::RichText& label, const std::string& locale = "");

    // Building blocks, public for the item descriptions built on top of these formats.

    /// Blank before/after "<br>" and before closing punctuation dropped (one per occurrence),
    /// then the ends trimmed (every character of code 32 or below).
    static std::string _space_rule_markup(std::string text);
    /// "[" -> "[lb]", "]" -> "[rb]", and the private-use stand-ins U+E000/U+E001 likewise.
    static std::string _escape_bbcode(std::string text);
    static std::string _format_rule_rich_with_colors(std::string text,
                                                     const std::array<const char*, TAG_COUNT>& colors);
    /// Swaps the exact light palette colour texts in already rendered rich text for the dark ones.
    static std::string _replace_rule_rich_colors_for_dark(std::string rich_text);
    /// Whole numbers without a point; anything else with exactly one decimal (1.26 -> "1.3").
    static std::string _format_number(double value);
    /// Full-width upper case for the scripts item names use (Chinese has no case and passes).
    static std::string _to_upper(std::string_view text);
};

}  // namespace game
