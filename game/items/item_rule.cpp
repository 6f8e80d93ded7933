#include "game/items/item_rule.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/text_filler.h"
#include "engine/core/translation.h"
#include "game/core/kept_record_allocator.h"
#include "game/core/short_number_text.h"
#include "game/items/ball_item.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"
#include "game/items/rules/ball_base_score_share_source.h"
#include "game/items/rules/rule_action_port.h"
#include "game/items/rules/rule_definition.h"
#include "game/items/rules/rule_markup.h"
#include "game/items/rules/rule_registry.h"
#include "game/items/rules/rule_text_context.h"
#include "game/items/stat_id.h"
#include "game/items/stat_resolver.h"

namespace game {

namespace {

constexpr size_t BONUS_ENTRIES_RESERVED = 8;
/// The tolerance eng::is_equal_approx has for a value from 0 to 1.
constexpr double APPROX_ZERO = 0.00001;

}  // namespace

namespace {

/// Where on the board a ball's base is shared: each sharing rule of each standing peg, in board
/// order. Kept from one action to the next while the board's peg slots, the items they hold and
/// the items' rule lists all stand as they were read (three stamps): a board of a few dozen pegs
/// is then not walked on every hit. Plain pointers are sound while the stamps hold: the slots are
/// the container's children, each holds its item, each item its rules.
struct BoardShareSlots {
    struct Slot {
        PegActor* peg = nullptr;
        BallBaseScoreShareSource* share = nullptr;
    };
    /// The board's peg slots as last read (the list the slots stamp is of).
    std::vector<PegActor*> pegs;
    std::vector<Slot> slots;
    uint64_t pegs_stamp = 0;
    uint64_t items_stamp = 0;
    uint64_t rules_stamp = 0;
    /// False until read off a board that stamps both its slots and their items.
    bool valid = false;
};

BoardShareSlots& board_share_slots() {
    // Never freed: the slots hold no ownership, and no destructor runs after the board's.
    static thread_local auto* kept = new BoardShareSlots();
    return *kept;
}

}  // namespace

void ItemRule::describe_tunables(RuleTunables& tunables) {
    tunables.add("rule_id", &rule_id);
    tunables.add("note", &note);
    tunables.add("text_key", &text_key);
}

std::vector<std::string> ItemRule::tunable_names() {
    RuleTunables tunables;
    describe_tunables(tunables);
    return tunables.names();
}

RuleTunables::SetResult ItemRule::set_tunable(std::string_view name, const eng::Variant& value) {
    RuleTunables tunables;
    describe_tunables(tunables);
    return tunables.set(name, value);
}

eng::Variant ItemRule::get_tunable(std::string_view name) {
    RuleTunables tunables;
    describe_tunables(tunables);
    return tunables.get(name);
}

void ItemRule::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    if (definitions.empty()) {
        return;
    }
    std::shared_ptr<ItemRule> self = _self_ref();
    if (!self) {
        eng::Log::warning("ItemRule", "a rule that is not shared-owned cannot register its definitions");
        return;
    }
    for (const std::shared_ptr<RuleDefinition>& definition : definitions) {
        if (definition) {
            definition->register_for(registry, self, owner, rule_index);
        }
    }
}

std::vector<RuleBindingRef> ItemRule::get_rule_bindings(Item* owner, int64_t rule_index) {
    RuleRegistry scratch;
    setup_rules(scratch, owner, rule_index);
    return scratch.all_bindings();
}

std::string ItemRule::_definitions_text(RuleTextContext* context, bool rich) {
    std::string text;
    for (const std::shared_ptr<RuleDefinition>& definition : definitions) {
        if (!definition) {
            continue;
        }
        std::string line = definition->describe(context, *this, rich);
        if (line.empty()) {
            continue;
        }
        if (!text.empty()) {
            text += "\n";
        }
        text += line;
    }
    return text;
}

std::string ItemRule::render_description(RuleTextContext* context) {
    if (!note.empty()) {
        return note;
    }
    std::string from_definitions = _definitions_text(context, false);
    if (!from_definitions.empty()) {
        return from_definitions;
    }
    if (text_key.empty()) {
        return "";
    }
    return _format_detail(text_key, _detail_args(context));
}

