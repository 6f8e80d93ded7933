#include "game/actions/commands/modify_value_command.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "game/actions/command_dispatch/command_runtime.h"
#include "game/core/kept_record_allocator.h"
#include "game/core/same_text.h"
#include "game/items/ball_item.h"
#include "game/items/item_rule.h"
#include "game/items/run_state.h"
#include "game/items/stat_block.h"
#include "game/items/stat_epoch.h"
#include "game/items/stat_modifier_registry.h"
#include "game/items/stat_operation.h"

namespace game {

namespace {

// Emptied field by field: assigning a blank record copies every text anew.
struct EmptyCommand {
    void operator()(ModifyValueCommand& command) const { command.empty_for_reuse(); }
};

// Commands a hit lets go are kept, emptied, for the next ones to fill.
using KeptCommands = KeptObjects<ModifyValueCommand, 8, EmptyCommand>;

}  // namespace

std::shared_ptr<ModifyValueCommand> ModifyValueCommand::make_stat(
    ItemRef target_item, std::string_view stat_id, std::string_view operation, double value,
    std::string_view key_suffix, std::string_view duration, ActionSourceRef source, bool replace_existing) {
    std::shared_ptr<ModifyValueCommand> command = KeptCommands::make();
    command->target_item = std::move(target_item);
    command->stat_id.assign(stat_id);
    command->operation.assign(operation);
    command->value = value;
    command->key_suffix.assign(key_suffix);
    command->duration.assign(duration);
    command->replace_existing = replace_existing;
    command->source_rule_index = rule_index_of(source);
    command->_with_source(std::move(source));
    return command;
}

std::shared_ptr<ModifyValueCommand> ModifyValueCommand::make_global(
    std::string stat_id, std::string operation, double value, std::string global_key,
    std::string target_scope, std::string duration, ActionSourceRef source, bool replace_existing) {
    auto command = std::make_shared<ModifyValueCommand>();
    command->stat_id = std::move(stat_id);
    command->operation = std::move(operation);
    command->value = value;
    command->global_key = std::move(global_key);
    command->target_scope = std::move(target_scope);
    command->duration = std::move(duration);
    command->replace_existing = replace_existing;
    command->source_rule_index = rule_index_of(source);
    command->_with_source(std::move(source));
    return command;
}

std::shared_ptr<ModifyValueCommand> ModifyValueCommand::remove_global(std::string global_key,
                                                                      ActionSourceRef source) {
    auto command = std::make_shared<ModifyValueCommand>();
    command->global_key = std::move(global_key);
    command->remove_existing = true;
    command->_with_source(std::move(source));
    return command;
}

void ModifyValueCommand::empty_for_reuse() {
    source.reset();
    source_item.reset();
    source_catalog_id.clear();
    source_rule_id.clear();
    target_item.reset();
    stat_id.clear();
    operation.clear();
    value = 0.0;
    key_suffix.clear();
    duration.assign("run");
    target_scope.clear();
    global_key.clear();
    source_rule_index = -1;
    replace_existing = false;
    remove_existing = false;
}

const std::vector<DirectiveField>& ModifyValueCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"target_item", &ModifyValueCommand::target_item},
        {"stat_id", &ModifyValueCommand::stat_id, READ_AND_DESCRIBE},
        {"operation", &ModifyValueCommand::operation, READ_AND_DESCRIBE},
        {"value", &ModifyValueCommand::value, READ_AND_DESCRIBE},
        {"key_suffix", &ModifyValueCommand::key_suffix},
        {"duration", &ModifyValueCommand::duration},
        {"target_scope", &ModifyValueCommand::target_scope},
        {"modifier_key", &ModifyValueCommand::stat_modifier_key, DESCRIBE},
        {"target_catalog_id", DirectiveField::catalog_id_of(&ModifyValueCommand::target_item), DESCRIBE},
        {"global_key", &ModifyValueCommand::global_key, READ_AND_DESCRIBE},
        {"source_rule_index", &ModifyValueCommand::source_rule_index},
        {"replace_existing", &ModifyValueCommand::replace_existing, READ_AND_DESCRIBE},
        {"remove_existing", &ModifyValueCommand::remove_existing, READ_AND_DESCRIBE},
    };
    return fields;
}

std::string ModifyValueCommand::stat_modifier_key() const {
    std::string key;
    stat_modifier_key_into(key);
    return key;
}

