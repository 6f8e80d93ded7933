#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/array.h"
#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "engine/core/variant.h"
#include "game/items/item.h"
#include "game/items/rules/hit_score_share.h"
#include "game/items/rules/rule_binding.h"
#include "game/items/rules/rule_context_view.h"
#include "game/items/rules/rule_tunables.h"
#include "game/items/stat_id.h"
#include "game/items/stat_resolver.h"

namespace game {

class BallBaseScoreShareSource;
class BallItem;
class GameplayBoard;
class PegItem;
class RuleActionPort;
class RuleDefinition;
class RuleRegistry;
class RuleTextContext;
class StatModifierRegistry;

/// Base of every rule an item carries. Rule kinds override `setup_rules` to register their
/// bindings and the description operations to render their text; a rule of this base kind is
/// entirely data-driven (`definitions`). Each owned item holds its own copies of its rules
/// (`clone`), while keyword rules are single instances shared by every owner, so a rule keeps no
/// per-owner state: per-item state lives in the owner's rule state slot, run-wide state in the
/// gameplay state store. Rules are always held by std::shared_ptr (bindings share them).
///
/// Content names a rule by its class (`rule_class`) and sets its tunables by name
/// (`describe_tunables`); see RuleFactory.
///
/// Optional hooks: items and the board ask their rules for a few values through small interfaces
/// a rule kind implements beside this base (the `*Source` classes in game/items/rules/, and
/// ExtraGemLevelSource among the actions); a caller asks only the rules that implement one.
class ItemRule : public std::enable_shared_from_this<ItemRule> {
public:
    /// The share of the ball's score per hit-score layer.
    static constexpr double HIT_SCORE_LAYER_BALL_SCORE_FACTOR = 0.1;

    /// One peg's share of a ball's base hit score (see BallBaseScoreShareSource), credited to it.
    using HitScoreBonusEntry = HitScoreShare;

    ItemRule() = default;
    virtual ~ItemRule() = default;

    /// Explicit id; empty means the rule kind's default id.
    std::string rule_id;
    /// A fixed description shown unchanged before anything else.
    std::string note;
    /// Translation key of the description when the rule kind does not render its own.
    std::string text_key;
    /// Data-driven bindings; entries may be null. Shared content: clones share the definitions.
    std::vector<std::shared_ptr<RuleDefinition>> definitions;
    /// Set on rules another rule generates at run time.
    bool item_text_hidden = false;
    std::string item_text_source_name_key;

    /// A copy of this rule with its authored fields and tunables (nested content shared). Called
    /// for every rule of an item when the item is cloned.
    virtual std::shared_ptr<ItemRule> clone() const = 0;

    // ---- Identity ----
    /// `rule_id` when set, else the kind's default id.
    virtual std::string get_rule_id() const { return std::string(rule_id_view()); }
    /// The same without a copy: valid while the rule lives and its `rule_id` stays as it is.
    std::string_view rule_id_view() const {
        return rule_id.empty() ? default_rule_id_view() : std::string_view(rule_id);
    }
    /// The kind's own snake_case name ("pending_regeneration_refire"); "item_rule" for none.
    virtual std::string default_rule_id() const { return "item_rule"; }
    /// The same as a view: of the kind's constant for every RuleKind, which sources and stat keys
    /// read on every hit; else of a copy this rule keeps until its next ask.
    virtual std::string_view default_rule_id_view() const {
        _default_rule_id_copy = default_rule_id();
        return _default_rule_id_copy;
    }
    /// The class name content uses for this kind ("ImperishableDestroyGuard"); the item text
    /// builds keyword chips from it.
    virtual const char* rule_class() const { return "ItemRule"; }
    bool is_rule_class(std::string_view name) const { return name == rule_class(); }

    // ---- Tunables ----
    /// Declares the kind's tunables; kinds call the base first, then add their own fields.
    virtual void describe_tunables(RuleTunables& tunables);
    std::vector<std::string> tunable_names();
    RuleTunables::SetResult set_tunable(std::string_view name, const eng::Variant& value);
    /// Null for an unknown name.
    eng::Variant get_tunable(std::string_view name);

    // ---- Bindings ----
    /// Registers this rule's bindings; the base registers one per definition. `owner` may be null
    /// (keyword rules without owner). `rule_index` selects the owner's state slot, -1 for none.
    virtual void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index);
    /// `setup_rules` into a scratch registry; its `all_bindings()`.
    std::vector<RuleBindingRef> get_rule_bindings(Item* owner, int64_t rule_index);

