#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/array.h"
#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "game/actions/action_source.h"
#include "game/actions/command_dispatch/command_handler.h"
#include "game/actions/command_dispatch/command_kind.h"
#include "game/actions/command_dispatch/gameplay_command.h"
#include "game/actions/command_dispatch/typed_command_handler.h"
#include "game/core/score_value.h"
#include "game/items/item.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Adds a settled score to the run and shows it; made by the resolver only.
/// A single-use record made during one action and committed once; its handler is AddScoreCommandHandler.
class AddScoreCommand : public GameplayCommand {
public:
    static constexpr const char* TYPE = "add_score";
    static constexpr CommandKind KIND = CommandKind::ADD_SCORE;

    /// Converted by ScoreValue::from_variant.
    double amount = 0.0;
    eng::Vector2 canvas_position = eng::Vector2(0.0f, 0.0f);
    bool is_crit = false;
    /// Never shows the bucket score expression.
    bool bypass_bucket_expression = false;
    /// "speed_score" for the speed score of a landing, else "".
    std::string feedback_style;
    /// Per-source shares of the amount (speed score only).
    std::vector<eng::Dictionary> score_attribution_entries;

    static std::shared_ptr<AddScoreCommand> make(const eng::Variant& amount, eng::Vector2 canvas_position,
                                                 bool is_crit = false, ActionSourceRef source = nullptr);

    /// Every field back to what a new command has, the texts and lists keeping their storage:
    /// for the resolver, which reuses one command for the score of every hit. A field added to
    /// the command (or its bases) is reset here too.
    void reset_to_new();

    /// `reset_to_new`, then `set_score` of the figure with no source, in one pass: what the
    /// resolver does to the command it keeps for every hit's score. Inline for it.
    void rearm_score(double score, eng::Vector2 position, bool crit) {
        // A handle is let go only when there is one: the resolver's command never has a source.
        if (source) {
            source.reset();
        }
        if (source_item) {
            source_item.reset();
        }
        source_catalog_id.clear();
        source_rule_id.clear();
        amount = ScoreValue::finite(score);
        canvas_position = position;
        is_crit = crit;
        bypass_bucket_expression = false;
        feedback_style.clear();
        if (!score_attribution_entries.empty()) {
            score_attribution_entries.clear();
        }
    }

    /// What `make` sets on a new command.
    void set_score(const eng::Variant& amount, eng::Vector2 canvas_position, bool is_crit = false,
                   ActionSourceRef source = nullptr);
    /// `set_score` for a settled figure: the resolver hands every hit's score over as a number,
    /// which reads the same as that number in a Variant without making one.
    void set_score(double amount, eng::Vector2 canvas_position, bool is_crit = false,
                   ActionSourceRef source = nullptr);

    std::string type_name() const override { return TYPE; }

protected:
    const std::vector<DirectiveField>& _fields() const override;
};

using AddScoreCommandRef = std::shared_ptr<AddScoreCommand>;

/// Carries out "add_score" commands (AddScoreCommand) on the dispatcher's runtime; stateless, one per
/// dispatcher.
class AddScoreCommandHandler final : public TypedCommandHandler<AddScoreCommand> {
public:
    /// The score of every hit comes this way: read, never kept, so served where it stands, one
    /// call from the dispatcher, and refused as `TypedCommandHandler` would refuse it.
    void carry_out(GameplayCommandRef&& command, const std::shared_ptr<ActionFrame>& frame,
                   const eng::Dictionary& options) override;
    /// The same for the command of an action's list, which holds it while it is read here: no
    /// share of it is taken.
    void carry_out_listed(const GameplayCommandRef& listed, const std::shared_ptr<ActionFrame>& frame,
                          const eng::Dictionary& options) override;

protected:
    /// None, always: the score is carried out by `_carry_out`.
    ActionValue _commit(const AddScoreCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
    void _carry_out(const AddScoreCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                    const eng::Dictionary& options) override;

private:
    /// Shows and commits the score; what either way of carrying it out does. Inline in both.
    [[gnu::always_inline]] inline void _add(const AddScoreCommand& command, const ActionFrame* frame);
};

}  // namespace game
