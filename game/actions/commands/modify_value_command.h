#pragma once

#include <array>
#include <cstddef>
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
#include "game/items/item.h"
#include "game/items/rules/action_value.h"

namespace game {

class StatBlock;
struct StatModifier;

/// Changes an item's own stat modifier, or a run-wide one when there is no target item.
/// A single-use record made during one action and committed once; its handler is ModifyValueCommandHandler.
class ModifyValueCommand : public GameplayCommand {
public:
    static constexpr const char* TYPE = "modify_value";
    static constexpr CommandKind KIND = CommandKind::MODIFY_VALUE;

    /// None for a run-wide change.
    ItemRef target_item = nullptr;
    std::string stat_id;
    std::string operation;
    double value = 0.0;
    /// First part of the item modifier key.
    std::string key_suffix;
    std::string duration = "run";
    std::string target_scope;
    std::string global_key;
    int64_t source_rule_index = -1;
    bool replace_existing = false;
    bool remove_existing = false;

    /// The record reuses one let go earlier, with its texts' storage: a hit that grows a stat makes
    /// one.
    static std::shared_ptr<ModifyValueCommand> make_stat(ItemRef target_item, std::string_view stat_id,
                                                         std::string_view operation, double value,
                                                         std::string_view key_suffix,
                                                         std::string_view duration = "run",
                                                         ActionSourceRef source = nullptr,
                                                         bool replace_existing = false);
    static std::shared_ptr<ModifyValueCommand> make_global(std::string stat_id, std::string operation,
                                                           double value, std::string global_key,
                                                           std::string target_scope,
                                                           std::string duration = "run",
                                                           ActionSourceRef source = nullptr,
                                                           bool replace_existing = false);
    static std::shared_ptr<ModifyValueCommand> remove_global(std::string global_key,
                                                             ActionSourceRef source = nullptr);

    std::string type_name() const override { return TYPE; }
    /// The item modifier key: suffix alone without a source; "suffix@source" without a rule key;
    /// else "suffix@source:rule". The source key is the source item's instance id, else the source
    /// catalogue id; the rule key is `source_rule_index` when 0 or more, else the source rule id.
    std::string stat_modifier_key() const;
    /// The same written into `key`, whose storage is kept.
    void stat_modifier_key_into(std::string& key) const;
    /// Back to what a new record holds, its texts' storage kept.
    void empty_for_reuse();
    /// The index of the first rule of the source's item whose id is the source's rule id; -1 when
    /// there is no source, item or rule id, or no rule matches.
    static int64_t rule_index_of(const ActionSourceRef& source);

protected:
    const std::vector<DirectiveField>& _fields() const override;
};

using ModifyValueCommandRef = std::shared_ptr<ModifyValueCommand>;

/// Carries out "modify_value" commands (ModifyValueCommand) on the dispatcher's runtime; one per
/// dispatcher. It keeps nothing but where its last flat adds on balls wrote (see KeptWrite).
class ModifyValueCommandHandler final : public TypedCommandHandler<ModifyValueCommand> {
public:
    /// The rules of a hit grow stats this way: the command is read, never kept, so it is served
    /// where it stands, one call from the dispatcher, and refused as `TypedCommandHandler` would
    /// refuse it.
    void carry_out(GameplayCommandRef&& command, const std::shared_ptr<ActionFrame>& frame,
                   const eng::Dictionary& options) override;

protected:
    /// None, always: the change is carried out by `_carry_out`.
    ActionValue _commit(const ModifyValueCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                        const eng::Dictionary& options) override;
    void _carry_out(const ModifyValueCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                    const eng::Dictionary& options) override;

private:
    /// Makes the change; what either way of carrying it out does. Inline in both.
    [[gnu::always_inline]] inline void _apply(const ModifyValueCommand& command);

    /// A flat add on a ball as it was written: what its modifier key was made of, and the modifier
    /// that key named in the ball's block, kept by pointer with the block's stamp. The rules of a
    /// hit grow the same few modifiers of the same ball on every hit; a write made of the same
    /// inputs into a block whose stamp still reads the same grows the very modifier the key would
    /// find, without the key being made and looked up again.
    struct KeptWrite {
        int64_t rule_index = -1;
        std::string key_suffix;
        /// The source item's id, else the source's catalogue id.
        std::string source_key;
        /// Compared only while `rule_index` is below 0 (the key holds it then).
        std::string rule_id;
        const StatBlock* block = nullptr;
        uint64_t block_stamp = 0;
        /// Held by `block` while its stamp reads `block_stamp`; read only then.
        StatModifier* modifier = nullptr;
        /// StatEpoch::shared() just after the target's fields were last synced through this write.
        uint64_t synced_epoch = 0;
    };
    /// A power of two: the scan wraps by a mask.
    static constexpr size_t KEPT_WRITES = 16;
    /// The flat add of `command` on `target` through a kept write; false (nothing written) when
    /// none stands for it.
    bool _add_through_kept(const ModifyValueCommand& command, Item& target);
    /// Keeps where the flat add of `command` on `target` has just written `modifier`.
    void _keep_write(const ModifyValueCommand& command, const Item& target, StatModifier* modifier);

    std::array<KeptWrite, KEPT_WRITES> _kept_writes;
    /// Each kept write's source item, side by side: the scan reads these alone until one matches.
    std::array<const Item*, KEPT_WRITES> _kept_sources{};
    /// Where the last write was found or kept: a hit's rules write in the same order every hit,
    /// so the next write is most often the one after it.
    size_t _last_kept = 0;
    size_t _next_kept = 0;
};

}  // namespace game