    // ---- Text ----
    /// Plain text: the note, else the definitions' text, else `text_key` formatted. `context`
    /// may be null.
    virtual std::string render_description(RuleTextContext* context);
    /// Rich text: the definitions' rich text, else `render_description` through the rule markup.
    virtual std::string render_rich_description(RuleTextContext* context);
    virtual bool is_visible_in_item_text(RuleTextContext* context = nullptr) const {
        return !item_text_hidden;
    }
    void set_item_text_hidden(bool hidden) { item_text_hidden = hidden; }
    /// Lines shown after the rule lines; "" in the base.
    virtual std::string render_supplemental_description(RuleTextContext* context) { return ""; }
    virtual std::string render_supplemental_rich_description(RuleTextContext* context);
    void set_item_text_source_name_key(std::string key) { item_text_source_name_key = std::move(key); }
    const std::string& get_item_text_source_name_key() const { return item_text_source_name_key; }

    // ---- Values ----
    /// `base` through the context's rule value resolution for `target` (else the item in view);
    /// the base itself when the context is empty or cannot resolve.
    eng::Variant resolve_rule_value(RuleContextView context, std::string_view value_key,
                                    const eng::Variant& base, const Item* target = nullptr) const;
    double resolve_rule_real(RuleContextView context, std::string_view value_key, double base,
                             const Item* target = nullptr) const;

    /// Readies an action's record of the hit-score helpers (see `hit_score_cache_slot`) for the
    /// frame's next action: emptied in place, its storage kept, while the slot alone holds it;
    /// else let go, since a share of its lists is still held elsewhere.
    /// Inline: every frame does this for every action it served, nearly always to a record it
    /// alone holds.
    static void empty_hit_score_cache(std::shared_ptr<void>& slot) {
        if (!slot) {
            return;
        }
        // A frame serves hit after hit: its record is emptied where it stands instead of going
        // back to the kept ones and another coming out for the next hit. Emptied at once either
        // way: the shares hold peg items, which must not outlive their action here.
        if (slot.use_count() == 1) [[likely]] {
            static_cast<HitScoreActionCache*>(slot.get())->clear();
        } else {
            slot.reset();
        }
    }

    // ---- Rule lists ----
    /// Moves on whenever a rule list of an item that may already be in play is written in place
    /// (rules generated onto it, cleared or replaced): an answer kept from a walk of the board's
    /// rule lists holds while this is the same. Every such writer of `Item::rules` calls
    /// `note_rule_lists_written`; a list filled on a new item needs no call, since the item
    /// reaches the board only through a peg's item write, which the board's own stamp counts.
    static uint64_t rule_lists_stamp() { return _rule_list_writes.load(std::memory_order_relaxed); }
    static void note_rule_lists_written() { _rule_list_writes.fetch_add(1, std::memory_order_relaxed); }

    // ---- Number formats (public: item text and rule kinds share them) ----
    /// A value approximately whole as that whole ("3", "-2"), else up to two decimals with
    /// trailing zeros dropped ("2.5", "1.25").
    static std::string format_number(double value);
    /// The rate times 100, rounded half away from zero (0.25 -> 25).
    static int64_t whole_percent(double rate);

protected:
    ItemRule(const ItemRule&) = default;
    ItemRule& operator=(const ItemRule&) = default;

    /// This rule as a shared record; null when it is not held by a std::shared_ptr.
    std::shared_ptr<ItemRule> _self_ref() { return weak_from_this().lock(); }

    // ---- Text helpers ----
    /// Arguments of `text_key`; empty in the base.
    virtual eng::Array _detail_args(RuleTextContext* context) { return {}; }
    static bool _is_card_view(RuleContextView context);
    /// The translation (else the "rule.missing_detail" template filled with the key, else the key)
    /// filled with `args` by the safe filler, markup removed.
    static std::string _format_detail(std::string_view key, const eng::Array& args = {});
    /// The same as rich text.
    static std::string _format_rich_detail(std::string_view key, const eng::Array& args = {});
    /// The translation, or the key when none exists.
    static std::string _tr_rule(std::string_view key);
    static std::string _tr_rule_text(std::string_view key) { return _tr_rule(key); }
    /// The translated display name, or the translated fallback key without an item.
    static std::string _item_display_name(const Item* item,
                                          std::string_view fallback_key = "rule.unconfigured");
    /// "rule.tag.<name>" translated.
    static std::string _tag_display_name(Item::Tag tag);
    /// The item in view: the owner participant's item, or the text context's item.
    static Item* _ctx_item(RuleContextView context);
    /// The stat registry the context offers, or null.
    static StatModifierRegistry* _ctx_stat_registry(RuleContextView context);

