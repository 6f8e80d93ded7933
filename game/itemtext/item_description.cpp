/*
 * Builds an item's display text in layers. The card, detail and describe entry points only choose
 * mode, palette and centring, then meet in _describe, which collects the keyword title, the
 * intrinsic lines and the player lines in that order and joins them with newlines. Player lines
 * prefer the item's own translated description to the rules' texts, then add supplemental lines
 * and, in detail mode, the badges. The keyword cards take a separate path, from collecting ids
 * through ordering them to translating a title and a detail for each.
 */
#include "game/itemtext/item_description.h"

#include <algorithm>

#include "engine/core/translation.h"
#include "game/items/ball_item.h"
#include "game/items/item.h"
#include "game/items/item_rule.h"
#include "game/items/peg_item.h"
#include "game/items/rules/rule_markup.h"
#include "game/items/rules/rule_state_badge.h"
#include "game/items/rules/state_badge_source.h"
#include "game/itemtext/badge_text.h"
#include "game/itemtext/item_text.h"
#include "game/itemtext/keyword_text.h"

namespace game {

namespace {

// Cuts bytes up to 32 (blanks, tabs, line breaks and other control characters) from both ends. The
// cast to unsigned matters: where char is signed, the bytes of a Chinese character are negative
// and would pass for blanks. A text of blanks alone gives "", since the second loop stops at
// first.
std::string trimmed(const std::string& text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= 32)
        ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= 32)
        --last;
    return text.substr(first, last - first);
}

/// Segments between newlines; empty segments are dropped but blank-only ones stay (as empty lines).
void append_split_lines(const std::string& text, ItemDescription::Lines& out) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        // The last segment has no newline after it, so it ends at the text's size and start then
        // steps past the size, which ends the loop. "a\n\n b" gives "a" and "b"; an empty text
        // adds nothing.
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            out.push_back(trimmed(text.substr(start, end - start)));
        start = end + 1;
    }
}

// For text still in rule markup. Text that a rule has already rendered goes through
// swap_to_dark_palette instead, as in _rule_lines.
std::string render_markup(const std::string& text, bool dark) {
    return dark ? RuleMarkup::format_rule_rich_dark(text) : RuleMarkup::format_rule_rich(text);
}

std::string join(const ItemDescription::Lines& lines, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += separator;
        out += lines[i];
    }
    return out;
}

// Skips empty ids and keeps the first of several equal ones, so the list stays in the order of
// discovery.
void append_unique(std::vector<std::string>& ids, const std::string& id) {
    if (id.empty() || std::find(ids.begin(), ids.end(), id) != ids.end())
        return;
    ids.push_back(id);
}

}  // namespace

std::string ItemDescription::card_text_rich(Item* item, RunState* run_state) {
    return describe_rich(item, run_state, Mode::CARD);
}

std::string ItemDescription::card_text_rich_left(Item* item, RunState* run_state) {
    return describe_rich_left(item, run_state, Mode::CARD);
}

std::string ItemDescription::detail_text_rich_dark(Item* item, RunState* run_state) {
    return describe_rich_dark(item, run_state, Mode::DETAIL);
}

std::string ItemDescription::describe_rich(Item* item, RunState* run_state, Mode mode) {
    return _describe(item, run_state, mode, false, true);
}

std::string ItemDescription::describe_rich_left(Item* item, RunState* run_state, Mode mode) {
    return _describe(item, run_state, mode, false, false);
}

std::string ItemDescription::describe_rich_dark(Item* item, RunState* run_state, Mode mode) {
    return _describe(item, run_state, mode, true, false);
}

std::string ItemDescription::_describe(Item* item, RunState* run_state, Mode mode, bool dark, bool centered) {
    if (item == nullptr)
        return "";
    Lines lines;
    const std::string title = keyword_title_line_rich(item, mode, dark);
    if (!title.empty())
        lines.push_back(title);
    for (std::string& line : intrinsic_detail_lines_rich(item, dark))
        lines.push_back(std::move(line));
    for (std::string& line : _player_lines(item, run_state, mode, dark))
        lines.push_back(std::move(line));

    std::string text;
    // Three outcomes: collected lines are joined; an item with neither lines nor rules gets the
    // "no special rule" text; an item whose rules have nothing to show returns "" before the
    // centre tags are added, so the result is really empty. A null entry in the rule list still
    // counts as a rule here.
    if (!lines.empty()) {
        text = join(lines, "\n");
    } else if (item->rules.empty()) {
        text = render_markup(eng::Translation::instance().tr(NO_SPECIAL_RULE_KEY), dark);
    } else {
        return "";
    }
    return centered ? "[center]" + text + "[/center]" : text;
}

