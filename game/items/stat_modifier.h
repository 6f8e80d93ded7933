#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/items/stat_duration.h"
#include "game/items/stat_operation.h"

namespace game {

class Item;

/// One keyed change of one stat: stored in an item's StatBlock (applies to that item) or in the
/// run's StatModifierRegistry (applies to every item its target scope matches). Shared by
/// `std::shared_ptr`: the store owns it, rules that made it may keep a reference and update it.
struct StatModifier {
    StatModifier() = default;
    StatModifier(const StatModifier& other);
    StatModifier& operator=(const StatModifier& other);
    ~StatModifier() = default;

    /// Identity within its block or registry; a modifier with an empty key is never stored.
    std::string key;
    /// Like the key, fixed while the modifier is stored: its store files it by this stat
    /// (StatModifierIndex). Every other field may be changed in place and shows in the next read.
    std::string stat_id;

    // What a stat read folds in is read in place but written only through the setters below, so
    // that a value kept by a reader (Item's stat reads) learns of every change (StatEpoch).
    /// A StatOperation text.
    const std::string& operation = _operation;
    /// The amount, factor, override value or cap.
    const double& value = _value;
    /// Which items a registry modifier applies to; see `matches_target`.
    const std::string& target_scope = _target_scope;
    /// The item for the scope "item_id".
    const std::string& target_item_id = _target_item_id;
    /// Tag numbers as text ("0") or tag names in lower case ("money") for the scope "tag".
    const std::vector<std::string>& tags = _tags;
    /// Rank among override modifiers: the higher wins, the later among equals.
    const int64_t& priority = _priority;

    int64_t stacks = 0;
    /// A StatDuration text.
    std::string duration = StatDuration::RUN;
    std::string source_item_id;
    std::string source_catalog_id;
    int64_t source_rule_index = -1;
    /// Most stacks it may reach; negative means no limit.
    int64_t max_stacks = -1;

    /// What `operation` names; written with it.
    StatOperationCode operation_code() const { return _operation_code; }
    /// The operation a text names; NONE for any other text.
    static StatOperationCode operation_code_of(std::string_view operation_text);

    void set_operation(std::string operation_text);
    void set_value(double amount);
    void set_target_scope(std::string scope);
    void set_target_item_id(std::string item_id);
    void set_tags(std::vector<std::string> tag_texts);
    void set_priority(int64_t rank);

    /// A new modifier with zero stacks. The source item's id and catalogue id are copied (reading
    /// the id gives the source one if it had none); empty without a source.
    static std::shared_ptr<StatModifier> make(const std::string& key, const std::string& stat_id,
                                              const std::string& operation, double value,
                                              const std::string& duration = StatDuration::RUN,
                                              const Item* source_item = nullptr, int64_t rule_index = -1,
                                              const std::string& scope = "self");

    /// Adds `amount` to the value once (not once per stack) and `stack_count` to the stacks, within
    /// `max_stacks`. Nothing happens for a count of 0 or less or when no stack is free.
    void add_stack_value(double amount, int64_t stack_count = 1);
    /// Multiplies the value by `factor` once per stack counted (a zero value counts as 1 first),
    /// within `max_stacks`.
    void multiply_stack_value(double factor, int64_t stack_count = 1);

    /// Whether a registry modifier applies to `item` by its target scope; never for no item.
    bool matches_target(const Item* item) const;
    /// True for the scopes that look at an item's id or tags rather than its kind.
    bool target_reads_item_identity() const;

    /// An independent copy under the same key.
    std::shared_ptr<StatModifier> duplicate() const { return std::make_shared<StatModifier>(*this); }

private:
    /// The stack count cut to what `max_stacks` still allows.
    int64_t _free_stacks(int64_t stack_count) const;
    /// Tells kept reads of this modifier's stat that it changed.
    void _touch() const;

    std::string _operation = StatOperation::FLAT_ADD;
    /// Kept with `_operation` by each of its writes (the copies, `make`, `set_operation`): every
    /// stat read folds each of its modifiers by it, where the text would be compared.
    StatOperationCode _operation_code = StatOperationCode::FLAT_ADD;
    double _value = 0.0;
    std::string _target_scope = "self";
    std::string _target_item_id;
    std::vector<std::string> _tags;
    int64_t _priority = 0;
};

using StatModifierRef = std::shared_ptr<StatModifier>;

}  // namespace game