std::string ItemRule::render_rich_description(RuleTextContext* context) {
    std::string from_definitions = _definitions_text(context, true);
    if (!from_definitions.empty()) {
        return RuleMarkup::format_rule_rich(std::move(from_definitions));
    }
    return RuleMarkup::format_rule_rich(render_description(context));
}

std::string ItemRule::render_supplemental_rich_description(RuleTextContext* context) {
    return RuleMarkup::format_rule_rich(render_supplemental_description(context));
}

eng::Variant ItemRule::resolve_rule_value(RuleContextView context, std::string_view value_key,
                                          const eng::Variant& base, const Item* target) const {
    if (context.action != nullptr) {
        return context.action->resolve_rule_value(this, value_key, base, target);
    }
    if (context.text != nullptr) {
        return context.text->resolve_rule_value(this, value_key, base, target);
    }
    return base;
}

double ItemRule::resolve_rule_real(RuleContextView context, std::string_view value_key, double base,
                                   const Item* target) const {
    if (context.action != nullptr) {
        return context.action->resolve_rule_real(this, value_key, base, target);
    }
    const eng::Variant resolved = resolve_rule_value(context, value_key, eng::Variant(base), target);
    return resolved.is_number() ? resolved.as_float() : base;
}

// ---- Text helpers ----

bool ItemRule::_is_card_view(RuleContextView context) {
    return context.text != nullptr && context.text->is_card_view();
}

namespace {

std::string detail_template(std::string_view key, const eng::Array& args) {
    const eng::Translation& catalogue = eng::Translation::instance();
    if (!catalogue.has(key)) {
        if (!catalogue.has("rule.missing_detail")) {
            return std::string(key);
        }
        return eng::fill_text(catalogue.tr("rule.missing_detail"), {eng::Variant(key)});
    }
    std::string text = catalogue.tr(key);
    // Templates are content: fill them, never hand them to a format function.
    return args.empty() ? text : eng::fill_text(text, args);
}

}  // namespace

std::string ItemRule::_format_detail(std::string_view key, const eng::Array& args) {
    return RuleMarkup::strip_rule_markup(detail_template(key, args));
}

std::string ItemRule::_format_rich_detail(std::string_view key, const eng::Array& args) {
    return RuleMarkup::format_rule_rich(detail_template(key, args));
}

std::string ItemRule::_tr_rule(std::string_view key) {
    return eng::Translation::instance().tr(key);
}

std::string ItemRule::format_number(double value) {
    return ShortNumberText::format_number(value);
}

int64_t ItemRule::whole_percent(double rate) {
    const double percent = eng::round_half_away(rate * 100.0);
    return std::isfinite(percent) ? static_cast<int64_t>(percent) : 0;
}

std::string ItemRule::_item_display_name(const Item* item, std::string_view fallback_key) {
    return eng::Translation::instance().tr(item != nullptr ? std::string_view(item->display_name)
                                                           : fallback_key);
}

std::string ItemRule::_tag_display_name(Item::Tag tag) {
    return eng::Translation::instance().tr(
        eng::fill_text("rule.tag.%s", {eng::Variant(Item::tag_name(tag))}));
}

Item* ItemRule::_ctx_item(RuleContextView context) {
    if (context.action != nullptr) {
        return context.action->owner_item();
    }
    return context.text != nullptr ? context.text->item : nullptr;
}

StatModifierRegistry* ItemRule::_ctx_stat_registry(RuleContextView context) {
    if (context.action != nullptr) {
        return context.action->stat_registry();
    }
    return context.text != nullptr ? context.text->stat_registry() : nullptr;
}

// ---- Hit-score helpers ----

double ItemRule::_x_effect_value(RuleContextView context, double base, const Item* target) const {
    return resolve_rule_real(context, StatId::X_EFFECT, base, target);
}

int64_t ItemRule::_x_effect_layers(RuleContextView context, double base_layers, const Item* target) const {
    const double layers = std::floor(_x_effect_value(context, base_layers, target));
    return std::isfinite(layers) ? std::max<int64_t>(1, static_cast<int64_t>(layers)) : 1;
}