std::string ItemDescription::keyword_title_line_rich(Item* item, Mode mode, bool dark_background) {
    if (item == nullptr)
        return "";
    // Records only which titles apply. The order on screen comes from PRIMARY_KEYWORD_ORDER below,
    // so an id pushed here but absent from that list would not be shown.
    std::vector<std::string> ids;
    const auto* ball = dynamic_cast<const BallItem*>(item);
    const auto* peg = dynamic_cast<const PegItem*>(item);
    const int64_t charges = ItemText::displayed_imperishable_charges(item);
    if (ball != nullptr && ball->immune_to_peg_destroy)
        ids.push_back("sturdy");
    // Either restriction is enough: a peg that can be sold but not removed from the board is
    // eternal too.
    if (peg != nullptr && (!item->sellable || !item->removable_from_board))
        ids.push_back("eternal");
    // Detail mode leaves the charges to the badge line, which _player_lines adds in that mode
    // only, so one text does not show them twice.
    if (mode == Mode::CARD && charges > 0)
        ids.push_back("imperishable");
    if (item->unique)
        ids.push_back("unique");
    // The one id the title line takes from the item's own keyword list; the whole list is used for
    // the keyword cards in keyword_ids_for_item.
    if (std::find(item->keyword_ids.begin(), item->keyword_ids.end(), "once_seen") != item->keyword_ids.end())
        ids.push_back("once_seen");

    eng::Translation& translation = eng::Translation::instance();
    Lines segments;
    for (const char* id : KeywordText::PRIMARY_KEYWORD_ORDER) {
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            continue;
        std::string title = translation.tr(KeywordText::title_key(id));
        // Dropping the segment here, before the join, leaves no stray separator for a missing
        // title.
        if (title.empty())
            continue;
        // The string_view makes this compare characters, not pointers. With three charges " x3" is
        // appended, before the colour tags go round the title, so the count shares its colour.
        if (std::string_view(id) == "imperishable")
            title += " x" + std::to_string(charges);
        const KeywordText::Definition* definition = KeywordText::find(id);
        const std::string tag = definition->color_tag;
        segments.push_back(render_markup("<" + tag + ">" + title + "</" + tag + ">", dark_background));
    }
    return join(segments, KeywordText::KEYWORD_TITLE_SEPARATOR);
}

ItemDescription::Lines ItemDescription::intrinsic_detail_lines_rich(Item* item, bool dark_background) {
    Lines lines;
    if (item == nullptr)
        return lines;
    eng::Translation& translation = eng::Translation::instance();
    // The line states the exception: a ball whose bucket scoring is enabled gets none, and an item
    // that is no ball fails the null test.
    if (const auto* ball = dynamic_cast<const BallItem*>(item);
        ball != nullptr && !ball->bucket_score_enabled)
        lines.push_back(render_markup(translation.tr(NO_BUCKET_SETTLEMENT_KEY), dark_background));
    if (const auto* peg = dynamic_cast<const PegItem*>(item); peg != nullptr && peg->board_slot_empty)
        lines.push_back(render_markup(translation.tr(BOARD_SLOT_EMPTY_KEY), dark_background));
    return lines;
}

ItemDescription::Lines ItemDescription::manual_detail_lines_rich(Item* item, bool dark_background) {
    Lines lines;
    if (item == nullptr || item->description_key.empty())
        return lines;
    const std::string text = trimmed(eng::Translation::instance().tr(item->description_key));
    // No lines from here is a signal: _player_lines then falls back to the rules' own texts. A
    // translation made of blanks alone therefore behaves like a missing description key.
    if (text.empty())
        return lines;
    Lines segments;
    // Split first and rendered after, so the formatter sees one line at a time. In _rule_lines it
    // is the finished text of a rule that is split.
    append_split_lines(text, segments);
    for (const std::string& segment : segments)
        lines.push_back(render_markup(segment, dark_background));
    return lines;
}

