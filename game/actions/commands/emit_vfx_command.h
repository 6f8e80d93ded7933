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
#include "game/core/vfx_handle.h"
#include "game/items/item.h"
#include "game/items/rules/action_value.h"

namespace game {

/// Asks the presentation for an effect, a multiplier text ("ui.multiplier_text") or a feedback text
/// ("ui.feedback_text"). A single-use record made during one action and committed once; its handler is
/// EmitVfxCommandHandler.
class EmitVfxCommand : public GameplayCommand {
public:
    static constexpr const char* TYPE = "emit_vfx";
    static constexpr CommandKind KIND = CommandKind::EMIT_VFX;

    std::string vfx_id;
    eng::Vector2 canvas_position = eng::Vector2(0.0f, 0.0f);
    eng::Dictionary params;
    /// Ask for a completion handle.
    bool await_completion = false;
    /// May wait while ball generation is under pressure.
    bool generation_gated = false;
    /// The two ends of an effect drawn from one point to another, kept typed: they join `params`
    /// (as "origin", then "target", after its own entries) only where the parameters are read, so
    /// a hit on a board that plays no effects builds no dictionary for them.
    eng::Vector2 origin_point = eng::Vector2(0.0f, 0.0f);
    eng::Vector2 target_point = eng::Vector2(0.0f, 0.0f);
    bool has_points = false;

    void draw_between(eng::Vector2 origin, eng::Vector2 target) {
        origin_point = origin;
        target_point = target;
        has_points = true;
    }
    /// The multiplier a "ui.multiplier_text" shows, kept typed the same way: it joins `params` as
    /// "multiplier", after the ends, only where the parameters are read.
    double multiplier = 0.0;
    bool has_multiplier = false;

    void show_multiplier_of(double value) {
        multiplier = value;
        has_multiplier = true;
    }
    /// The text a "ui.feedback_text" shows, with its colour and style, kept typed the same way:
    /// they join `params` as "color", "style" (when one is given) and "text", after its own entries
    /// and before the ends, only where the parameters are read.
    std::string text;
    eng::Color text_color;
    std::string text_style;
    bool has_text = false;

    void show_text_of(std::string shown, eng::Color color, std::string_view style = {}) {
        text = std::move(shown);
        text_color = color;
        text_style.assign(style);
        has_text = true;
    }
    /// `params` as the effect is handed it: with the text, the ends and the multiplier, when they
    /// are set.
    eng::Dictionary played_params() const;
    /// Back to what a new record holds, its texts' and parameters' storage kept.
    void empty_for_reuse();

    static std::shared_ptr<EmitVfxCommand> make(std::string vfx_id,
                                                eng::Vector2 canvas_position = eng::Vector2(0.0f, 0.0f),
                                                eng::Dictionary params = {},
                                                ActionSourceRef source = nullptr);
    /// The same with no parameters yet, for the caller to fill in place (`params`). The record
    /// reuses one let go earlier, with its texts' and parameters' storage: a hit makes a few.
    static std::shared_ptr<EmitVfxCommand> make_in_place(std::string_view vfx_id,
                                                         eng::Vector2 canvas_position,
                                                         ActionSourceRef source = nullptr);

    std::string type_name() const override { return TYPE; }

protected:
    const std::vector<DirectiveField>& _fields() const override;
};

using EmitVfxCommandRef = std::shared_ptr<EmitVfxCommand>;

/// Carries out "emit_vfx" commands (EmitVfxCommand) on the dispatcher's runtime; stateless, one per
/// dispatcher. A played effect gives its completion handle (a VfxHandle record, read back with
/// `object<VfxHandle>()`) when completion was asked for; queued commands and texts give none.
class EmitVfxCommandHandler final : public TypedCommandHandler<EmitVfxCommand> {
public:
    /// A hit's texts come this way: a command that cannot be queued for later is only read, so
    /// it is served where it stands, one call from the dispatcher; any other goes the typed way.
    void carry_out(GameplayCommandRef&& command, const std::shared_ptr<ActionFrame>& frame,
                   const eng::Dictionary& options) override;
    /// The same for the command of an action's list, which holds it while it is read here: a
    /// command that cannot be queued takes no share of it.
    void carry_out_listed(const GameplayCommandRef& listed, const std::shared_ptr<ActionFrame>& frame,
                          const eng::Dictionary& options) override;

protected:
    ActionValue _commit(const EmitVfxCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
    void _carry_out(const EmitVfxCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                    const eng::Dictionary& options) override;

private:
    /// Plays or queues the command: the completion handle of a played effect, else null (which
    /// `_commit` gives as none).
    VfxHandleRef _play(const EmitVfxCommandRef& command, const eng::Dictionary& options);
    /// `_play` past the queueing: shows or plays the command on the board's feedback.
    [[gnu::always_inline]] inline VfxHandleRef _show(const EmitVfxCommand& command);
};

}  // namespace game