    // ---- Hit-score helpers shared by the scoring rules ----
    double _x_effect_value(RuleContextView context, double base, const Item* target = nullptr) const;
    int64_t _x_effect_layers(RuleContextView context, double base_layers, const Item* target = nullptr) const;
    double _hit_score_layers(RuleContextView context, double base_layers, Item* target = nullptr) const;
    double _hit_score_ball_score_factor(RuleContextView context, double base_layers,
                                        Item* target = nullptr) const;
    std::string _format_hit_score_layers(RuleContextView context, double base_layers,
                                         Item* target = nullptr) const;
    /// `_hit_score_ball_score_factor` of `target` for a handler's own context (a `RuleContext`,
    /// seen whole): the plain case, where no rule value is modified and `target` carries nothing
    /// that changes its layers, is answered here; every scoring rule of every hit asks.
    template <class Context>
    double _hit_score_factor_of(Context& context, double base_layers, Item* target) const {
        if (target != nullptr && context.rule_values_plain() &&
            StatResolver::reads_fallback(target, StatKey::HIT_SCORE_LAYERS, context.stat_registry())) {
            return static_cast<double>(_plain_hit_score_layers(base_layers)) *
                   HIT_SCORE_LAYER_BALL_SCORE_FACTOR;
        }
        return _hit_score_ball_score_factor(context, base_layers, target);
    }
    /// The same for a rule whose layers are a whole count (most): in the plain case its layers
    /// are the count itself, at least 1, told without going through a real.
    template <class Context>
    double _hit_score_factor_of(Context& context, int64_t base_layers, Item* target) const {
        // Within this range the count is exactly its real, and a whole real is its own floor: the
        // answer is the real path's. Past it the real path decides, its rounding as it was.
        constexpr int64_t EXACT_RANGE = int64_t{1} << 53;
        if (target != nullptr && base_layers < EXACT_RANGE && base_layers > -EXACT_RANGE &&
            context.rule_values_plain() &&
            StatResolver::reads_fallback(target, StatKey::HIT_SCORE_LAYERS, context.stat_registry())) {
            return static_cast<double>(std::max<int64_t>(1, base_layers)) * HIT_SCORE_LAYER_BALL_SCORE_FACTOR;
        }
        return _hit_score_factor_of(context, static_cast<double>(base_layers), target);
    }
    double _hit_score_ball_stat_score(RuleContextView context, BallItem* ball_item,
                                      double fallback = 0.0) const;
    /// The board's shares of a ball's base score, cached for the action (the list stays alive
    /// while the returned share is held); null without an action context or a peg container.
    std::shared_ptr<const std::vector<HitScoreBonusEntry>> _hit_score_ball_base_bonus_entries(
        RuleContextView context) const;
    /// This rule as a share source, or null; the cross-cast is made once per rule object, since
    /// every hit asks it of every peg's rules.
    BallBaseScoreShareSource* ball_base_score_share() const;
    double _hit_score_ball_base_bonus(RuleContextView context) const;
    double _hit_score_ball_base_score(RuleContextView context, BallItem* ball_item,
                                      double fallback = 0.0) const;
    /// Adds the ball's base share (and each positive peg share) as hit score; the total.
    double _add_hit_score_from_ball_base(RuleActionPort* context, const std::shared_ptr<BallItem>& ball_item,
                                         double factor, const ItemRef& source_item = nullptr,
                                         const ItemRef& target_item = nullptr, double fallback = 0.0) const;
    /// The same for a handler's own context (a `RuleContext`, seen whole): the entries go straight
    /// into its settlement, the handles not copied, without a call through the port per entry.
    /// Every scoring rule of a hit adds here, most of them after the first.
    template <class Context>
    double _add_hit_score_from_ball_base(Context& context, const std::shared_ptr<BallItem>& ball_item,
                                         double factor, const ItemRef& source_item,
                                         const ItemRef& target_item) const {
        if (!ball_item) {
            return 0.0;
        }
        const BallBase base = _kept_ball_base(context, *ball_item);
        return context.settlement().record_ball_base_hit_scores(base.stat_score * factor, source_item,
                                                                base.shares, factor, target_item);
    }

