/*
 * Lets a star peg work with the rules of the other gems in the run's layout by keeping clones of
 * them in its own rule list. refresh_generated_rules rebuilds those clones, marking each with
 * hidden text and its gem's name; is_generated recognises them by these marks, and the
 * supplemental text lists them by name. The hit handler changes no score: it only draws an effect
 * from the star to the gems on the board, with slot indices kept in the owner's state for one
 * shot.
 */
#include "game/rules/mineral/ocean_star_equipped_gem_aura.h"

#include <algorithm>
#include <map>

#include "engine/core/translation.h"
#include "game/actions/board/board_feedback.h"
#include "game/actions/board/board_fields.h"
#include "game/actions/board/board_members.h"
#include "game/actions/board/run_catalog.h"
#include "game/actions/rule_context.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"
#include "game/items/rules/rule_text_context.h"
#include "game/items/run_state.h"
#include "game/rules/mineral/mineral_level_helpers.h"
#include "game/rules/mineral/ruby_mineral_hit_aura.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

namespace {

// Equal ids count as the same item even for two distinct objects. Null matches nothing, not even
// another null, so an empty slot is never taken for the star.
bool is_same_item(const Item* a, const Item* b) {
    return a != nullptr && b != nullptr && (a == b || a->id() == b->id());
}

// A gem for the star: another item, of another kind, standing on the board as a gem.
bool is_other_gem(const PegItem* star, const PegItem* peg, GameplayBoard* board) {
    return peg != nullptr && !is_same_item(star, peg) && peg->catalog_id != star->catalog_id &&
           !peg->board_slot_empty &&
           MineralLevelHelpers::has_effective_tag(peg, MineralLevelHelpers::GEM_TAG, board);
}

}  // namespace

void OceanStarEquippedGemAura::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, std::string(DEFAULT_RULE_ID) + ".hit_vfx",
                      ActionType::PEG_HIT, ActionPhase::AFTER, ActionRole::BOARD_PEG,
                      &OceanStarEquippedGemAura::on_peg_hit_after);
}

bool OceanStarEquippedGemAura::is_generated(const ItemRule* rule) {
    return rule != nullptr && !rule->is_visible_in_item_text() &&
           !rule->get_item_text_source_name_key().empty();
}

// A folded ruby rule stands for several gems and counts as its repeat_count, at least 1; any other
// rule counts once.
int64_t OceanStarEquippedGemAura::generated_count(const ItemRule* rule) {
    const auto* ruby = dynamic_cast<const RubyMineralHitAura*>(rule);
    return ruby != nullptr ? std::max<int64_t>(1, ruby->repeat_count) : 1;
}