ItemDescription::Lines ItemDescription::_rule_lines(Item* item, RunState* run_state, Mode mode, bool dark) {
    Lines lines;
    if (item == nullptr)
        return lines;
    for (size_t i = 0; i < item->rules.size(); ++i) {
        // The copied pointer holds its own reference, so the rule stays alive while it is being
        // asked for its text.
        const std::shared_ptr<ItemRule> rule = item->rules[i];
        if (rule == nullptr)
            continue;
        // The index is the position in item->rules, with null entries counted: in a list of null
        // and A, A is given 1. Filtering the list beforehand would shift it.
        auto context = RuleTextContext::make(item, rule, static_cast<int64_t>(i), run_state, mode);
        if (!rule->is_visible_in_item_text(context.get()))
            continue;
        std::string text = rule->render_rich_description(context.get());
        if (text.empty())
            continue;
        // The rule is not told about the background, so the dark view recolours its finished text.
        if (dark)
            text = RuleMarkup::swap_to_dark_palette(std::move(text));
        append_split_lines(text, lines);
    }
    return lines;
}

ItemDescription::Lines ItemDescription::_supplemental_lines(Item* item, RunState* run_state, Mode mode,
                                                            bool dark) {
    Lines lines;
    if (item == nullptr)
        return lines;
    // The same walk as in _rule_lines, through the rules' supplemental texts. It is kept apart
    // because these lines are shown even when a manual description has replaced the rule lines.
    for (size_t i = 0; i < item->rules.size(); ++i) {
        const std::shared_ptr<ItemRule> rule = item->rules[i];
        if (rule == nullptr)
            continue;
        auto context = RuleTextContext::make(item, rule, static_cast<int64_t>(i), run_state, mode);
        if (!rule->is_visible_in_item_text(context.get()))
            continue;
        std::string text = rule->render_supplemental_rich_description(context.get());
        if (text.empty())
            continue;
        if (dark)
            text = RuleMarkup::swap_to_dark_palette(std::move(text));
        append_split_lines(text, lines);
    }
    return lines;
}

ItemDescription::Lines ItemDescription::_player_lines(Item* item, RunState* run_state, Mode mode, bool dark) {
    Lines lines = manual_detail_lines_rich(item, dark);
    // A manual description replaces the rule lines as a whole; the two are not mixed.
    if (lines.empty())
        lines = _rule_lines(item, run_state, mode, dark);
    for (std::string& line : _supplemental_lines(item, run_state, mode, dark))
        lines.push_back(std::move(line));
    // The card view has no badge line, so level, echo and rule badges appear in detail mode only.
    if (mode == Mode::DETAIL) {
        std::string badges = badge_line_rich(item, run_state, dark);
        if (!badges.empty())
            lines.push_back(std::move(badges));
    }
    return lines;
}

ItemDescription::Lines ItemDescription::rule_detail_lines_rich(Item* item, RunState* run_state, Mode mode) {
    return _rule_lines(item, run_state, mode, false);
}

ItemDescription::Lines ItemDescription::rule_detail_lines_rich_dark(Item* item, RunState* run_state,
                                                                    Mode mode) {
    return _rule_lines(item, run_state, mode, true);
}

ItemDescription::Lines ItemDescription::player_detail_lines_rich(Item* item, RunState* run_state, Mode mode) {
    return _player_lines(item, run_state, mode, false);
}

ItemDescription::Lines ItemDescription::player_detail_lines_rich_dark(Item* item, RunState* run_state,
                                                                      Mode mode) {
    return _player_lines(item, run_state, mode, true);
}

