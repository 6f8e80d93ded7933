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

/// The text formats every player text about items rests on besides the rule markup
/// (RuleMarkup): item names styled by rarity, the one-decimal number format, the floating
/// feedback texts and the stats line. Static and stateless: every call looks its texts up in the
/// current translation catalogue anew, so a locale change shows at the next call.
class ItemText {
public:
    ItemText() = delete;

    /// Description font size of offer cards (and the reward cards' default).
    static constexpr int DESCRIPTION_FONT_SIZE = 20;
    /// The smallest size a long item name shrinks to on a card.
    static constexpr int NAME_MIN_FONT_SIZE = 14;

    static constexpr const char* STATS_PRICE_COLOR = "#2ebd59";
    static constexpr const char* STATS_SCORE_COLOR = "#54b3ff";
    static constexpr const char* STATS_MULT_COLOR = "#ff5b5b";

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
    /// How an item name fits its card: between words (Chinese between characters), and a word
    /// too wide for the card shrinks the font down to NAME_MIN_FONT_SIZE instead of being cut.
    static void apply_item_name_wrap(eng::RichText& label);
    /// Lets `label` break between words in a locale beginning with "en" (an English word cut in
    /// half reads badly where the line is wide enough for whole words) and between any two
    /// characters otherwise. `locale` empty means the current one.
    static void apply_rich_text_locale_wrap(eng::RichText& label, const std::string& locale = "");

    // Building blocks, public for the item descriptions built on top of these formats.

    /// Whole numbers without a point; anything else with exactly one decimal (1.26 -> "1.3").
    static std::string format_number(double value);
    /// Full-width upper case for the scripts item names use (Chinese has no case and passes).
    static std::string to_upper(std::string_view text);
};

}  // namespace game
