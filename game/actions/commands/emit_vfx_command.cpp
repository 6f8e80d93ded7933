#include "game/actions/commands/emit_vfx_command.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "game/actions/board/board_feedback.h"
#include "game/actions/command_dispatch/board_command_scheduler.h"
#include "game/actions/command_dispatch/command_runtime.h"
#include "game/core/kept_record_allocator.h"
#include "game/core/same_text.h"

namespace game {

namespace {

// Emptied field by field: assigning a blank record copies every text and the dictionary anew.
struct EmptyCommand {
    void operator()(EmitVfxCommand& command) const { command.empty_for_reuse(); }
};

// Commands a hit lets go are kept, emptied, for the next ones to fill.
using KeptCommands = KeptObjects<EmitVfxCommand, 8, EmptyCommand>;

}  // namespace

std::shared_ptr<EmitVfxCommand> EmitVfxCommand::make_in_place(std::string_view vfx_id,
                                                              eng::Vector2 canvas_position,
                                                              ActionSourceRef source) {
    std::shared_ptr<EmitVfxCommand> command = KeptCommands::make();
    command->vfx_id.assign(vfx_id);
    command->canvas_position = canvas_position;
    command->_with_source(std::move(source));
    return command;
}

std::shared_ptr<EmitVfxCommand> EmitVfxCommand::make(std::string vfx_id, eng::Vector2 canvas_position,
                                                     eng::Dictionary params, ActionSourceRef source) {
    auto command = std::make_shared<EmitVfxCommand>();
    command->vfx_id = std::move(vfx_id);
    command->canvas_position = canvas_position;
    command->params = std::move(params);
    command->_with_source(std::move(source));
    return command;
}

eng::Dictionary EmitVfxCommand::played_params() const {
    if (!has_text && !has_points && !has_multiplier) {
        return params;
    }
    eng::Dictionary played = params;
    played.reserve(params.size() + 6);
    if (has_text) {
        played.emplace("color", text_color);
        if (!text_style.empty()) {
            played.emplace("style", text_style);
        }
        played.emplace("text", text);
    }
    if (has_points) {
        played.emplace("origin", origin_point);
        played.emplace("target", target_point);
    }
    if (has_multiplier) {
        played.emplace("multiplier", multiplier);
    }
    return played;
}

void EmitVfxCommand::empty_for_reuse() {
    source.reset();
    source_item.reset();
    source_catalog_id.clear();
    source_rule_id.clear();
    vfx_id.clear();
    canvas_position = eng::Vector2(0.0f, 0.0f);
    // Most commands carry typed fields only: an empty list costs nothing to leave as it is.
    if (!params.empty()) {
        params.clear();
    }
    await_completion = false;
    generation_gated = false;
    text.clear();
    text_color = eng::Color();
    text_style.clear();
    has_text = false;
    origin_point = eng::Vector2(0.0f, 0.0f);
    target_point = eng::Vector2(0.0f, 0.0f);
    has_points = false;
    multiplier = 0.0;
    has_multiplier = false;
}

const std::vector<DirectiveField>& EmitVfxCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"vfx_id", &EmitVfxCommand::vfx_id, READ_AND_DESCRIBE},
        {"canvas_position", &EmitVfxCommand::canvas_position},
        {"params", &EmitVfxCommand::played_params},
        {"await_completion", &EmitVfxCommand::await_completion},
        {"generation_gated", &EmitVfxCommand::generation_gated, READ_AND_DESCRIBE},
    };
    return fields;
}

ActionValue EmitVfxCommandHandler::_commit(const EmitVfxCommandRef& command,
                                           [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                           const eng::Dictionary& options) {
    // The handle goes back as a shared record, so the committer can wait on the effect.
    return ActionValue(_play(command, options));
}

void EmitVfxCommandHandler::_carry_out(const EmitVfxCommandRef& command,
                                       [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                       const eng::Dictionary& options) {
    _play(command, options);
}

void EmitVfxCommandHandler::carry_out(GameplayCommandRef&& command, const std::shared_ptr<ActionFrame>& frame,
                                      const eng::Dictionary& options) {
    // The exact kind with a runtime is what the typed path would hand `_carry_out`; one that is
    // not gated is never queued, the only use of a share of it, and the caller's handle holds it
    // for as long as it is read.
    const GameplayCommand* raw = command.get();
    if (raw != nullptr && runtime && &typeid(*raw) == &typeid(EmitVfxCommand) &&
        !static_cast<const EmitVfxCommand*>(raw)->generation_gated) {
        _show(static_cast<const EmitVfxCommand&>(*raw));
        return;
    }
    TypedCommandHandler::carry_out(std::move(command), frame, options);
}

void EmitVfxCommandHandler::carry_out_listed(const GameplayCommandRef& listed,
                                             const std::shared_ptr<ActionFrame>& frame,
                                             const eng::Dictionary& options) {
    // As `carry_out`: read on entry, and the command itself lives on in the list whatever the
    // feedback runs. A gated one may be queued, which keeps a share: it is handed one.
    const GameplayCommand* raw = listed.get();
    if (raw != nullptr && runtime && &typeid(*raw) == &typeid(EmitVfxCommand) &&
        !static_cast<const EmitVfxCommand*>(raw)->generation_gated) {
        _show(static_cast<const EmitVfxCommand&>(*raw));
        return;
    }
    TypedCommandHandler::carry_out_listed(listed, frame, options);
}

VfxHandleRef EmitVfxCommandHandler::_play(const EmitVfxCommandRef& command, const eng::Dictionary& options) {
    BoardCommandScheduler* scheduler = runtime->commands();
    if (command->generation_gated && scheduler && scheduler->should_queue_generation_mutation() &&
        !option_flag(options, OPTION_IMMEDIATE)) {
        scheduler->queue_world_mutation(command);
        return nullptr;
    }
    return _show(*command);
}

inline VfxHandleRef EmitVfxCommandHandler::_show(const EmitVfxCommand& command) {
    BoardFeedback* feedback = runtime->feedback();
    if (!feedback) {
        return nullptr;
    }
    // Hits show these texts often: their parameters are read in place, with no key or value made.
    if (same_text(command.vfx_id, "ui.multiplier_text")) {
        if (command.has_multiplier) {
            feedback->show_multiplier_text(command.multiplier, command.canvas_position);
            return nullptr;
        }
        const eng::Variant* multiplier = command.params.lookup("multiplier");
        feedback->show_multiplier_text(multiplier != nullptr ? multiplier->as_float() : 1.0,
                                       command.canvas_position);
        return nullptr;
    }
    if (same_text(command.vfx_id, "ui.feedback_text")) {
        if (command.has_text) {
            feedback->show_feedback_text(command.text, command.canvas_position, command.text_color);
            return nullptr;
        }
        const eng::Variant* color = command.params.lookup("color");
        const eng::Variant* text = command.params.lookup("text");
        feedback->show_feedback_text(
            text != nullptr ? text->as_string() : std::string(), command.canvas_position,
            color != nullptr && color->is_color() ? color->as_color() : BoardFeedback::DEFAULT_TEXT_COLOR);
        return nullptr;
    }
    if (!command.has_points && !command.has_multiplier) {
        return feedback->emit_vfx(command.vfx_id, command.canvas_position, command.params,
                                  command.await_completion);
    }
    if (!feedback->plays_vfx(command.await_completion)) {
        return nullptr;
    }
    return feedback->emit_vfx(command.vfx_id, command.canvas_position, command.played_params(),
                              command.await_completion);
}

}  // namespace game