void ModifyValueCommand::stat_modifier_key_into(std::string& key) const {
    // Read in place: the id and the index are copied only into the key itself.
    const std::string_view source_key =
        source_item ? std::string_view(source_item->id()) : std::string_view(source_catalog_id);
    if (source_key.empty()) {
        key.assign(key_suffix);
        return;
    }
    std::array<char, 24> digits{};
    std::string_view rule_key = source_rule_id;
    if (source_rule_index >= 0) {
        const std::to_chars_result written =
            std::to_chars(digits.data(), digits.data() + digits.size(), source_rule_index);
        rule_key = std::string_view(digits.data(), static_cast<size_t>(written.ptr - digits.data()));
    }
    // Built in one string, sized once and written in place: a hit that grows a stat commits one
    // of these, and each joined text would be a string of its own.
    const size_t size =
        key_suffix.size() + 1 + source_key.size() + (rule_key.empty() ? 0 : 1 + rule_key.size());
    key.resize(size);
    char* out = key.data();
    out = std::copy_n(key_suffix.data(), key_suffix.size(), out);
    *out++ = '@';
    out = std::copy_n(source_key.data(), source_key.size(), out);
    if (!rule_key.empty()) {
        *out++ = ':';
        std::copy_n(rule_key.data(), rule_key.size(), out);
    }
}

int64_t ModifyValueCommand::rule_index_of(const ActionSourceRef& source) {
    if (!source || !source->item || source->rule_id.empty()) {
        return -1;
    }
    const auto& rules = source->item->rules;
    // Length first and inline (same_text): every stat a hit's rules grow asks this once.
    const std::string_view rule_id = source->rule_id;
    for (size_t i = 0; i < rules.size(); ++i) {
        if (rules[i] && same_text(rules[i]->rule_id_view(), rule_id)) {
            return static_cast<int64_t>(i);
        }
    }
    return -1;
}

ActionValue ModifyValueCommandHandler::_commit(const ModifyValueCommandRef& command,
                                               const std::shared_ptr<ActionFrame>& frame,
                                               const eng::Dictionary& options) {
    _carry_out(command, frame, options);
    return {};
}

inline void ModifyValueCommandHandler::_apply(const ModifyValueCommand& command) {
    RunState* run_state = runtime->run_state();
    const Item* source_item = command.source_item.get();
    if (command.remove_existing) {
        if (!command.target_item) {
            if (run_state && !command.global_key.empty()) {
                run_state->ensure_stat_modifier_registry().remove_global_modifier(command.global_key);
            }
        } else {
            command.target_item->ensure_stat_block().remove_modifier(command.stat_modifier_key());
        }
        return;
    }
    if (!command.target_item) {
        if (!run_state || command.global_key.empty()) {
            return;
        }
        StatModifierRegistry& registry = run_state->ensure_stat_modifier_registry();
        // Stacking adds the value whatever the operation: a run-wide multiply of 1.5 made twice
        // holds 3.0, which the relics that stack it are tuned for.
        if (command.replace_existing) {
            registry.set_global_modifier_value(command.global_key, command.stat_id, command.operation,
                                               command.value, command.duration, source_item,
                                               command.source_rule_index, command.target_scope);
        } else {
            registry.increment_global_modifier(command.global_key, command.stat_id, command.operation,
                                               command.value, command.duration, source_item,
                                               command.source_rule_index, command.target_scope);
        }
        return;
    }
    Item& target = *command.target_item;
    // Length first (same_text): a hit's rules grow stats by flat adds, told without a call.
    const bool flat_add = same_text(command.operation, StatOperation::FLAT_ADD) && !command.replace_existing;
    if (flat_add && _add_through_kept(command, target)) {
        return;
    }
    // Written into storage kept from the last commit: a hit that grows a stat commits one of
    // these. A commit nested inside this one finds none kept and makes its own.
    static thread_local std::string kept_key;
    std::string key = std::move(kept_key);
    command.stat_modifier_key_into(key);
    struct GiveBack {
        std::string& key;
        ~GiveBack() { kept_key = std::move(key); }
    } give_back{key};
    if (flat_add) {
        const StatModifierRef written = target.add_stat_flat(
            command.stat_id, command.value, key, command.duration, source_item, command.source_rule_index);
        _keep_write(command, target, written.get());
    } else if (command.operation == StatOperation::FLAT_ADD) {
        target.set_stat_modifier_value(command.stat_id, command.operation, command.value, key,
                                       command.duration, source_item, command.source_rule_index);
    } else if (command.operation == StatOperation::MULTIPLY) {
        target.multiply_stat(command.stat_id, command.value, key, command.duration, source_item,
                             command.source_rule_index);
    } else if (command.operation == StatOperation::OVERRIDE) {
        target.set_stat_modifier_value(command.stat_id, command.operation, command.value, key,
                                       command.duration, source_item, command.source_rule_index);
    } else {
        eng::Log::warning("ModifyValueCommandHandler", "unsupported operation " + command.operation);
    }
}

