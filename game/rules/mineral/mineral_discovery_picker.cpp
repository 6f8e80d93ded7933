/*
 * Chooses which mineral a transform produces and which colour its effects use. A pick goes through
 * three stages: the first unseen kind of a fixed order, then a random unseen template, then a
 * random template among all that are allowed. What counts as seen comes from the run state's
 * permanent item counts, which are only read here, so repeated picks move on to new kinds only
 * once other code has raised those counts.
 */
#include "game/rules/mineral/mineral_discovery_picker.h"

#include <unordered_map>

#include "engine/core/rng.h"
#include "game/items/peg_item.h"
#include "game/items/run_state.h"

namespace game {

const std::vector<std::string>& MineralDiscoveryPicker::default_first_discovery_order() {
    static const std::vector<std::string> order = {"peg.ruby", "peg.sapphire", "peg.emerald"};
    return order;
}

// A kind is seen only with a numeric count above zero; a missing entry, a count of 0 or a null run
// state all mean unseen.
bool MineralDiscoveryPicker::_is_seen(RunState* run_state, const std::string& catalog_id) {
    if (run_state == nullptr) {
        return false;
    }
    const eng::Variant count = run_state->seen_permanent_item_counts.get(catalog_id);
    return count.is_number() && count.as_float() > 0.0;
}

std::shared_ptr<PegItem> MineralDiscoveryPicker::_pick_random(
    const std::vector<std::shared_ptr<PegItem>>& pool, RunState* run_state) {
    // Returning here keeps `last` from becoming -1; a pool of three gives the range 0 to 2.
    if (pool.empty()) {
        return nullptr;
    }
    const auto last = static_cast<int64_t>(pool.size()) - 1;
    int64_t index = 0;
    if (run_state != nullptr) {
        eng::Rng stream = run_state->make_content_rng(RNG_STREAM);
        index = stream.randi_range(0, last);
    } else {
        index = eng::Rng::global().randi_range(0, last);
    }
    return pool[static_cast<size_t>(index)];
}

std::shared_ptr<PegItem> MineralDiscoveryPicker::pick_template(
    const std::vector<std::shared_ptr<PegItem>>& templates, RunState* run_state) {
    return pick_template(templates, run_state, default_first_discovery_order());
}

std::shared_ptr<PegItem> MineralDiscoveryPicker::pick_template(
    const std::vector<std::shared_ptr<PegItem>>& templates, RunState* run_state,
    const std::vector<std::string>& first_discovery_order, const eng::Dictionary& excluded_catalog_ids) {
    if (templates.empty()) {
        return nullptr;
    }
    // Both passes below share this test, so a null or excluded template can come neither from the
    // fixed order nor from the random pools.
    const auto excluded = [&](const std::shared_ptr<PegItem>& item) {
        return !item || excluded_catalog_ids.has(item->catalog_id);
    };
    std::unordered_map<std::string, std::shared_ptr<PegItem>> by_id;
    for (const auto& item : templates) {
        if (!excluded(item) && !item->catalog_id.empty()) {
            by_id.emplace(item->catalog_id, item);  // the first of each id wins
        }
    }
    // The order of the ids decides, not the order of the templates. With ruby seen and sapphire
    // excluded, the default order returns an unseen emerald without any random draw.
    for (const std::string& id : first_discovery_order) {
        auto found = by_id.find(id);
        if (found != by_id.end() && !_is_seen(run_state, id)) {
            return found->second;
        }
    }
    std::vector<std::shared_ptr<PegItem>> unseen;
    std::vector<std::shared_ptr<PegItem>> available;
    // Templates are not merged by id here, so a kind listed twice has twice the chance in the
    // random draw.
    for (const auto& item : templates) {
        if (excluded(item)) {
            continue;
        }
        available.push_back(item);
        if (!_is_seen(run_state, item->catalog_id)) {
            unseen.push_back(item);
        }
    }
    // With ruby, sapphire and gold as templates and only gold unseen, gold is certain; once all
    // three are seen, each has one chance in three.
    return _pick_random(unseen.empty() ? available : unseen, run_state);
}

// Matches on the exact catalogue id; peg.mine and peg.obsidian have no colour of their own and
// take the last one, as a null mineral does.
eng::Color MineralDiscoveryPicker::vfx_color_for_mineral(const Item* mineral) {
    const std::string id = mineral != nullptr ? mineral->catalog_id : std::string();
    if (id == "peg.ruby") {
        return {1.0f, 0.25f, 0.35f, 1.0f};
    }
    if (id == "peg.emerald") {
        return {0.25f, 0.9f, 0.45f, 1.0f};
    }
    if (id == "peg.sapphire") {
        return {0.25f, 0.6f, 1.0f, 1.0f};
    }
    if (id == "peg.amethyst") {
        return {0.75f, 0.35f, 1.0f, 1.0f};
    }
    if (id == "peg.crystal") {
        return {0.4f, 0.95f, 1.0f, 1.0f};
    }
    if (id == "peg.gold" || id == "peg.gold_ore") {
        return {1.0f, 0.78f, 0.25f, 1.0f};
    }
    return {0.8f, 0.95f, 1.0f, 1.0f};
}

}  // namespace game