double ItemRule::_hit_score_layers(RuleContextView context, double base_layers, Item* target) const {
    Item* item = target != nullptr ? target : _ctx_item(context);
    double layers = 0.0;
    if (context.action != nullptr && context.action->rule_values_plain()) {
        // Both values resolve to their bases: what the two walks would give, without them (every
        // scoring rule of every hit reads its layers). The whole count is at least 1, so the second
        // resolve, which adds nothing to it, changes nothing either.
        layers = static_cast<double>(_plain_hit_score_layers(base_layers));
        // A whole count of at least 1 comes through the rounding below as it is: an item that
        // reads its fallback (most) has its layers here.
        if (item == nullptr ||
            StatResolver::reads_fallback(item, StatKey::HIT_SCORE_LAYERS, context.action->stat_registry())) {
            return layers;
        }
        layers = item->get_stat_value(StatKey::HIT_SCORE_LAYERS, context.action->stat_registry(), layers);
        layers = std::floor(layers);
        return std::isfinite(layers) ? std::max(1.0, layers) : 1.0;
    } else {
        layers = static_cast<double>(_x_effect_layers(context, base_layers, item));
        layers = resolve_rule_real(context, StatId::HIT_SCORE_LAYERS, layers, item);
    }
    if (item != nullptr) {
        // Most items carry nothing that changes their layers: the read would give them back.
        const StatModifierRegistry* registry = _ctx_stat_registry(context);
        if (!StatResolver::reads_fallback(item, StatKey::HIT_SCORE_LAYERS, registry)) {
            layers = item->get_stat_value(StatKey::HIT_SCORE_LAYERS, registry, layers);
        }
    }
    layers = std::floor(layers);
    return std::isfinite(layers) ? std::max(1.0, layers) : 1.0;
}

double ItemRule::_hit_score_ball_score_factor(RuleContextView context, double base_layers,
                                              Item* target) const {
    return _hit_score_layers(context, base_layers, target) * HIT_SCORE_LAYER_BALL_SCORE_FACTOR;
}

std::string ItemRule::_format_hit_score_layers(RuleContextView context, double base_layers,
                                               Item* target) const {
    return format_number(_hit_score_layers(context, base_layers, target));
}

namespace {

// Emptied at once: the shares hold peg items, which must not outlive their action here.
struct ClearCache {
    template <class Cache>
    void operator()(Cache& cache) const {
        cache.clear();
    }
};

}  // namespace

std::shared_ptr<ItemRule::HitScoreActionCache> ItemRule::_new_hit_score_action_cache() {
    // Every hit makes a cache; the ones its actions let go are kept, emptied, with their storage.
    return KeptObjects<HitScoreActionCache, 8, ClearCache>::make();
}

const std::shared_ptr<void>& ItemRule::_hit_score_action_cache_holder(RuleActionPort& action) {
    std::shared_ptr<void>* slot = action.hit_score_cache_slot();
    if (slot == nullptr) {
        // No action to keep it for: a new one for this ask, held by the port until its next.
        action.hit_score_cache_memo = _new_hit_score_action_cache();
        return action.hit_score_cache_memo;
    }
    if (!*slot) {
        *slot = _new_hit_score_action_cache();
    }
    return *slot;
}

[[gnu::always_inline]] inline ItemRule::HitScoreActionCache& ItemRule::_hit_score_action_cache(
    RuleActionPort& action) {
    // Every scoring rule of a hit after the first finds the action's record made.
    if (std::shared_ptr<void>* slot = action.hit_score_cache_slot(); slot != nullptr && *slot) [[likely]] {
        return *static_cast<HitScoreActionCache*>(slot->get());
    }
    return *static_cast<HitScoreActionCache*>(_hit_score_action_cache_holder(action).get());
}

[[gnu::always_inline]] inline double ItemRule::_cached_ball_stat_score(RuleActionPort& action,
                                                                       HitScoreActionCache& cache,
                                                                       BallItem& ball_item) {
    // An action sees one ball nearly always: the first entry answers.
    if (!cache.ball_scores.empty() && cache.ball_scores.front().first == &ball_item) [[likely]] {
        return cache.ball_scores.front().second;
    }
    return _read_ball_stat_score(action, cache, ball_item);
}

