/*
 * Turns a selector string plus a tag and kind filter into one participant of the running action.
 * The choice is made in select_target, and select_item reduces it to that participant's item. The
 * owner and single-role selectors return before the filter is looked at, so tag and item_type
 * matter only to the selectors that walk the participant list. Selecting changes nothing in the
 * selector, so one instance can serve many contexts.
 */
#include "game/items/rules/target_selector.h"

#include <utility>

#include "game/items/item_type.h"
#include "game/items/rules/action_role.h"
#include "game/items/rules/rule_action_port.h"

namespace game {

std::shared_ptr<TargetSelector> TargetSelector::make(std::string selector) {
    auto result = std::make_shared<TargetSelector>();
    result->selector = std::move(selector);
    return result;
}

std::shared_ptr<TargetSelector> TargetSelector::from_dictionary(const eng::Dictionary& data) {
    auto result = make(data.get("selector", "self").as_string());
    const eng::Variant tag = data.get("tag", -1);
    if (tag.is_number()) {
        result->tag = tag.as_int();
    } else if (tag.is_string()) {
        // An unknown tag name ends as -1, which switches the tag filter off instead of matching
        // nothing.
        const std::optional<Item::Tag> named = Item::tag_from_text(tag.as_string());
        result->tag = named ? static_cast<int64_t>(*named) : -1;
    }
    result->item_type = data.get("item_type", "any").as_string();
    return result;
}

bool TargetSelector::passes_filter(const Item* item) const {
    if (item == nullptr) {
        return false;
    }
    // A negative tag skips the test, while a number at or past TAG_COUNT rejects every item. The
    // range check stands first so that has_tag never gets such a number.
    if (tag >= 0 && (tag >= Item::TAG_COUNT || !item->has_tag(static_cast<Item::Tag>(tag)))) {
        return false;
    }
    if (item_type == "ball")
        return item->item_type == ItemType::Type::BALL;
    if (item_type == "peg")
        return item->item_type == ItemType::Type::PEG;
    if (item_type == "bucket")
        return item->item_type == ItemType::Type::BUCKET;
    if (item_type == "relic")
        return item->item_type == ItemType::Type::RELIC;
    return true;
}

std::shared_ptr<ActionTarget> TargetSelector::select_target(RuleContextView context) const {
    RuleActionPort* action_context = context.action;
    if (action_context == nullptr) {
        return nullptr;
    }
    if (selector == "self") {
        return action_context->owner_participant();
    }
    if (selector == ActionRole::SOURCE_BALL || selector == ActionRole::TARGET_PEG ||
        selector == ActionRole::LANDED_BUCKET) {
        return action_context->target_for_role(selector);
    }
    const bool current = selector == "current_target";
    const bool by_role = selector == ActionRole::BOARD_PEG || selector == ActionRole::FIELD_BUCKET ||
                         selector == ActionRole::EQUIPPED_RELIC;
    const bool all = selector == "all";
    if (!current && !by_role && !all) {
        return action_context->owner_participant();
    }
    for (const ActionTargetRef& participant : action_context->participants()) {
        if (!participant) {
            continue;
        }
        const std::string& role = participant->role;
        // Starts true for "all", where neither branch below runs; the other two selectors
        // overwrite it.
        bool role_ok = all;
        if (current) {
            role_ok = role == ActionRole::TARGET_PEG || role == ActionRole::LANDED_BUCKET ||
                      role == ActionRole::TARGET_BALL || role == ActionRole::TARGET_ITEM;
        } else if (by_role) {
            role_ok = role == selector;
        }
        // A participant without an item is passed over even under "all" with no filter set,
        // because passes_filter rejects null.
        if (role_ok && passes_filter(participant->item.get())) {
            return participant;
        }
    }
    return nullptr;
}

ItemRef TargetSelector::select_item(RuleContextView context) const {
    // Gives null when no participant was chosen, and also when the chosen one holds no item.
    std::shared_ptr<ActionTarget> participant = select_target(context);
    return participant ? participant->item : nullptr;
}

}  // namespace game
