#pragma once

#include <string>
#include <vector>

#include "engine/core/dictionary.h"
#include "game/items/rules/rule_text_context.h"

namespace game {

class Item;
class RunState;

/// Composes an item's player text: the keyword title line, its intrinsic lines, its manual or
/// rule lines, the rules' supplemental lines and, in the detail view, the badge line; plus the
/// keyword cards of the detail popover. The card view (light faces of reward and offer cards)
/// and the detail view (dark popover) differ as `RuleTextContext::Mode` says. Static; nothing is
/// cached, so every call reflects the item's current state and the current locale. The item
/// and its rules are read, never written (rule text contexts may create the item's state slot).
class ItemDescription {
public:
    ItemDescription() = delete;
    using Mode = RuleTextContext::Mode;
    using Lines = std::vector<std::string>;

    static constexpr const char* NO_SPECIAL_RULE_KEY = "rule.no_special_rule";
    static constexpr const char* NO_BUCKET_SETTLEMENT_KEY = "rule.no_bucket_settlement";
    static constexpr const char* BOARD_SLOT_EMPTY_KEY = "rule.board_slot_empty";

    /// The reward card's text: card view, light palette, centred. `run_state` may be null.
    static std::string card_text_rich(Item* item, RunState* run_state = nullptr);
    /// The offer and collection cards' text: card view, light palette, left-aligned.
    static std::string card_text_rich_left(Item* item, RunState* run_state = nullptr);
    /// The popover's text: detail view, dark palette, left-aligned.
    static std::string detail_text_rich_dark(Item* item, RunState* run_state = nullptr);

    static std::string describe_rich(Item* item, RunState* run_state, Mode mode = Mode::DETAIL);
    static std::string describe_rich_left(Item* item, RunState* run_state, Mode mode = Mode::DETAIL);
    static std::string describe_rich_dark(Item* item, RunState* run_state, Mode mode = Mode::DETAIL);

    /// The ordered keyword card ids; the run state does not change them.
    static std::vector<std::string> keyword_ids_for_item(Item* item, RunState* run_state = nullptr);
    /// One dictionary per card: "id", "title_rich", "detail_rich" (dark palette).
    static std::vector<eng::Dictionary> keyword_explanations_rich_dark(Item* item,
                                                                       RunState* run_state = nullptr);

    /// The keyword title line ("" for none); the imperishable title appears in the card view only.
    static std::string keyword_title_line_rich(Item* item, Mode mode, bool dark_background);
    static Lines intrinsic_detail_lines_rich(Item* item, bool dark_background);
    static Lines manual_detail_lines_rich(Item* item, bool dark_background);
    static Lines rule_detail_lines_rich(Item* item, RunState* run_state, Mode mode = Mode::DETAIL);
    static Lines rule_detail_lines_rich_dark(Item* item, RunState* run_state, Mode mode = Mode::DETAIL);
    static Lines player_detail_lines_rich(Item* item, RunState* run_state, Mode mode = Mode::DETAIL);
    static Lines player_detail_lines_rich_dark(Item* item, RunState* run_state, Mode mode = Mode::DETAIL);
    /// The badges joined by blanks; rule badges only with a run state. "" for none.
    static std::string badge_line_rich(Item* item, RunState* run_state, bool dark_background);

private:
    static std::string _describe(Item* item, RunState* run_state, Mode mode, bool dark, bool centered);
    static Lines _rule_lines(Item* item, RunState* run_state, Mode mode, bool dark);
    static Lines _supplemental_lines(Item* item, RunState* run_state, Mode mode, bool dark);
    static Lines _player_lines(Item* item, RunState* run_state, Mode mode, bool dark);
};

}  // namespace game