[[gnu::always_inline]] inline double ItemRule::_fill_ball_stat_score(RuleActionPort& action,
                                                                     HitScoreActionCache& cache,
                                                                     BallItem& ball_item) {
    for (const auto& [ball, score] : cache.ball_scores) {
        if (ball == &ball_item) {
            return score;
        }
    }
    const double score = ball_item.get_stat_value(StatId::SCORE, action.stat_registry(), 0.0);
    cache.ball_scores.emplace_back(&ball_item, score);
    return score;
}

[[gnu::always_inline]] inline const std::vector<ItemRule::HitScoreBonusEntry>*
ItemRule::_cached_bonus_entries(RuleActionPort& action, HitScoreActionCache& cache) {
    // Read once per action; every later scoring rule of it is answered here.
    if (cache.bonus_known) [[likely]] {
        return &cache.bonus_entries;
    }
    return _read_bonus_entries(action, cache);
}

[[gnu::always_inline]] inline const std::vector<ItemRule::HitScoreBonusEntry>* ItemRule::_fill_bonus_entries(
    RuleActionPort& action, HitScoreActionCache& cache) {
    BoardShareSlots& kept = board_share_slots();
    // The container's stamp as the action already read it: while it is the kept list's, the list
    // stands, and the board is not asked again.
    const uint64_t known = kept.valid ? action.board_peg_container_stamp() : 0;
    const uint64_t pegs_stamp =
        known != 0 && known == kept.pegs_stamp
            ? known
            : action.board_peg_nodes_since(kept.pegs, kept.valid ? kept.pegs_stamp : 0);
    if (kept.pegs.empty()) {
        kept.valid = false;
        return nullptr;  // no peg container: nothing to keep either
    }
    const uint64_t items_stamp = action.board_peg_items_stamp();
    const uint64_t rules_stamp = rule_lists_stamp();
    if (!kept.valid || pegs_stamp != kept.pegs_stamp || items_stamp != kept.items_stamp ||
        rules_stamp != kept.rules_stamp) {
        kept.slots.clear();
        for (PegActor* peg : kept.pegs) {
            // Most pegs share nothing: a peg is looked at through its plain pointer.
            const PegItem* seen = peg != nullptr ? peg->peg_item_ptr() : nullptr;
            if (seen == nullptr || peg->is_board_empty_slot()) {
                continue;
            }
            for (const ItemRuleRef& rule : seen->rules) {
                if (BallBaseScoreShareSource* share = rule ? rule->ball_base_score_share() : nullptr) {
                    kept.slots.push_back({peg, share});
                }
            }
        }
        kept.pegs_stamp = pegs_stamp;
        kept.items_stamp = items_stamp;
        kept.rules_stamp = rules_stamp;
        kept.valid = pegs_stamp != 0 && items_stamp != 0;
    }
    if (!kept.slots.empty() && cache.bonus_entries.capacity() == 0) {
        // A board holds a few sharing pegs: one allocation instead of one per doubling.
        cache.bonus_entries.reserve(BONUS_ENTRIES_RESERVED);
    }
    // The shares themselves are asked anew for every action: a sapphire's level moves mid-round.
    // By index, and each slot copied: a share that reads the board again may refill the list.
    for (size_t i = 0; i < kept.slots.size(); ++i) {
        const BoardShareSlots::Slot slot = kept.slots[i];
        std::shared_ptr<PegItem> peg_item = slot.peg->peg_item();
        if (!peg_item) {
            continue;
        }
        const double bonus = slot.share->get_hit_score_ball_base_bonus(action, *peg_item);
        // eng::is_equal_approx(bonus, 0.0) written out: against zero its tolerance is the
        // smallest it takes, whatever the bonus.
        if (!(std::fabs(bonus) < APPROX_ZERO)) {
            cache.bonus_entries.push_back(HitScoreShare{std::move(peg_item), bonus});
        }
    }
    cache.bonus_known = true;
    return &cache.bonus_entries;
}

double ItemRule::_read_ball_stat_score(RuleActionPort& action, HitScoreActionCache& cache,
                                       BallItem& ball_item) {
    return _fill_ball_stat_score(action, cache, ball_item);
}

const std::vector<ItemRule::HitScoreBonusEntry>* ItemRule::_read_bonus_entries(RuleActionPort& action,
                                                                               HitScoreActionCache& cache) {
    return _fill_bonus_entries(action, cache);
}

