/*
 * Answers questions that item rules ask about the run and the board, reading the run state, the
 * database and the peg slots afresh on each call and caching nothing. Tag questions go through
 * `item_has_effective_tag`, which adds tags granted by relics to an item's own, except for the
 * money count, which uses own tags only. Uniqueness looks at both the item pool and transforms
 * still pending. Layer counts pass through the run's rule values and never come out below 1.
 */
#include "game/board/runtime/board_rule_queries.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/scene/node.h"
#include "game/actions/extra_gem_level_source.h"
#include "game/board/runtime/board_world_mutations.h"
#include "game/items/item_rule.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"
#include "game/items/rule_value_store.h"
#include "game/items/rules/tag_grant_source.h"
#include "game/items/run_state.h"
#include "game/run/items_database.h"

namespace game {

void BoardRuleQueries::setup(RunState* run_state, ItemsDatabase* database, eng::Node* pegs_container) {
    _run_state = run_state;
    _database = database;
    _pegs_container = pegs_container ? pegs_container->id() : eng::ObjectId();
}

// The list follows the container's child order and is empty once the container is gone. The
// pointers are not owned, so they should not be kept beyond the current query.
std::vector<PegActor*> BoardRuleQueries::_slots() const {
    std::vector<PegActor*> out;
    auto* container = eng::object_cast<eng::Node>(_pegs_container);
    if (container == nullptr) {
        return out;
    }
    for (const auto& child : container->get_children()) {
        if (auto* peg = dynamic_cast<PegActor*>(child.get())) {
            out.push_back(peg);
        }
    }
    return out;
}

int64_t BoardRuleQueries::get_owned_money_item_count() const {
    // Keyed by item id, so an item that is both in the pool and on a slot counts once. With money
    // items a and b in the pool and b and c on the board, the result is 3.
    std::unordered_set<std::string> counted;
    if (_run_state != nullptr) {
        for (const ItemRef& item : _run_state->item_pool) {
            if (item && item->has_tag(Item::Tag::MONEY)) {
                counted.insert(item->id());
            }
        }
    }
    for (PegActor* slot : _slots()) {
        const auto item = slot->peg_item();
        if (item && item->has_tag(Item::Tag::MONEY)) {
            counted.insert(item->id());
        }
    }
    return static_cast<int64_t>(counted.size());
}

std::vector<PegActor*> BoardRuleQueries::get_board_gem_pegs() const {
    std::vector<PegActor*> out;
    for (PegActor* slot : _slots()) {
        const auto item = slot->peg_item();
        // An empty slot may still carry an item, so both tests are needed. The effective tag lets
        // a peg count as a gem through a relic alone.
        if (item && !slot->is_board_empty_slot() && item_has_effective_tag(item.get(), Item::Tag::GEM)) {
            out.push_back(slot);
        }
    }
    return out;
}

bool BoardRuleQueries::is_unique_peg_catalog_unavailable(const std::string& catalog_id) const {
    if (catalog_id.empty()) {
        return false;
    }
    if (_run_state != nullptr) {
        for (const ItemRef& item : _run_state->item_pool) {
            if (item && item->catalog_id == catalog_id) {
                return true;
            }
        }
    }
    // A pending transform already claims the peg, so a second request cannot pick the same unique
    // peg before the first is committed.
    return _links.commands != nullptr && _links.commands->has_pending_unique_peg_transform(catalog_id);
}

// Builds a set whose keys are the ids and whose value is just `true`. Null and non-unique
// definitions are left out, and repeated ids collapse into one key.
eng::Dictionary BoardRuleQueries::get_unavailable_unique_peg_catalog_ids(
    const std::vector<ItemRef>& definitions) const {
    eng::Dictionary out;
    for (const ItemRef& definition : definitions) {
        if (definition && definition->unique && is_unique_peg_catalog_unavailable(definition->catalog_id)) {
            out.set(definition->catalog_id, true);
        }
    }
    return out;
}

bool BoardRuleQueries::item_has_effective_tag(const Item* item, Item::Tag tag) const {
    if (item == nullptr) {
        return false;
    }
    // The item's own tag is tested first, which spares the walk over the relics. Relics in the bag
    // grant tags too, whereas `extra_gem_level_gain` counts equipped relics only.
    if (item->has_tag(tag)) {
        return true;
    }
    if (_database == nullptr) {
        return false;
    }
    // Asked several times a hit (mineral rules): the relics are walked in place, not listed.
    return _database->any_equipped_or_bag_relic([&](const RelicItem& relic) {
        for (const auto& rule : relic.rules) {
            const auto* source = dynamic_cast<const TagGrantSource*>(rule.get());
            if (source != nullptr && source->grants_effective_tag(tag, item, _links.rule_board)) {
                return true;
            }
        }
        return false;
    });
}

int64_t BoardRuleQueries::extra_gem_level_gain(const GameplayCommand& command) const {
    if (_database == nullptr) {
        return 0;
    }
    int64_t total = 0;
    for (const auto& relic : _database->get_equipped_relics()) {
        if (!relic) {
            continue;
        }
        for (const auto& rule : relic->rules) {
            if (auto* source = dynamic_cast<ExtraGemLevelSource*>(rule.get())) {
                // Clamped per source, not on the sum, so one relic cannot cancel another: gains of
                // 2 and -1 give 2, not 1.
                total += std::max<int64_t>(0, source->get_extra_gem_levels(command, _links.rule_board));
            }
        }
    }
    return total;
}

int64_t BoardRuleQueries::_resolve_layers(int64_t base_layers, const char* key) const {
    if (_run_state == nullptr) {
        return std::max<int64_t>(1, base_layers);
    }
    const double resolved = _run_state->ensure_rule_value_store().resolve_real(
        static_cast<double>(base_layers), nullptr, nullptr, key);
    // Tested before the cast, because converting NaN or infinity to an integer is undefined. The
    // unmodified base is used in that case.
    if (!std::isfinite(resolved)) {
        return std::max<int64_t>(1, base_layers);
    }
    // Rounds to nearest with halves away from zero, then keeps at least one layer: 2.5 gives 3,
    // and 0.4 rounds to 0 and is raised to 1.
    return std::max<int64_t>(1, static_cast<int64_t>(std::round(resolved)));
}

int64_t BoardRuleQueries::resolve_copy_layers(int64_t base_layers) const {
    return _resolve_layers(base_layers, COPY_LAYERS_VALUE_KEY);
}

int64_t BoardRuleQueries::resolve_split_layers(int64_t base_layers) const {
    return _resolve_layers(base_layers, SPLIT_LAYERS_VALUE_KEY);
}

}  // namespace game
