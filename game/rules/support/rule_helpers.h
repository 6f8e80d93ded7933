#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "game/actions/action_source.h"
#include "game/actions/destroy_kind.h"
#include "game/actions/rule_context.h"
#include "game/items/ball_item.h"
#include "game/items/destroy_payout_event.h"
#include "game/items/hit_event.h"
#include "game/items/item.h"
#include "game/items/item_rule.h"
#include "game/items/rules/rule_binding.h"
#include "game/items/rules/rule_context_view.h"
#include "game/items/rules/rule_registry.h"
#include "game/items/rules/rule_state_badge.h"

namespace game {

class BallActor;
class BoardFields;
class BoardMembers;
class BucketActor;
class ItemRule;
class PegActor;
class PegItem;
class RuleTextContext;
class RunCatalog;
class CommandRuntime;

/// What a rule's walk check (`turns_away`, see RuleHelpers::bind) let through last: the context
/// it answered in, the participant it answered for and the action. The resolver asks the check
/// of a bound rule only where it runs the binding on a "no" (ActionResolver::_run_binding): it
/// then binds that very participant to that very context and calls the handler at once, with
/// nothing run between the two. A handler that finds its own "no" here knows what its first
/// checks would answer, and is spared them. Taken by the handler's first look, found or not, so
/// it never answers for a later call; a handler that does not find it checks in full.
class LetThrough {
public:
    LetThrough() = default;
    // A copy (a clone) has let nothing through.
    LetThrough(const LetThrough& /*other*/) {}
    LetThrough& operator=(const LetThrough& other) {
        if (this != &other) {
            _context = nullptr;
        }
        return *this;
    }
    ~LetThrough() = default;

    /// The check answered "no" for `participant` in `ctx`.
    void note(const RuleContext& ctx, const ActionTarget& participant) const {
        _context = &ctx;
        _participant = &participant;
        _action = ctx.action_identity();
    }
    /// True when the last "no" was for the participant `ctx` now has bound, in `ctx`, for its
    /// action; forgets it either way.
    bool take(const RuleContext& ctx) const {
        const bool found =
            _context == &ctx && _participant == ctx.owner.get() && _action == ctx.action_identity();
        _context = nullptr;
        return found;
    }

private:
    mutable const RuleContext* _context = nullptr;
    mutable const ActionTarget* _participant = nullptr;
    mutable const void* _action = nullptr;
};

/// What the item rules repeat: binding a member handler to its owner, reading the hit and payout
/// records, finding the ball, counting hits towards a threshold and showing that progress,
/// rolling a luck-adjusted chance and the approximate tests. Stateless; every operation tolerates a
/// missing piece by answering none, zero or false.
class RuleHelpers {
public:
    /// Registers `handler` of `rule` (held by a std::shared_ptr) as one owned binding. The binding
    /// keeps the rule only weakly, so a dropped rule never runs.
    template <class R>
    static void bind(RuleRegistry& registry, Item* owner, R* rule, int64_t rule_index, const std::string& id,
                     ActionType action_type, ActionPhase phase, ActionRole role,
                     void (R::*handler)(RuleContext&), int64_t priority = 0) {
        std::shared_ptr<ItemRule> self = rule != nullptr ? rule->weak_from_this().lock() : nullptr;
        if (!self) {
            return;
        }
        std::weak_ptr<ItemRule> weak = self;
        const ItemRule* const registered = self.get();
        auto binding = RuleBinding::make(id, action_type, phase,
                                         RuleContext::handler([weak, registered, handler](RuleContext& ctx) {
                                             // The resolver hands the binding's own rule to the context,
                                             // and the binding holds it for the call: then it is alive
                                             // without taking the weak reference on every hit.
                                             if (ctx.owner_rule == registered) {
                                                 _call_as<R>(ctx.owner_rule, handler, ctx);
                                             } else {
                                                 _call_as<R>(weak.lock().get(), handler, ctx);
                                             }
                                         }),
                                         role, priority);
        registry.register_binding(binding->with_owner(owner, self, rule_index));
    }