double ItemRule::_hit_score_ball_stat_score(RuleContextView context, BallItem* ball_item,
                                            double fallback) const {
    if (ball_item == nullptr) {
        return fallback;
    }
    if (context.action != nullptr && eng::is_equal_approx(fallback, 0.0)) {
        RuleActionPort& action = *context.action;
        return _cached_ball_stat_score(action, _hit_score_action_cache(action), *ball_item);
    }
    return ball_item->get_stat_value(StatId::SCORE, _ctx_stat_registry(context), fallback);
}

std::shared_ptr<const std::vector<ItemRule::HitScoreBonusEntry>> ItemRule::_hit_score_ball_base_bonus_entries(
    RuleContextView context) const {
    if (context.action == nullptr) {
        return nullptr;
    }
    RuleActionPort& action = *context.action;
    const std::vector<HitScoreBonusEntry>* entries =
        _cached_bonus_entries(action, _hit_score_action_cache(action));
    return entries != nullptr ? std::shared_ptr<const std::vector<HitScoreBonusEntry>>(
                                    _hit_score_action_cache_holder(action), entries)
                              : nullptr;
}

BallBaseScoreShareSource* ItemRule::ball_base_score_share() const {
    if (!_share_memo.known) {
        _share_memo.share = dynamic_cast<BallBaseScoreShareSource*>(const_cast<ItemRule*>(this));
        _share_memo.known = true;
    }
    return _share_memo.share;
}

double ItemRule::_hit_score_ball_base_bonus(RuleContextView context) const {
    double total = 0.0;
    if (const auto entries = _hit_score_ball_base_bonus_entries(context)) {
        for (const HitScoreBonusEntry& entry : *entries) {
            total += entry.value;
        }
    }
    return total;
}

double ItemRule::_hit_score_ball_base_score(RuleContextView context, BallItem* ball_item,
                                            double fallback) const {
    if (ball_item == nullptr) {
        return fallback;
    }
    return _hit_score_ball_stat_score(context, ball_item, fallback) + _hit_score_ball_base_bonus(context);
}

ItemRule::BallBase ItemRule::_ball_base(RuleActionPort& action, BallItem& ball_item) {
    return _read_ball_base(action, _hit_score_action_cache(action), ball_item);
}

ItemRule::BallBase ItemRule::_read_ball_base(RuleActionPort& action, HitScoreActionCache& cache,
                                             BallItem& ball_item) {
    // Both read in this order, as the port's path reads them: the stat first, then the shares.
    // The reads themselves are made here, not called: this is the first scoring rule of nearly
    // every action, and finds neither kept.
    const double stat_score = !cache.ball_scores.empty() && cache.ball_scores.front().first == &ball_item
                                  ? cache.ball_scores.front().second
                                  : _fill_ball_stat_score(action, cache, ball_item);
    return {stat_score, cache.bonus_known ? &cache.bonus_entries : _fill_bonus_entries(action, cache)};
}

double ItemRule::_add_hit_score_from_ball_base(RuleActionPort* context,
                                               const std::shared_ptr<BallItem>& ball_item, double factor,
                                               const ItemRef& source_item, const ItemRef& target_item,
                                               double fallback) const {
    if (context == nullptr || !ball_item) {
        return 0.0;
    }
    RuleActionPort& action = *context;
    // Held for the whole call: the port keeps it, and the action cache until the action ends.
    HitScoreActionCache& cache = _hit_score_action_cache(action);
    double added = 0.0;
    const double stat_score =
        eng::is_equal_approx(fallback, 0.0)
            ? _cached_ball_stat_score(action, cache, *ball_item)
            : ball_item->get_stat_value(StatId::SCORE, action.stat_registry(), fallback);
    const double base_amount = stat_score * factor;
    if (base_amount > 0.0) {
        action.add_hit_score(base_amount, source_item, target_item);
        added += base_amount;
    }
    if (const std::vector<HitScoreBonusEntry>* entries = _cached_bonus_entries(action, cache)) {
        added = action.add_shared_hit_scores(*entries, factor, target_item, added);
    }
    return added;
}

}  // namespace game