void OceanStarEquippedGemAura::refresh_generated_rules(PegItem& peg_item, ItemTemplateSource* /*catalogue*/,
                                                       GameplayBoard* board) {
    RunCatalog* runtime = RuleHelpers::catalog(board);
    RunState* run_state = runtime != nullptr ? runtime->run_state() : nullptr;
    // Leaving here keeps the present list as it is, earlier copies included.
    if (run_state == nullptr || !runtime->has_database()) {
        return;
    }
    // Only rules that are not copies are carried over, in their order. Old copies are dropped and
    // built anew, so refreshing twice does not stack them.
    std::vector<std::shared_ptr<ItemRule>> rules;
    for (const auto& rule : peg_item.rules) {
        if (rule && !is_generated(rule.get())) {
            rules.push_back(rule);
        }
    }
    std::vector<std::shared_ptr<ItemRule>> made;
    std::map<std::string, size_t> ruby_folds;
    for (const RunState::PegPlacement& placement : run_state->peg_layout) {
        // An id that finds no peg gives null, which is_other_gem rejects together with the star
        // itself and other pegs of the star's kind.
        auto gem = std::dynamic_pointer_cast<PegItem>(runtime->find_item_by_id(placement.item_id));
        if (!is_other_gem(&peg_item, gem.get(), board)) {
            continue;
        }
        for (const auto& source : gem->rules) {
            // Another star's copies are its own business: only authored rules are copied.
            if (!source || is_generated(source.get())) {
                continue;
            }
            // The marks and the repeat count are written to a clone, so the gem's own rule stays
            // as it was. Both marks are needed: is_generated asks for hidden text and a non-empty
            // source name.
            std::shared_ptr<ItemRule> copy = source->clone();
            copy->set_item_text_hidden(true);
            copy->set_item_text_source_name_key(gem->display_name);
            if (auto ruby = std::dynamic_pointer_cast<RubyMineralHitAura>(copy)) {
                // Ruby rules with the same gem name and the same layers per level become one copy
                // that repeats. Repeat counts of 1, 0 and 3 fold into 1 + 1 + 3 = 5, as anything
                // below 1 is raised to 1 first. Rubies with different layers stay apart, since one
                // copy can hold only one value.
                const std::string key =
                    gem->display_name + "|" + std::to_string(ruby->hit_score_layers_per_level);
                ruby->repeat_count = std::max<int64_t>(1, ruby->repeat_count);
                if (auto found = ruby_folds.find(key); found != ruby_folds.end()) {
                    // The stored index stays right because `made` only grows at its end, and the
                    // static cast holds because only ruby copies are entered in the map.
                    auto kept = std::static_pointer_cast<RubyMineralHitAura>(made[found->second]);
                    kept->repeat_count += ruby->repeat_count;
                    continue;
                }
                ruby_folds.emplace(key, made.size());
            }
            made.push_back(copy);
        }
    }
    // Copies go behind the star's own rules, in layout order.
    rules.insert(rules.end(), made.begin(), made.end());
    peg_item.rules = std::move(rules);
    // The star may stand on the board already: what was read of its rules is read again.
    ItemRule::note_rule_lists_written();
}

void OceanStarEquippedGemAura::on_peg_hit_after(RuleContext& ctx) {
    auto star = ctx.owner ? std::dynamic_pointer_cast<PegItem>(ctx.owner->item) : nullptr;
    BoardMembers* members = RuleHelpers::members(ctx);
    BoardFields* fields = RuleHelpers::fields(ctx);
    if (!RuleHelpers::valid_hit(ctx) || !star || members == nullptr) {
        return;
    }
    const std::vector<PegActor*> slots = members->peg_container_nodes();
    const int64_t shot = members->shot_sequence();
    const eng::Variant cached_shot = ctx.get_owner_state(AURA_CACHE_SHOT_SEQUENCE);
    // The first hit of a shot scans the board; later hits with the same shot number reuse the
    // stored slots. A state that holds no number yet also forces the scan.
    if (!cached_shot.is_number() || cached_shot.as_int() != shot) {
        int64_t origin_slot = -1;
        eng::Array gem_slots;
        for (size_t i = 0; i < slots.size(); ++i) {
            const std::shared_ptr<PegItem> item = slots[i] != nullptr ? slots[i]->peg_item() : nullptr;
            if (is_same_item(item.get(), star.get())) {
                origin_slot = static_cast<int64_t>(i);
            } else if (is_other_gem(star.get(), item.get(), ctx.board)) {
                // Indices are stored, not items or positions, so later hits read what stands in
                // the slot at that time. A slot that becomes a gem after the scan is left out
                // until the shot number changes.
                gem_slots.push_back(static_cast<int64_t>(i));
            }
        }
        ctx.set_owner_state(AURA_CACHE_SHOT_SEQUENCE, shot);
        ctx.set_owner_state(AURA_CACHE_ORIGIN_SLOT, origin_slot);
        ctx.set_owner_state(AURA_CACHE_GEM_SLOTS, gem_slots);
    }
    if (slots.empty() || fields->feedback() == nullptr) {
        return;
    }
    // The star's stored position serves when the scan did not find it (-1) or its slot is gone;
    // otherwise the live node's position wins. The bounds are tested because the slot list is
    // fetched anew on each hit while the index may come from an earlier one.
    eng::Vector2 origin = star->global_peg_position;
    const int64_t origin_slot = ctx.get_owner_state(AURA_CACHE_ORIGIN_SLOT, int64_t{-1}).as_int();
    if (origin_slot >= 0 && origin_slot < static_cast<int64_t>(slots.size()) &&
        slots[static_cast<size_t>(origin_slot)] != nullptr) {
        origin = slots[static_cast<size_t>(origin_slot)]->get_global_position();
    }
    eng::Array targets;
    const eng::Variant gem_slots = ctx.get_owner_state(AURA_CACHE_GEM_SLOTS);
    if (gem_slots.is_array()) {
        for (const eng::Variant& value : gem_slots.as_array()) {
            // A value that is not a number becomes -1 and is skipped by the range test.
            const int64_t index = value.is_number() ? value.as_int() : -1;
            if (index < 0 || index >= static_cast<int64_t>(slots.size())) {
                continue;
            }
            PegActor* slot = slots[static_cast<size_t>(index)];
            const std::shared_ptr<PegItem> item = slot != nullptr ? slot->peg_item() : nullptr;
            // The gem test is repeated because the peg may have been removed, replaced or have
            // lost a lent tag since the scan.
            if (!item || item->board_slot_empty ||
                !MineralLevelHelpers::has_effective_tag(item.get(), MineralLevelHelpers::GEM_TAG,
                                                        ctx.board)) {
                continue;
            }
            // White is used unless the gem's hit effect settings name a primary colour.
            eng::Color color(1.0f, 1.0f, 1.0f, 1.0f);
            if (item->hit_vfx_config && item->hit_vfx_config->has("primary_color")) {
                color = item->hit_vfx_config->get("primary_color").as_color();
            }
            targets.push_back(eng::Dictionary{{"position", slot->get_global_position()}, {"color", color}});
        }
    }
    if (targets.empty()) {
        return;
    }
    fields->feedback()->emit_vfx(AURA_VFX_ID, origin, eng::Dictionary{{"targets", targets}}, false);
}