    /// The same for a handler named where the rule is written (`bind<&R::on_peg_hit>(...)`): the
    /// binding calls it directly, with its body inlined into the call, for the rules every hit runs.
    /// `TurnsAway`, when named (`bool R::f(const RuleContext&, const ActionTarget& participant)
    /// const`), answers before the call whether the handler would return at once for the
    /// participant; it must answer exactly as the handler's own first checks do.
    /// `ByAction` says `TurnsAway` answers for the action alone (see RuleTypedCall).
    /// `Answering` (`uint64_t R::f(const RuleContext&, const ActionTarget&, AnsweringPegs&) const`)
    /// and `Standing` (`static uint64_t R::f(const RuleContext&, eng::ObjectId& hit_peg)`), both
    /// named or neither, tell the pegs whose hits `TurnsAway` may let through (see RuleTypedCall).
    template <auto Handler, auto TurnsAway = nullptr, bool ByAction = false, auto Answering = nullptr,
              auto Standing = nullptr, class R>
    static void bind(RuleRegistry& registry, Item* owner, R* rule, int64_t rule_index, const std::string& id,
                     ActionType action_type, ActionPhase phase, ActionRole role, int64_t priority = 0) {
        std::shared_ptr<ItemRule> self = rule != nullptr ? rule->weak_from_this().lock() : nullptr;
        if (!self) {
            return;
        }
        std::weak_ptr<ItemRule> weak = self;
        const ItemRule* const registered = self.get();
        auto binding = RuleBinding::make(id, action_type, phase,
                                         RuleContext::handler([weak, registered, rule](RuleContext& ctx) {
                                             // The resolver hands the binding's own rule to the context,
                                             // and the binding holds it for the call: then it is this
                                             // very rule, alive, and of its class.
                                             if (ctx.owner_rule == registered) [[likely]] {
                                                 (rule->*Handler)(ctx);
                                                 return;
                                             }
                                             _call_as<R>(weak.lock().get(), Handler, ctx);
                                         }),
                                         role, priority);
        RuleBindingRef owned = binding->with_owner(owner, self, rule_index);
        owned->typed_call.rule = rule;
        owned->typed_call.run = [](void* bound, RuleActionPort& port) {
            (static_cast<R*>(bound)->*Handler)(RuleContext::of(port));
        };
        if constexpr (!std::is_null_pointer_v<decltype(TurnsAway)>) {
            owned->typed_call.turns_away = [](const void* bound, const RuleActionPort& port,
                                              const ActionTarget& participant) {
                return (static_cast<const R*>(bound)->*TurnsAway)(RuleContext::of(port), participant);
            };
            owned->typed_call.turns_away_by_action = ByAction;
        }
        static_assert(std::is_null_pointer_v<decltype(Answering)> ==
                      std::is_null_pointer_v<decltype(Standing)>);
        if constexpr (!std::is_null_pointer_v<decltype(Answering)>) {
            static_assert(!std::is_null_pointer_v<decltype(TurnsAway)> && !ByAction);
            owned->typed_call.answering_pegs = [](const void* bound, const RuleActionPort& port,
                                                  const ActionTarget& participant, AnsweringPegs& out) {
                return (static_cast<const R*>(bound)->*Answering)(RuleContext::of(port), participant, out);
            };
            owned->typed_call.hit_standing = [](const RuleActionPort& port, eng::ObjectId& hit_peg) {
                return Standing(RuleContext::of(port), hit_peg);
            };
        }
        registry.register_binding(std::move(owned));
    }

    /// The action's "hit_event" when present and valid, else null (see RuleContext::valid_hit).
    static const HitEventRef& valid_hit(const RuleContext& ctx) { return ctx.valid_hit(); }
    /// The payout record ("destroy_payout_event", else "destroy_event"), or null.
    static std::shared_ptr<DestroyPayoutEvent> payout_event(const RuleContext& ctx);
    /// The payout record unless it is a ball destroy while `ball_destroy` is off or a peg destroy
    /// while `peg_destroy` is off; null then and without a record.
    static std::shared_ptr<DestroyPayoutEvent> counted_payout(const RuleContext& ctx, bool ball_destroy,
                                                              bool peg_destroy);
    /// The payout of a temporary destroy of the owner's own peg, or null for any other payout.
    static std::shared_ptr<DestroyPayoutEvent> own_temp_peg_payout(const RuleContext& ctx);
    /// Commits a destroy of `peg` by its own rule, crediting `ball` (may be null) as its source.
    static void commit_self_destroy(RuleContext& ctx, PegActor* peg, BallActor* ball, DestroyKind kind);
    /// The "source_ball" participant's ball item, else the item of its ball node; null for none.
    static std::shared_ptr<BallItem> ball_item(const RuleContext& ctx) {
        // The participant's own ball item, kept by the context for its action.
        if (const std::shared_ptr<BallItem>& item = ctx.source_ball_item()) {
            return item;
        }
        return _node_ball_item(ctx);
    }
    /// The same without a copy where the participant holds its ball item (the context's kept
    /// answer, valid until its next ask; see RuleContext::source_ball_item); else the node's item,
    /// held in `spare`. For the scoring rules of a hit, which read it on every hit.
    static const std::shared_ptr<BallItem>& ball_item(const RuleContext& ctx,
                                                      std::shared_ptr<BallItem>& spare) {
        if (const std::shared_ptr<BallItem>& item = ctx.source_ball_item()) {
            return item;
        }
        spare = _node_ball_item(ctx);
        return spare;
    }
    /// The "source_ball" participant's item of any kind (its node's item as fallback).
    static ItemRef landing_ball_item(const RuleContext& ctx);
    /// The "source_ball" participant's ball node, or null.
    static BallActor* ball_node(const RuleContext& ctx);
    /// The owner participant's peg node, or null.
    static PegActor* owner_peg_node(const RuleContext& ctx) {
        return ctx.owner ? ctx.owner->peg.get() : nullptr;
    }
    /// The landed bucket node, or null.
    static BucketActor* landed_bucket_node(const RuleContext& ctx);
    /// The landed bucket's score feedback point, else unset.
    static eng::Vector2 landed_feedback_position(const RuleContext& ctx);
    // The views of the runtime a rule acts on (its context's board, or an item's board link);
    // each is null without a runtime. A rule takes the narrowest view it needs.
    /// The run state, the owned items and the catalogue's definitions.
    static RunCatalog* catalog(GameplayBoard* board);
    static RunCatalog* catalog(const RuleContext& ctx) { return catalog(ctx.board); }
    /// The pegs and buckets standing on the board in order, and the board's clocks.
    static BoardMembers* members(GameplayBoard* board);
    static BoardMembers* members(const RuleContext& ctx);
    /// The board's balls, pegs, buckets, destroys, feedback and round services.
    static BoardFields* fields(GameplayBoard* board);
    static BoardFields* fields(const RuleContext& ctx);
    /// What a command handler sees, for rules that schedule world changes or ask the action
    /// runtime's services.
    static CommandRuntime* command_runtime(GameplayBoard* board);
    static CommandRuntime* command_runtime(const RuleContext& ctx);

