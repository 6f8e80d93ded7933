#include "game/actions/commands/add_score_command.h"

#include <utility>

#include "game/core/score_value.h"

namespace game {

std::shared_ptr<AddScoreCommand> AddScoreCommand::make(const eng::Variant& amount,
                                                       eng::Vector2 canvas_position, bool is_crit,
                                                       ActionSourceRef source) {
    auto command = std::make_shared<AddScoreCommand>();
    command->amount = ScoreValue::from_variant(amount);
    command->canvas_position = canvas_position;
    command->is_crit = is_crit;
    command->_with_source(std::move(source));
    return command;
}

eng::Dictionary AddScoreCommand::describe() const {
    eng::Dictionary description = GameplayCommand::describe();
    description.set("amount", amount);
    description.set("score_value", amount);
    description.set("is_crit", is_crit);
    description.set("bypass_bucket_expression", bypass_bucket_expression);
    description.set("feedback_style", feedback_style);
    if (!score_attribution_entries.empty()) {
        eng::Array entries;
        for (const auto& entry : score_attribution_entries) {
            entries.push_back(entry);
        }
        description.set("score_attribution_entries", entries);
    }
    return description;
}

ActionValue AddScoreCommand::get_field(std::string_view name) const {
    if (name == "amount") {
        return eng::Variant(amount);
    }
    if (name == "canvas_position") {
        return eng::Variant(canvas_position);
    }
    if (name == "is_crit") {
        return eng::Variant(is_crit);
    }
    if (name == "bypass_bucket_expression") {
        return eng::Variant(bypass_bucket_expression);
    }
    if (name == "feedback_style") {
        return eng::Variant(feedback_style);
    }
    return {};
}

}  // namespace game
