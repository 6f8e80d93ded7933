#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/core/dictionary.h"
#include "engine/render/texture.h"
#include "game/items/item_rule.h"
#include "game/items/peg_item.h"
#include "game/items/rules/bucket_value_source.h"
#include "game/items/rules/peg_texture_source.h"
#include "game/items/rules/pre_drop_feedback_source.h"
#include "game/items/stat_modifier_registry.h"

namespace test {

/// A rule with authored fields of its own and no hooks, to see rules copied with their items.
class PlainTestRule : public game::ItemRule {
public:
    int64_t tunable = 0;
    std::shared_ptr<const eng::Dictionary> nested_content;

    std::shared_ptr<game::ItemRule> clone() const override { return std::make_shared<PlainTestRule>(*this); }
    std::string default_rule_id() const override { return "plain_test_rule"; }
};

/// Answers the pre-drop probe with a fixed dictionary and counts the calls.
class PreDropTestRule : public game::ItemRule, public game::PreDropFeedbackSource {
public:
    explicit PreDropTestRule(eng::Dictionary answer_) : answer(std::move(answer_)) {}
    eng::Dictionary answer;
    int calls = 0;
    int64_t last_rule_index = -1;

    std::shared_ptr<game::ItemRule> clone() const override {
        return std::make_shared<PreDropTestRule>(*this);
    }
    eng::Dictionary prepare_pre_drop_feedback(game::Item& owner, int64_t rule_index,
                                              game::GameplayBoard* board,
                                              eng::Vector2 canvas_position) override {
        ++calls;
        last_rule_index = rule_index;
        return answer;
    }
};

/// Answers the peg texture probe with `texture` (null = no answer) and writes into its state slot.
class TextureTestRule : public game::ItemRule, public game::PegTextureSource {
public:
    explicit TextureTestRule(eng::TextureRef texture_) : texture(std::move(texture_)) {}
    eng::TextureRef texture;

    std::shared_ptr<game::ItemRule> clone() const override {
        return std::make_shared<TextureTestRule>(*this);
    }
    eng::TextureRef get_runtime_peg_texture(game::PegItem& peg_item, int64_t rule_index) override {
        peg_item.ensure_state_slot(rule_index).set("asked", true);
        return texture;
    }
};

/// Answers the bucket probes: a score (optionally another one once a registry is given) and cash.
class BucketValueTestRule : public game::ItemRule, public game::BucketValueSource {
public:
    double score = 0.0;
    bool answers_with_registry = false;
    double score_with_registry = 0.0;
    double cash = 0.0;

    std::shared_ptr<game::ItemRule> clone() const override {
        return std::make_shared<BucketValueTestRule>(*this);
    }
    double get_bucket_score_value(const game::StatModifierRegistry* registry) const override {
        return registry != nullptr && answers_with_registry ? score_with_registry : score;
    }
    double get_bucket_cash_value() const override { return cash; }
};

}  // namespace test