// Builds the line that names the copied effects, plain or rich. Names appear in the order they
// were first met, which `names` keeps because the map sorts by key. Two ruby copies with counts 2
// and 1 under one name give a single entry with count 3.
std::string OceanStarEquippedGemAura::_supplemental(RuleTextContext* context, bool rich) {
    if (context == nullptr || context->item == nullptr || context->is_card_view()) {
        return "";
    }
    std::vector<std::string> names;
    std::map<std::string, int64_t> counts;
    for (const auto& rule : context->item->rules) {
        if (!rule || !is_generated(rule.get()) || rule->get_item_text_source_name_key().empty()) {
            continue;
        }
        // Counting goes by the translated name, so different keys with the same translation share
        // one entry.
        const std::string name = _tr_rule(rule->get_item_text_source_name_key());
        if (counts.find(name) == counts.end()) {
            names.push_back(name);
        }
        counts[name] += generated_count(rule.get());
    }
    if (names.empty()) {
        return "";
    }
    const std::string separator = _tr_rule(JOIN_KEY);
    std::string joined;
    for (const std::string& name : names) {
        if (!joined.empty()) {
            joined += separator;
        }
        const int64_t count = counts[name];
        // A single copy shows its bare name; the count format is used from 2 upwards.
        joined += count <= 1 ? name : _format_detail(COPIED_EFFECT_COUNT_KEY, eng::Array{name, count});
    }
    return rich ? _format_rich_detail(COPIED_EFFECTS_KEY, eng::Array{joined})
                : _format_detail(COPIED_EFFECTS_KEY, eng::Array{joined});
}

std::string OceanStarEquippedGemAura::render_supplemental_description(RuleTextContext* context) {
    return _supplemental(context, false);
}

std::string OceanStarEquippedGemAura::render_supplemental_rich_description(RuleTextContext* context) {
    return _supplemental(context, true);
}

}  // namespace game
