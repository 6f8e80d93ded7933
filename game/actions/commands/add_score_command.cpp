#include "game/actions/commands/add_score_command.h"

#include <typeinfo>
#include <utility>

#include "game/actions/action_frame.h"
#include "game/actions/board/board_feedback.h"
#include "game/actions/board/board_round_services.h"
#include "game/actions/board/board_score.h"
#include "game/actions/command_dispatch/command_runtime.h"
#include "game/actions/gameplay_action.h"
#include "game/core/same_text.h"
#include "game/core/score_value.h"
#include "game/items/ball_actor.h"
#include "game/items/bucket_actor.h"

namespace game {

std::shared_ptr<AddScoreCommand> AddScoreCommand::make(const eng::Variant& amount,
                                                       eng::Vector2 canvas_position, bool is_crit,
                                                       ActionSourceRef source) {
    auto command = std::make_shared<AddScoreCommand>();
    command->set_score(amount, canvas_position, is_crit, std::move(source));
    return command;
}

void AddScoreCommand::reset_to_new() {
    source.reset();
    source_item.reset();
    source_catalog_id.clear();
    source_rule_id.clear();
    amount = 0.0;
    canvas_position = eng::Vector2(0.0f, 0.0f);
    is_crit = false;
    bypass_bucket_expression = false;
    feedback_style.clear();
    score_attribution_entries.clear();
}

void AddScoreCommand::set_score(const eng::Variant& score, eng::Vector2 position, bool crit,
                                ActionSourceRef score_source) {
    amount = ScoreValue::from_variant(score);
    canvas_position = position;
    is_crit = crit;
    _with_source(std::move(score_source));
}

void AddScoreCommand::set_score(double score, eng::Vector2 position, bool crit,
                                ActionSourceRef score_source) {
    amount = ScoreValue::finite(score);
    canvas_position = position;
    is_crit = crit;
    _with_source(std::move(score_source));
}

const std::vector<DirectiveField>& AddScoreCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"amount", &AddScoreCommand::amount, READ_AND_DESCRIBE},
        {"canvas_position", &AddScoreCommand::canvas_position},
        {"score_value", &AddScoreCommand::amount, DESCRIBE},
        {"is_crit", &AddScoreCommand::is_crit, READ_AND_DESCRIBE},
        {"bypass_bucket_expression", &AddScoreCommand::bypass_bucket_expression, READ_AND_DESCRIBE},
        {"feedback_style", &AddScoreCommand::feedback_style, READ_AND_DESCRIBE},
        // Shown only when some share was recorded, as the description always did.
        {"score_attribution_entries",
         [](const AddScoreCommand& command) -> ActionValue {
             if (command.score_attribution_entries.empty()) {
                 return {};
             }
             eng::Array entries;
             for (const auto& entry : command.score_attribution_entries) {
                 entries.push_back(entry);
             }
             return eng::Variant(entries);
         },
         DESCRIBE},
    };
    return fields;
}

namespace {

// Whether a landing's action names the ball and the bucket its expression is about. Out of
// line: only a landing comes this far.
[[gnu::noinline]] bool names_ball_and_bucket(const GameplayAction& action) {
    return action.get_payload("ball").actor<BallActor>() != nullptr &&
           action.get_payload("bucket").actor<BucketActor>() != nullptr;
}

// A landing's score is shown as its expression, which needs the ball and the bucket it is about.
// Inline, the cheapest tests first: nearly every score is a hit's, told apart from a landing by
// the length of its action's type without a call.
[[gnu::always_inline]] inline bool scores_a_landing(const AddScoreCommand& command,
                                                    const ActionFrame* frame) {
    if (command.bypass_bucket_expression || frame == nullptr) {
        return false;
    }
    const GameplayAction* action = frame->action.get();
    return action != nullptr && same_text(action->action_type, "bucket_land") &&
           names_ball_and_bucket(*action);
}

}  // namespace

inline void AddScoreCommandHandler::_add(const AddScoreCommand& command, const ActionFrame* frame) {
    if (is_zero_approx(command.amount)) {
        return;
    }
    BoardFeedback* feedback = runtime->feedback();
    BoardScore* score = runtime->round_score();
    // Shown before it is committed: the rules told of a money peg's score resolve at once and
    // show their own texts after this one.
    // Length first: a hit's score has no style, told apart without comparing the text.
    if (same_text(command.feedback_style, "speed_score")) {
        if (BoardRoundServices* rounds = runtime->rounds()) {
            rounds->record_round_score_attribution_entries(command.score_attribution_entries, command.amount);
        }
        if (feedback) {
            feedback->show_speed_score(command.amount, command.canvas_position);
        }
        if (score) {
            score->commit_score(command.amount, nullptr, BoardScore::Earned::SPEED);
        }
    } else {
        const bool landing = scores_a_landing(command, frame);
        if (feedback && landing) {
            feedback->show_landing_score(command.amount, command.canvas_position, command.is_crit, *frame);
        } else if (feedback) {
            feedback->show_score(command.amount, command.canvas_position, command.is_crit);
        }
        if (score) {
            score->commit_score(command.amount, frame,
                                landing ? BoardScore::Earned::LANDING : BoardScore::Earned::HIT);
        }
    }
    if (feedback) {
        feedback->request_hud_update(true);
    }
}

ActionValue AddScoreCommandHandler::_commit(const AddScoreCommandRef& command,
                                            const std::shared_ptr<ActionFrame>& frame,
                                            const eng::Dictionary& options) {
    _carry_out(command, frame, options);
    return {};
}

void AddScoreCommandHandler::carry_out(GameplayCommandRef&& command,
                                       const std::shared_ptr<ActionFrame>& frame,
                                       const eng::Dictionary& options) {
    // The exact kind with a runtime is what the typed path would hand `_carry_out`, which keeps
    // no share of it: the caller's handle holds it for as long as it is read.
    const GameplayCommand* raw = command.get();
    if (raw != nullptr && runtime && &typeid(*raw) == &typeid(AddScoreCommand)) {
        _add(static_cast<const AddScoreCommand&>(*raw), frame.get());
        return;
    }
    TypedCommandHandler::carry_out(std::move(command), frame, options);
}

void AddScoreCommandHandler::carry_out_listed(const GameplayCommandRef& listed,
                                              const std::shared_ptr<ActionFrame>& frame,
                                              const eng::Dictionary& options) {
    // Read on entry, and the command itself lives on in the list whatever the commit runs.
    const GameplayCommand* raw = listed.get();
    if (raw != nullptr && runtime && &typeid(*raw) == &typeid(AddScoreCommand)) {
        _add(static_cast<const AddScoreCommand&>(*raw), frame.get());
        return;
    }
    TypedCommandHandler::carry_out_listed(listed, frame, options);
}

void AddScoreCommandHandler::_carry_out(const AddScoreCommandRef& command,
                                        const std::shared_ptr<ActionFrame>& frame,
                                        [[maybe_unused]] const eng::Dictionary& options) {
    _add(*command, frame.get());
}

}  // namespace game