    /// How many multiples of `every` lie in (before, after]: after / every - before / every by
    /// integer division. 0 for `every` below 1.
    static int64_t thresholds_crossed(int64_t before, int64_t after, int64_t every);

    /// Adds 1 to the owner state `key`, then takes max(1, `every`) off as often as it fits;
    /// stores the rest and answers how often.
    static int64_t count_triggers(RuleContext& ctx, std::string_view key, int64_t every);
    /// Adds 1 to the owner state `key`; on reaching `threshold` the count starts again from 0 and
    /// the answer is true.
    static bool count_to(RuleContext& ctx, std::string_view key, int64_t threshold);
    /// The rule's `value_key` resolved from `base` and rounded to a whole count, at least 1.
    static int64_t resolved_count(const ItemRule& rule, RuleContextView view, std::string_view value_key,
                                  int64_t base);
    /// The one PROGRESS badge of the count in state `state_key` against `maximum`; none outside a run.
    static std::vector<RuleStateBadgeRef> progress_badge(RuleTextContext& context, std::string_view state_key,
                                                         const eng::Variant& maximum);

    /// A whole-percent chance: with a run, the luck-adjusted roll of the run's luck; without one,
    /// a uniform 1..100 draw at most `chance`. Both draw from the global generator.
    static bool roll_chance(const RuleContext& ctx, double chance);

    /// |a - b| below 0.00001 times |a| (never below 0.00001).
    static bool approx_equal(double a, double b);
    /// |value| below 0.00001.
    static bool approx_zero(double value);

    /// Pushes a `delta` of keyword `keyword_id` on `target`, its feedback at `feedback_position`
    /// (none when unset).
    static void push_keyword_delta(RuleContext& ctx, ItemRef target, const std::string& keyword_id,
                                   int64_t delta, eng::Vector2 feedback_position = eng::Vector2::unset());
    /// Commits a "ui.feedback_text" at `position` (nothing for an empty text or an unset position).
    /// The text is shown as it stands: build it in the player's language with FeedbackText.
    /// `extra_params` is taken: pass a list made for the call and it is not copied.
    static void show_text(RuleContext& ctx, const std::string& text, eng::Vector2 position,
                          eng::Dictionary extra_params = {});
    /// Commits a "ui.multiplier_text" for `multiplier` at `position`.
    static void show_multiplier(RuleContext& ctx, double multiplier, eng::Vector2 position);
    /// The same credited to `source`, the owner's source the caller already holds.
    static void show_multiplier(RuleContext& ctx, double multiplier, eng::Vector2 position,
                                ActionSourceRef source);

private:
    /// ball_item for a participant without a ball item of its own: its ball node's item.
    static std::shared_ptr<BallItem> _node_ball_item(const RuleContext& ctx);
    /// `handler` of `bound` (alive for the call, or null) when it is an `R`. A rule of exactly that
    /// class, the common case, needs no search of the class graph.
    template <class R>
    static void _call_as(ItemRule* bound, void (R::*handler)(RuleContext&), RuleContext& ctx) {
        if (bound == nullptr) {
            return;
        }
        if (typeid(*bound) == typeid(R)) {
            (static_cast<R*>(bound)->*handler)(ctx);
        } else if (auto* cast = dynamic_cast<R*>(bound)) {
            (cast->*handler)(ctx);
        }
    }
};

}  // namespace game
