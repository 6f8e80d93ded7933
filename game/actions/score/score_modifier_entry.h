#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/dictionary.h"
#include "game/actions/score/score_entry_text.h"
#include "game/core/score_lane_definition.h"
#include "game/core/score_lane_name.h"
#include "game/items/item.h"

namespace game {

struct StatModifier;

/// One contribution to an action's score, on one score lane (ScoreLane): an amount added, a
/// factor or an override value, with the item it counts for and the item it is about. Entries are
/// kept (not only a total) so a score can be broken down, animated, and shared among its sources
/// by leaving one source's entries out. Made by ScoreSettlement::add; the settlement's trace
/// owns it.
class ScoreModifierEntry {
public:
    static constexpr const char* DURATION_INSTANT = "instant";
    static constexpr const char* DURATION_THIS_HIT = "this_hit";
    static constexpr const char* DURATION_THIS_LAND = "this_land";
    static constexpr const char* DURATION_THIS_ROUND = "this_round";

    /// The lane's row (reads as its id); a name outside the table is kept as text.
    ScoreLaneName lane;
    /// The lane table's operation when the entry is put on a lane.
    ScoreEntryText operation;
    double value = 0.0;
    ItemRef source_item;
    /// Decide which source the entry counts for; may be set without a `source_item`.
    /// `set_source_item` points them at the item's own ids, which `source_item` keeps alive:
    /// replace the item through it, or give the ids texts of their own.
    ScoreEntryText source_item_id;
    ScoreEntryText source_catalog_id;
    /// The contributing rule's index in its item; -1 when none is named.
    int64_t source_rule_index = -1;
    ItemRef target_item;
    /// Carried and described; the evaluation does not read it.
    ScoreEntryText duration = ScoreEntryText::lasting(duration_text(DURATION_INSTANT));
    /// A data-driven rule's once key; carried, not read by the evaluation.
    std::string consume_key;
    /// Decides between overrides; stored as a 32-bit integer by the calculation.
    int64_t priority = 0;
    std::string trace_note;
    /// For an entry standing for a stacked stat modifier: the stacks and one stack's value.
    int64_t trace_stack_count = 0;
    double trace_stack_unit_value = 0.0;

    /// The lasting text of one of the durations above, or null for another.
    static const std::string* known_duration(std::string_view duration_id);
    /// `known_duration`'s text; "" for another.
    static const std::string& duration_text(std::string_view duration_id);

    static std::shared_ptr<ScoreModifierEntry> make(std::string lane, std::string operation, double value);

    /// Every field back to its default, then the lane, operation and value set, as `make` would
    /// give; the texts keep their storage. For the settlement that recycles entries nobody else
    /// holds any more.
    void reuse(std::string_view lane_id, std::string_view operation_id, double amount);

    /// Sets the item, its instance id and catalogue id ("" without one) and the rule index. The
    /// ids are read from the item, which never changes either: copying its texts into every
    /// entry cost more than the rest of adding it.
    void set_source_item(ItemRef item, int64_t rule_index = -1);
    /// Sets the item; one without an instance id gets it now, as when its ids were copied.
    void set_target_item(ItemRef item);
    /// The target's instance id and catalogue id, "" without one. Read from the item, which
    /// never changes either: most hits score a different peg, and copying its texts into every
    /// entry cost more than the rest of adding it.
    const std::string& target_item_id() const;
    const std::string& target_catalog_id() const;
    /// Copies the modifier's source ids and rule index (the source item stays); nothing for none.
    void inherit_source_from_modifier(const StatModifier* modifier);
    /// For a modifier of more than one stack: the stack count, and the value of one stack (the
    /// stacks-th root for a positive multiply, the share for a flat add).
    void inherit_trace_stack_from_modifier(const StatModifier* modifier);

    /// The lane's table row, or null for a lane not in the table.
    const ScoreLaneDefinition* lane_definition() const { return lane.definition(); }
    /// Puts the entry on `definition`'s lane (its id, operation and row) without a lookup, with
    /// `duration_id` for its duration.
    void reuse(const ScoreLaneDefinition& definition, double amount, std::string_view duration_id);
    /// `reuse` on `definition`'s lane with the source (rule index -1), target, once key, priority
    /// and note set at once, as the settlement's adders give them; fields an add does not set are
    /// only reset where they differ from a fresh entry's.
    void reuse(const ScoreLaneDefinition& definition, double amount, std::string_view duration_id,
               ItemRef source, ItemRef target, std::string_view once_key, int64_t order_priority,
               std::string_view note);

    /// `reuse` on `definition`'s lane with `duration` (one of `known_duration`'s texts), the
    /// source (rule index -1), target and priority, no once key and no note: what the typed adders
    /// of a settlement give, for the cost of setting the fields. Inline: a hit adds several. The
    /// items are given as handles to copy or to move from.
    template <typename Source, typename Target>
    void take_up(const ScoreLaneDefinition& definition, double amount, const std::string& duration_text,
                 Source&& source, Target&& target, int64_t order_priority) {
        lane.set(definition);
        operation.point_at(definition.operation);
        value = amount;
        duration.point_at(duration_text);
        trace_stack_count = 0;
        trace_stack_unit_value = 0.0;
        if (source) {
            // The ids are the item's own, read in place; one without an instance id gets it now,
            // before the target, in the order the entries name items.
            source_item_id.point_at(source->item_instance_id.empty() ? source->id()
                                                                     : source->item_instance_id);
            source_catalog_id.point_at(source->catalog_id);
        } else {
            source_item_id.clear();
            source_catalog_id.clear();
        }
        hold(source_item, std::forward<Source>(source));
        source_rule_index = -1;
        if (target && target->item_instance_id.empty()) {
            target->id();
        }
        hold(target_item, std::forward<Target>(target));
        consume_key.clear();
        priority = order_priority;
        trace_note.clear();
    }

    /// The breakdown description: "lane", "label", "operation", "value", "value_text", "source",
    /// "source_item_id", "source_catalog_id", "source_rule_index", "target", "target_item_id",
    /// "target_catalog_id", "order", "note", "stack_count", "stack_unit_value", in that order.
    eng::Dictionary describe() const;

private:
    /// `held = given`, skipped when `held` owns the item already: an entry taken up again mostly
    /// names the items it named on the last action, and the handle then stays as it is.
    template <typename Given>
    static void hold(ItemRef& held, Given&& given) {
        if (held.get() != given.get() || held.owner_before(given) || given.owner_before(held)) {
            held = std::forward<Given>(given);
        }
    }
    /// Everything but the lane, its operation and the value back to a fresh entry's.
    void _reset_rest(std::string_view duration_id);
    /// What every `reuse` sets apart from the lane, the source and the target.
    void _reuse_value(double amount, std::string_view duration_id);
};

using ScoreModifierEntryRef = std::shared_ptr<ScoreModifierEntry>;

}  // namespace game