std::string ItemDescription::badge_line_rich(Item* item, RunState* run_state, bool dark_background) {
    if (item == nullptr)
        return "";
    using Key = RuleStateBadge::StatKey;
    // The order of pushing is the order on screen: level, imperishable, echo, then the rules'
    // badges in rule order.
    std::vector<RuleStateBadgeRef> badges;
    // Level 1 is the unmarked case; the badge starts at level 2.
    if (item->level > 1)
        badges.push_back(RuleStateBadge::make(Key::LEVEL, item->level));
    const int64_t charges = ItemText::displayed_imperishable_charges(item);
    if (charges > 0)
        badges.push_back(RuleStateBadge::make(Key::IMPERISHABLE, charges)
                             ->with_custom_color(BadgeText::IMPERISHABLE_BADGE_COLOR));
    if (const auto* ball = dynamic_cast<const BallItem*>(item);
        ball != nullptr && ball->pending_regeneration_refires > 0)
        badges.push_back(RuleStateBadge::make(Key::ECHO, ball->pending_regeneration_refires)
                             ->with_custom_color(BadgeText::ECHO_BADGE_COLOR));
    // The badges above need only the item and appear without a run state; the rules' badges are
    // read against a run.
    if (run_state != nullptr) {
        for (size_t i = 0; i < item->rules.size(); ++i) {
            const std::shared_ptr<ItemRule> rule = item->rules[i];
            // A dynamic_cast of a null pointer gives null, so an empty rule entry is skipped by
            // the same test as a rule that offers no badges.
            auto* source = dynamic_cast<StateBadgeSource*>(rule.get());
            if (source == nullptr)
                continue;
            auto context =
                RuleTextContext::make(item, rule, static_cast<int64_t>(i), run_state, Mode::DETAIL);
            if (!rule->is_visible_in_item_text(context.get()))
                continue;
            for (RuleStateBadgeRef& badge : source->get_state_badges(*context)) {
                if (badge != nullptr)
                    badges.push_back(std::move(badge));
            }
        }
    }
    Lines rendered;
    for (const RuleStateBadgeRef& badge : badges) {
        std::string text = BadgeText::render(*badge, dark_background);
        // A hidden badge renders as ""; joining it would leave a double blank.
        if (!text.empty())
            rendered.push_back(std::move(text));
    }
    return join(rendered, " ");
}

std::vector<std::string> ItemDescription::keyword_ids_for_item(Item* item, RunState* /*run_state*/) {
    std::vector<std::string> ids;
    if (item == nullptr)
        return ids;
    for (const std::string& id : item->keyword_ids)
        append_unique(ids, id);
    for (const std::shared_ptr<ItemRule>& rule : item->rules) {
        // Visibility is asked with a null context here, unlike in the line builders, so a rule's
        // is_visible_in_item_text has to work without one.
        if (rule == nullptr || !rule->is_visible_in_item_text(nullptr))
            continue;
        // The tests do not exclude each other: one rule may add several ids, while the same id
        // found in several rules is still listed once.
        if (KeywordText::has_hit_score_layers_tunable(*rule))
            append_unique(ids, "hit_score_layer");
        if (KeywordText::has_speed_score_layers_tunable(*rule))
            append_unique(ids, "speed_score");
        // Destroying itself and spending its target lead to the same keyword.
        if (KeywordText::is_self_destroy_rule(*rule) || KeywordText::is_target_spend_rule(*rule))
            append_unique(ids, "self_destroy");
        if (KeywordText::is_target_destroy_rule(*rule))
            append_unique(ids, "eliminate");
    }
    if (ItemText::displayed_imperishable_charges(item) > 0)
        append_unique(ids, "imperishable");

    // Ids named in KEYWORD_ORDER come first, in that order; the others follow as they were found.
    // If the order is A, B and the ids found are B, X, A, the result is A, B, X.
    std::vector<std::string> ordered;
    for (const char* id : KeywordText::KEYWORD_ORDER) {
        if (std::find(ids.begin(), ids.end(), id) != ids.end())
            ordered.emplace_back(id);
    }
    for (const std::string& id : ids) {
        if (std::find(ordered.begin(), ordered.end(), id) == ordered.end())
            ordered.push_back(id);
    }
    return ordered;
}

std::vector<eng::Dictionary> ItemDescription::keyword_explanations_rich_dark(Item* item,
                                                                             RunState* run_state) {
    std::vector<eng::Dictionary> cards;
    eng::Translation& translation = eng::Translation::instance();
    // A null item yields no ids and so no cards.
    for (const std::string& id : keyword_ids_for_item(item, run_state)) {
        const KeywordText::Definition* definition = KeywordText::find(id);
        // An item may list ids that have no definition; they stay in keyword_ids_for_item's result
        // but get no card.
        if (definition == nullptr)
            continue;
        const std::string title = translation.tr(KeywordText::title_key(id));
        const std::string detail = translation.tr(KeywordText::detail_key(id));
        // A card needs both texts, so one empty translation drops it.
        if (title.empty() || detail.empty())
            continue;
        const std::string tag = definition->color_tag;
        eng::Dictionary card;
        card.set("id", id);
        // The title needs the definition's colour tag put round it, while the detail text is
        // formatted with whatever markup it carries.
        card.set("title_rich", RuleMarkup::format_rule_rich_dark("<" + tag + ">" + title + "</" + tag + ">"));
        card.set("detail_rich", RuleMarkup::format_rule_rich_dark(detail));
        cards.push_back(std::move(card));
    }
    return cards;
}

}  // namespace game
