#pragma once

#include <cstdint>
#include <string>

#include "game/items/rule_kind.h"
#include "game/items/rules/state_badge_source.h"

namespace game {

class RuleContext;
class RunState;

/// Every valid hit on a gem scores the ball's score x 0.1 x the sum of the levels of the gems on
/// the board (the plain constant: no layer resolution, no sapphire share). Its detail text and
/// badge show the level sum of the run's placed gems instead, which still counts a gem destroyed
/// for the round.
class PhilosophersStoneGemLevelHitScore : public RuleKind<PhilosophersStoneGemLevelHitScore>,
                                          public StateBadgeSource {
public:
    static constexpr const char* RULE_CLASS = "PhilosophersStoneGemLevelHitScore";
    static constexpr const char* DEFAULT_RULE_ID = "philosophers_stone_gem_level_hit_score";
    static constexpr const char* BINDING_ID = DEFAULT_RULE_ID;
    static constexpr const char* TEXT_KEY = "rule.philosophers_stone_gem_level_hit_score";
    static constexpr const char* RUNTIME_TEXT_KEY = "rule.philosophers_stone_gem_level_hit_score.runtime";

    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    std::vector<RuleStateBadgeRef> get_state_badges(RuleTextContext& context) override;

    void on_peg_hit(RuleContext& ctx);

    /// The levels (each at least 1) of the placed pegs that count as gems in run terms: their own
    /// GEM tag, or one granted by an equipped relic or a relic active in the bag. 0 without a run.
    static int64_t run_level_sum(const RunState* run_state);

private:
    std::string _text_key(RuleTextContext* context) const override;
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