void ModifyValueCommandHandler::carry_out(GameplayCommandRef&& command,
                                          const std::shared_ptr<ActionFrame>& frame,
                                          const eng::Dictionary& options) {
    // The exact kind with a runtime is what the typed path would hand `_carry_out`, which keeps
    // no share of it: the caller's handle holds it for as long as it is read, and the target and
    // source it names with it.
    const GameplayCommand* raw = command.get();
    if (raw != nullptr && runtime && &typeid(*raw) == &typeid(ModifyValueCommand)) {
        _apply(static_cast<const ModifyValueCommand&>(*raw));
        return;
    }
    TypedCommandHandler::carry_out(std::move(command), frame, options);
}

void ModifyValueCommandHandler::_carry_out(const ModifyValueCommandRef& command,
                                           [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                           [[maybe_unused]] const eng::Dictionary& options) {
    _apply(*command);
}

namespace {

// A kept write repeats Item::add_stat_flat, and only a kind that grows its stats through it may
// be written so: a ball. A ball kind that writes its own way fails here, not in play.
static_assert(std::is_same_v<decltype(&BallItem::add_stat_flat), decltype(&Item::add_stat_flat)>,
              "a ball's flat add is no longer Item::add_stat_flat: kept writes would pass it by");

bool writes_through_item(const Item& target) {
    return typeid(target) == typeid(BallItem);
}

std::string_view source_key_of(const ModifyValueCommand& command) {
    // What stat_modifier_key_into reads as the key's source.
    return command.source_item ? std::string_view(command.source_item->id())
                               : std::string_view(command.source_catalog_id);
}

}  // namespace

bool ModifyValueCommandHandler::_add_through_kept(const ModifyValueCommand& command, Item& target) {
    if (!writes_through_item(target)) {
        return false;
    }
    const Item* source_item = command.source_item.get();
    const int64_t rule_index = command.source_rule_index;
    // A ball without a block is left to Item::add_stat_flat, which makes one: no kept write names it.
    const StatBlock* const block = target.stat_block.get();
    if (block == nullptr) {
        return false;
    }
    static_assert((KEPT_WRITES & (KEPT_WRITES - 1)) == 0);
    for (size_t looked = 0, at = _last_kept; looked < KEPT_WRITES; ++looked) {
        at = (at + 1) & (KEPT_WRITES - 1);
        if (_kept_sources[at] != source_item) {
            continue;
        }
        KeptWrite& kept = _kept_writes[at];
        // Equal inputs make an equal key (stat_modifier_key_into reads nothing else), and an unmoved
        // stamp says the block still holds this modifier under it: what increment_modifier would
        // find and grow. The source item is compared by its id's text, not its address alone.
        if (kept.modifier == nullptr || kept.block != block || kept.block_stamp != block->modifiers_stamp() ||
            kept.rule_index != rule_index || !same_text(kept.key_suffix, command.key_suffix) ||
            !same_text(kept.source_key, source_key_of(command)) ||
            (rule_index < 0 && kept.rule_id != command.source_rule_id)) {
            continue;
        }
        _last_kept = at;
        // The sync Item::add_stat_flat starts with, unless it would write nothing. The block is the
        // ball's own (no other item syncs into it): it holds what the ball's last sync wrote as
        // long as no base value was set outright since this write's sync (each such write moves
        // the shared epoch; the ball's later syncs write its fields as they stood), and those are
        // the fields now when they are as the last sync wrote them.
        if (kept.synced_epoch != StatEpoch::shared() ||
            !static_cast<const BallItem&>(target).fields_as_synced()) {
            target.ensure_stat_block();
            kept.synced_epoch = StatEpoch::shared();
        }
        kept.modifier->add_stack_value(command.value, 1);
        return true;
    }
    return false;
}

void ModifyValueCommandHandler::_keep_write(const ModifyValueCommand& command, const Item& target,
                                            StatModifier* modifier) {
    // Through Item::add_stat_flat a written modifier is one the target's block holds under the key.
    if (modifier == nullptr || !writes_through_item(target) || !target.stat_block) {
        return;
    }
    _last_kept = _next_kept;
    _next_kept = (_next_kept + 1) & (KEPT_WRITES - 1);
    KeptWrite& kept = _kept_writes[_last_kept];
    _kept_sources[_last_kept] = command.source_item.get();
    kept.rule_index = command.source_rule_index;
    kept.key_suffix.assign(command.key_suffix);
    kept.source_key.assign(source_key_of(command));
    kept.rule_id.assign(command.source_rule_id);
    kept.block = target.stat_block.get();
    kept.block_stamp = kept.block->modifiers_stamp();
    kept.modifier = modifier;
    // The write has just synced the target's fields; storing a modifier sets no base value.
    kept.synced_epoch = StatEpoch::shared();
}

}  // namespace game
