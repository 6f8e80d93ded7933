/*
 * Holds the working state of one gameplay action and lets the same frame serve the next. `reset`
 * starts an action but keeps the once keys of the chain; `release_for_reuse` drops those too and
 * marks the frame, so that the following `reset` passes over its clearing block. In between,
 * callers append contributions, follow-ups, effects and facts, and ask the contributions for
 * guards, cancels and replacements. Keyword deltas are summed per item and keyword and can be
 * consumed in parts.
 */
#include "game/actions/action_frame.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "game/items/item_rule.h"

namespace game {

inline void ActionFrame::_clear_action_results() {
    // A result nobody else holds can be emptied in place: it reads exactly as a new one.
    if (result && result.use_count() == 1) {
        result->reset();
    } else {
        // Either there is no result yet or someone still holds the old one; that holder keeps its
        // values and the frame gets a new object.
        result = std::make_shared<ActionResult>();
    }
    contributions.clear();
    commands.clear();
    after_actions.clear();
    effects.clear();
    facts.clear();
    fact_queue.clear();
    trace.clear();
    // Emptying a set clears its whole bucket table, even when there is nothing in it.
    if (!once_keys_this_action.empty()) {
        once_keys_this_action.clear();
    }
}

// A null action leaves the frame without type id and targets. `settlement` must not be null on a
// frame that was not released. `once_keys_this_chain` and `stat_registry` are left as they are.
void ActionFrame::reset(const GameplayActionRef& new_action) {
    action = new_action;
    action_type_id = action ? ActionType::from_name(action->action_type) : std::nullopt;
    phase = ActionPhase::INTENT;
    // Assigned in place: a reused frame keeps the list's storage.
    if (action) {
        // Most actions come without participants to a frame released without any.
        if (!action->targets.empty() || !targets.empty()) {
            targets = action->targets;
        }
    } else {
        targets.clear();
    }
    if (!_released) {
        participant_roles.clear();
        participant_runs.clear();
        modify_runs.clear();
        planned_runs_stamp = 0;
        board_peg_slots.clear();
        board_peg_records_version = 0;
        settlement->reset();
        _clear_action_results();
        keyword_deltas.clear();
        action_cache.clear();
        ItemRule::empty_hit_score_cache(hit_score_cache);
    }
    // Makes the next reset run the clearing block, unless release_for_reuse is called before it.
    _released = false;
}

void ActionFrame::release_for_reuse() {
    action.reset();
    action_type_id.reset();
    phase = ActionPhase::INTENT;
    targets.clear();
    participant_roles.clear();
    board_peg_slots.clear();
    board_peg_records_version = 0;
    // A settlement still held elsewhere is replaced, not emptied, so its holder keeps the values
    // it was given.
    if (settlement && settlement.use_count() == 1) {
        settlement->reset();
    } else {
        settlement = std::make_shared<ScoreSettlement>();
    }
    _clear_action_results();
    // `reset` keeps these for the chain, but a new frame starts without any.
    if (!once_keys_this_chain.empty()) {
        once_keys_this_chain.clear();
    }
    keyword_deltas.clear();
    // An empty cache has every key's place empty already.
    if (!action_cache.empty()) {
        action_cache.clear();
    }
    ItemRule::empty_hit_score_cache(hit_score_cache);
    // `reset` does not touch this, so it stays set from action to action until the frame is
    // released.
    stat_registry = nullptr;
    _released = true;
}

// A null contribution is dropped, so callers may pass on an optional one unchecked; the two
// enqueue methods below do the same.
void ActionFrame::add_contribution(RuleContributionRef contribution) {
    if (contribution) {
        contributions.push_back(std::move(contribution));
    }
}

void ActionFrame::enqueue_after(GameplayActionRef follow_up) {
    if (follow_up) {
        after_actions.push_back(std::move(follow_up));
    }
}

void ActionFrame::enqueue_effect(GameplayEffectRef effect) {
    if (effect) {
        effects.push_back(std::move(effect));
    }
}

void ActionFrame::emit_fact(const ActionPayload& fact) {
    if (fact.empty()) {
        return;
    }
    // The two lists are separate, so taking entries off one leaves the other whole.
    facts.push_back(fact);
    fact_queue.push_back(fact);
}

void ActionFrame::trace_event(std::string_view key, const eng::Dictionary& data) {
    trace.push_back(eng::Dictionary{{"key", key}, {"data", data}});
}

// Returns true when the key was already used in its scope. The first call with a key records it
// and gives false, the second gives true. An empty key gives false each time and is not recorded.
bool ActionFrame::consume_once_key(std::string_view scope, std::string_view key) {
    if (key.empty()) {
        return false;
    }
    // Any scope other than SCOPE_ACTION uses the chain's set, which survives `reset`.
    auto& keys = scope == SCOPE_ACTION ? once_keys_this_action : once_keys_this_chain;
    return !keys.emplace(key).second;
}

// Prefers the instance id. Without one the key is built from catalog id and address, such as
// `sword:4096`, or from the address alone if the catalog id is empty too. A null item gives an
// empty string.
std::string ActionFrame::item_key(const Item* item) {
    if (!item) {
        return {};
    }
    if (!item->item_instance_id.empty()) {
        return item->item_instance_id;
    }
    // Entries hold their item, so its address cannot be reused by another item while the frame
    // lives: a safe stand-in for an identity the item never got.
    const std::string number = std::to_string(reinterpret_cast<uintptr_t>(item));
    return item->catalog_id.empty() ? number : item->catalog_id + ":" + number;
}

// Shares the const search; casting const away is allowed because this overload runs on a non-const
// frame.
KeywordDeltaEntry* ActionFrame::_find_keyword_delta(const Item* item, std::string_view keyword_id) {
    const auto& self = *this;
    return const_cast<KeywordDeltaEntry*>(self._find_keyword_delta(item, keyword_id));
}

// The result points into a vector. A later add_keyword_delta may grow that vector and leave the
// pointer dangling, so use it before adding more.
const KeywordDeltaEntry* ActionFrame::_find_keyword_delta(const Item* item,
                                                          std::string_view keyword_id) const {
    if (!item || keyword_id.empty()) {
        return nullptr;
    }
    const std::string key = item_key(item);
    for (const ItemKeywordDeltas& group : keyword_deltas) {
        // Either match is enough: two Item objects with the same instance id share one group.
        if (group.item != item && group.item_key != key) {
            continue;
        }
        for (const KeywordDeltaEntry& entry : group.entries) {
            if (entry.keyword_id == keyword_id) {
                return &entry;
            }
        }
        // add_keyword_delta applies the same test before it makes a group, so the search can end
        // at the first match.
        return nullptr;
    }
    return nullptr;
}

// Adds to the sum for this item and keyword; a negative amount lowers it. With a null item, an
// empty keyword or a zero amount nothing changes, not even the source or the feedback.
void ActionFrame::add_keyword_delta(const ItemRef& item, std::string_view keyword_id, int64_t amount,
                                    const ActionSourceRef& source, eng::Vector2 feedback_position,
                                    std::string_view feedback_text) {
    if (!item || keyword_id.empty() || amount == 0) {
        return;
    }
    KeywordDeltaEntry* entry = _find_keyword_delta(item.get(), keyword_id);
    if (!entry) {
        const std::string key = item_key(item.get());
        // Must stay the same test as in the lookup, or an entry could land in a group the lookup
        // does not find.
        auto group = std::find_if(keyword_deltas.begin(), keyword_deltas.end(),
                                  [&](const ItemKeywordDeltas& candidate) {
                                      return candidate.item == item.get() || candidate.item_key == key;
                                  });
        if (group == keyword_deltas.end()) {
            keyword_deltas.push_back({key, item.get(), {}});
            group = std::prev(keyword_deltas.end());
        }
        KeywordDeltaEntry fresh;
        // The group has only a raw pointer to the item; this reference keeps the item alive and
        // that pointer valid.
        fresh.target_item = item;
        fresh.keyword_id = std::string(keyword_id);
        fresh.source = source;
        fresh.feedback_position = feedback_position;
        fresh.feedback_text = std::string(feedback_text);
        group->entries.push_back(std::move(fresh));
        entry = &group->entries.back();
    }
    entry->amount += amount;
    // The latest call that supplies a source, position or text wins; a call without one keeps the
    // earlier value.
    if (source) {
        entry->source = source;
    }
    if (!feedback_position.is_unset()) {
        entry->feedback_position = feedback_position;
    }
    if (!feedback_text.empty()) {
        entry->feedback_text = std::string(feedback_text);
    }
}

// Zero means either no entry or a sum of zero, and the result can be negative.
int64_t ActionFrame::get_keyword_delta(const Item* item, std::string_view keyword_id) const {
    const KeywordDeltaEntry* entry = _find_keyword_delta(item, keyword_id);
    return entry ? entry->amount : 0;
}

int64_t ActionFrame::consume_keyword_delta(const Item* item, std::string_view keyword_id, int64_t amount) {
    if (amount <= 0) {
        return 0;
    }
    KeywordDeltaEntry* entry = _find_keyword_delta(item, keyword_id);
    if (!entry) {
        return 0;
    }
    // Takes no more than is there and nothing from a negative sum. With 3 stored, a request for 5
    // returns 3 and leaves 0; with -2 stored it returns 0 and leaves -2.
    const int64_t taken = std::min(amount, std::max<int64_t>(entry->amount, 0));
    entry->amount -= taken;
    return taken;
}

std::vector<KeywordDeltaEntry> ActionFrame::remaining_keyword_delta_entries() const {
    std::vector<KeywordDeltaEntry> remaining;
    for (const ItemKeywordDeltas& group : keyword_deltas) {
        for (const KeywordDeltaEntry& entry : group.entries) {
            // Used-up entries stay in their group at zero, so they are filtered out here along
            // with negative ones.
            if (entry.amount > 0) {
                remaining.push_back(entry);
            }
        }
    }
    return remaining;
}

bool ActionFrame::_any_guard() const {
    return std::any_of(contributions.begin(), contributions.end(),
                       [](const RuleContributionRef& c) { return c && c->is_guard(); });
}

bool ActionFrame::_any_cancel() const {
    return std::any_of(contributions.begin(), contributions.end(),
                       [](const RuleContributionRef& c) { return c && c->is_cancel(); });
}

// A replace contribution with an empty action list does not count, so true means that
// `replacements` returns at least one element.
bool ActionFrame::_any_replacement() const {
    return std::any_of(contributions.begin(), contributions.end(), [](const RuleContributionRef& c) {
        return c && c->is_replace() && !c->replacement_actions.empty();
    });
}

// Joins the lists in the order the contributions were added and keeps duplicates.
std::vector<GameplayActionRef> ActionFrame::replacements() const {
    std::vector<GameplayActionRef> joined;
    for (const RuleContributionRef& contribution : contributions) {
        if (contribution && contribution->is_replace()) {
            joined.insert(joined.end(), contribution->replacement_actions.begin(),
                          contribution->replacement_actions.end());
        }
    }
    return joined;
}

}  // namespace game
