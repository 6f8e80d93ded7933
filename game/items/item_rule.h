#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "game/items/item.h"

namespace game {

class GameplayController;
class PegItem;
class StatModifierRegistry;

/// Base of every rule an item carries; the rule framework (bindings, registration, text) builds
/// on it. Each owned item holds its own copies of its rules (`clone`), so a rule keeps no
/// per-owner state: per-item state lives in the owner's rule state slot (Item::ensure_state_slot).
///
/// Optional hooks: items and the board ask their rules for a few values. A rule kind that answers
/// one overrides both the `offers_*` query (true) and the hook; callers skip rules whose query is
/// false, so the base answers nothing. The hooks are never looked up by name at run time.
class ItemRule {
public:
    ItemRule() = default;
    virtual ~ItemRule() = default;

    /// Explicit id; empty means the rule kind's default id.
    std::string rule_id;
    /// A fixed description shown unchanged before anything else.
    std::string note;
    /// Translation key of the description when the rule kind does not render its own.
    std::string text_key;
    /// Set on rules another rule generates at run time.
    bool item_text_hidden = false;
    std::string item_text_source_name_key;

    /// A copy of this rule with its authored fields (nested content shared). Called for every
    /// rule of an item when the item is cloned.
    virtual std::shared_ptr<ItemRule> clone() const = 0;

    /// `rule_id` when set, else the kind's default id.
    virtual std::string get_rule_id() const { return rule_id.empty() ? default_rule_id() : rule_id; }
    /// The kind's own snake_case name ("pending_regeneration_refire"); "item_rule" for none.
    virtual std::string default_rule_id() const { return "item_rule"; }

    // Pre-drop feedback, asked by a ball before a player launch.
    virtual bool offers_pre_drop_feedback() const { return false; }
    /// An answer counts only when its "has_feedback" is true; it then carries "multiplier" and
    /// "canvas_position".
    virtual eng::Dictionary prepare_pre_drop_feedback(Item& owner, int64_t rule_index, GameplayController* board,
                                                      eng::Vector2 canvas_position) {
        return {};
    }

    // A peg's runtime texture.
    virtual bool offers_runtime_peg_texture() const { return false; }
    /// `state` is this rule's state slot on the peg item. Null means no answer.
    virtual eng::TextureRef get_runtime_peg_texture(PegItem& peg_item, eng::Dictionary& state) { return nullptr; }

    // A bucket's score and cash, summed over its rules.
    virtual bool offers_bucket_score_value() const { return false; }
    virtual double get_bucket_score_value() const { return 0.0; }
    virtual bool offers_bucket_score_value_with_registry() const { return false; }
    /// `registry` may be null.
    virtual double get_bucket_score_value_with_registry(const StatModifierRegistry* registry) const { return 0.0; }
    virtual bool offers_bucket_cash_value() const { return false; }
    virtual double get_bucket_cash_value() const { return 0.0; }

    // Relic rules that make an item count as having a tag.
    virtual bool offers_effective_tag_grant() const { return false; }
    virtual bool grants_effective_tag(Item::Tag tag, const Item* item, GameplayController* board) const {
        return false;
    }

    // The aim guide's preview of the ball about to be launched; 0 or less means none.
    virtual bool offers_launch_speed() const { return false; }
    virtual double get_launch_speed() const { return 0.0; }
    virtual bool offers_gravity_scale() const { return false; }
    virtual double get_gravity_scale() const { return 0.0; }

protected:
    ItemRule(const ItemRule&) = default;
    ItemRule& operator=(const ItemRule&) = default;
};

using ItemRuleRef = std::shared_ptr<ItemRule>;

}  // namespace game