    // ---- Definitions ----
    /// The definitions' lines joined by newlines; rich lines are not yet coloured.
    std::string _definitions_text(RuleTextContext* context, bool rich);

private:
    /// What a ball's base hit score is made of for the running action: the ball's score stat and
    /// the board's shares (null without a peg container), both as the action keeps them.
    struct BallBase {
        double stat_score = 0.0;
        const std::vector<HitScoreBonusEntry>* shares = nullptr;
    };
    static BallBase _ball_base(RuleActionPort& action, BallItem& ball_item);
    /// The same read in place where the action already keeps both (every scoring rule of a hit
    /// after the first); `Ball` is the ball item's class, known whole where this is called.
    template <class Context, class Ball>
    static BallBase _kept_ball_base(Context& context, Ball& ball_item) {
        if (std::shared_ptr<void>* slot = context.hit_score_cache_slot(); slot != nullptr && *slot)
            [[likely]] {
            auto& cache = *static_cast<HitScoreActionCache*>(slot->get());
            if (cache.bonus_known && !cache.ball_scores.empty() &&
                cache.ball_scores.front().first == static_cast<const Item*>(&ball_item)) [[likely]] {
                return {cache.ball_scores.front().second, &cache.bonus_entries};
            }
            // The first scoring rule of an action: a frame keeps its (emptied) record from one
            // action to the next, so the record found here is read into, not looked up again.
            return _read_ball_base(context, cache, ball_item);
        }
        return _ball_base(context, ball_item);
    }
    /// The layers of `base_layers` when every value resolves to its base: its floor, at least 1.
    static int64_t _plain_hit_score_layers(double base_layers) {
        // A rule's layers are a whole count nearly always, and a whole number is its own floor:
        // told apart by two conversions, without the rounding.
        constexpr double WHOLE_RANGE = 9.0e15;
        const auto whole =
            std::fabs(base_layers) < WHOLE_RANGE ? static_cast<int64_t>(base_layers) : int64_t{0};
        if (static_cast<double>(whole) == base_layers) {
            return std::max<int64_t>(1, whole);
        }
        const double effect = std::floor(base_layers + 0.0);
        return std::isfinite(effect) ? std::max<int64_t>(1, static_cast<int64_t>(effect)) : 1;
    }
    /// What every scoring rule of one action would otherwise read again: each ball's score stat
    /// (by the ball item's identity; an action sees one or two balls) and the board's shares of a
    /// ball's base score. Lives in the action's slot, so it is gone when the action ends.
    struct HitScoreActionCache {
        std::vector<std::pair<const Item*, double>> ball_scores;
        /// False until the shares were read off a board with a peg container (without one nothing
        /// is kept, and the next read looks again).
        bool bonus_known = false;
        std::vector<HitScoreBonusEntry> bonus_entries;

        /// Ready for another action, its storage kept.
        void clear() {
            ball_scores.clear();
            bonus_known = false;
            bonus_entries.clear();
        }
    };
    static std::shared_ptr<HitScoreActionCache> _new_hit_score_action_cache();
    /// The action's cache of the hit-score helpers, made on first use and kept in the action's
    /// slot until it ends (a port without one holds it until its next ask).
    static const std::shared_ptr<void>& _hit_score_action_cache_holder(RuleActionPort& action);
    static HitScoreActionCache& _hit_score_action_cache(RuleActionPort& action);
    static double _cached_ball_stat_score(RuleActionPort& action, HitScoreActionCache& cache,
                                          BallItem& ball_item);
    /// The same for a ball the record's first entry is not of.
    [[gnu::noinline]] static double _read_ball_stat_score(RuleActionPort& action, HitScoreActionCache& cache,
                                                          BallItem& ball_item);
    /// Null without a peg container.
    static const std::vector<HitScoreBonusEntry>* _cached_bonus_entries(RuleActionPort& action,
                                                                        HitScoreActionCache& cache);
    /// The same for the first ask of an action.
    [[gnu::noinline]] static const std::vector<HitScoreBonusEntry>* _read_bonus_entries(
        RuleActionPort& action, HitScoreActionCache& cache);
    /// `_ball_base` into the action's record, once found: what it lacks is read, the stat first.
    [[gnu::noinline]] static BallBase _read_ball_base(RuleActionPort& action, HitScoreActionCache& cache,
                                                      BallItem& ball_item);
    /// The bodies of the two reads above, shared with `_read_ball_base`.
    static double _fill_ball_stat_score(RuleActionPort& action, HitScoreActionCache& cache,
                                        BallItem& ball_item);
    static const std::vector<HitScoreBonusEntry>* _fill_bonus_entries(RuleActionPort& action,
                                                                      HitScoreActionCache& cache);

    /// A remembered cross-cast of this very object: a copy (a clone) asks again.
    struct ShareMemo {
        ShareMemo() = default;
        ShareMemo(const ShareMemo& /*other*/) {}
        ShareMemo& operator=(const ShareMemo& other) {
            if (this == &other) {
                return *this;
            }
            known = false;
            share = nullptr;
            return *this;
        }
        ~ShareMemo() = default;
        bool known = false;
        BallBaseScoreShareSource* share = nullptr;
    };
    mutable ShareMemo _share_memo;
    /// Shared by every thread: a registry (which generates rules onto items) may be built on a
    /// worker thread.
    inline static std::atomic<uint64_t> _rule_list_writes{1};
    mutable std::string _default_rule_id_copy;
};

using ItemRuleRef = std::shared_ptr<ItemRule>;

}  // namespace game
