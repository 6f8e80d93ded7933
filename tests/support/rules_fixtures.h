#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/translation.h"
#include "game/actions/action_frame.h"
#include "game/actions/gameplay_action.h"
#include "game/actions/rule_context.h"
#include "game/items/item_rule.h"
#include "game/items/rule_kind.h"
#include "game/items/rules/action_target.h"
#include "game/items/rules/ball_base_score_share_source.h"
#include "game/items/rules/rule_binding.h"
#include "game/items/rules/rule_executor.h"

namespace test {

/// A rule kind with one tunable of each common type, for the factory and text tests.
class RulesTunedRule : public game::RuleKind<RulesTunedRule> {
public:
    static constexpr const char* RULE_CLASS = "RulesTunedRule";
    static constexpr const char* DEFAULT_RULE_ID = "rules_tuned_rule";
    double threshold = 0.5;
    int64_t count = 2;
    bool enabled = true;
    std::string label = "plain";
    std::vector<double> weights;

    void describe_tunables(game::RuleTunables& tunables) override {
        ItemRule::describe_tunables(tunables);
        tunables.add("threshold", &threshold);
        tunables.add("count", &count);
        tunables.add("enabled", &enabled);
        tunables.add("label", &label);
        tunables.add("weights", &weights);
    }
};

/// A rule that renders `text_key` with fixed arguments, to see the base formatting.
class RulesTextRule : public game::ItemRule {
public:
    eng::Array args;
    std::shared_ptr<game::ItemRule> clone() const override { return std::make_shared<RulesTextRule>(*this); }
    std::string default_rule_id() const override { return "rules_text_rule"; }
    /// The protected helpers, reachable from tests.
    using ItemRule::_add_hit_score_from_ball_base;
    using ItemRule::_format_detail;
    using ItemRule::_format_rich_detail;
    using ItemRule::_hit_score_ball_score_factor;
    using ItemRule::_hit_score_layers;
    using ItemRule::_tag_display_name;

protected:
    eng::Array _detail_args(game::RuleTextContext*) override { return args; }
};

/// Answers the ball base share hook with a fixed share.
class RulesAuraRule : public game::ItemRule, public game::BallBaseScoreShareSource {
public:
    explicit RulesAuraRule(double bonus_) : bonus(bonus_) {}
    double bonus;
    int asked = 0;
    std::shared_ptr<game::ItemRule> clone() const override { return std::make_shared<RulesAuraRule>(*this); }
    double get_hit_score_ball_base_bonus(game::RuleActionPort&, game::PegItem&) override {
        ++asked;
        return bonus;
    }
};

/// Counts its runs; the tests see which executor ran.
class RulesCountingExecutor : public game::RuleExecutor {
public:
    static inline int runs = 0;
    void execute(game::RuleActionPort&) override { ++runs; }
};

/// A binding whose handler appends `tag` to `log`.
inline game::RuleBindingRef rules_binding(const std::string& id, game::ActionType type,
                                          game::ActionPhase phase, game::ActionRole role, int64_t priority,
                                          std::vector<std::string>* log = nullptr) {
    return game::RuleBinding::make(id, type, phase, game::RuleContext::handler([log, id](game::RuleContext&) {
                                       if (log != nullptr)
                                           log->push_back(id);
                                   }),
                                   role, priority);
}

template <class T = game::Item>
std::shared_ptr<T> rules_item(const std::string& instance_id, std::vector<game::Item::Tag> tags = {}) {
    auto item = std::make_shared<T>();
    item->item_instance_id = instance_id;
    item->tags = std::move(tags);
    return item;
}

/// One action with participants, a frame and a context bound to the participant at `owner_index`.
struct RulesActionFixture {
    std::shared_ptr<game::ActionFrame> frame = std::make_shared<game::ActionFrame>();
    game::RuleContext ctx;

    RulesActionFixture(const std::string& action_type, std::vector<game::ActionTargetRef> targets,
                       game::ActionPayload payload = {}) {
        auto action = game::GameplayAction::make(action_type, std::move(payload));
        action->targets = std::move(targets);
        frame->reset(action);
        ctx = game::RuleContext(frame);
    }
    void bind(size_t owner_index, std::shared_ptr<game::ItemRule> rule, int64_t rule_index = -1) {
        // Held here as a binding holds it: the context only points at it.
        bound_rule = std::move(rule);
        ctx.bind_owner(frame->targets[owner_index], bound_rule, rule_index,
                       frame->targets[owner_index]->item);
    }
    std::shared_ptr<game::ItemRule> bound_rule;
};

/// Adds English texts for one test and clears the catalogue afterwards.
class RulesScopedTexts {
public:
    RulesScopedTexts() { eng::Translation::instance().clear(); }
    ~RulesScopedTexts() { eng::Translation::instance().clear(); }
    RulesScopedTexts(const RulesScopedTexts&) = delete;
    RulesScopedTexts& operator=(const RulesScopedTexts&) = delete;
    void add(const std::string& key, const std::string& text) {
        eng::Translation::instance().add_message("en", key, text);
    }
};

}  // namespace test
