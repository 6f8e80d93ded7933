#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/array.h"
#include "game/items/item_rule.h"

namespace game {

class RuleTextContext;

/// The two text hooks, declared on the first kind of a chain only: a kind extending another kind
/// inherits its parent's hooks (so starts from its parent's key and arguments) and overrides them.
/// Without that, the empty defaults would silently blank the parent's description.
template <class Base>
class RuleKindText : public Base {
public:
    static constexpr bool HAS_RULE_TEXT = true;

protected:
    /// The translation key of the kind's description; empty keeps Base's text. `context` may be
    /// null.
    virtual std::string _text_key(RuleTextContext* context) const { return ""; }
    /// The arguments filled into `_text_key`'s template; `rich` for the rich form.
    virtual eng::Array _text_args(RuleTextContext* context, bool rich) const { return {}; }
};

template <class Base>
using RuleKindBase = std::conditional_t < requires {
    Base::HAS_RULE_TEXT;
}
, Base, RuleKindText < Base >> ;

/// The frame every rule kind shares, so a kind declares only what is its own. `Derived` names
/// itself and `Base` (ItemRule, or a kind it extends) and declares
///
///     static constexpr const char* RULE_CLASS = "BucketCashValue";        // the class content names
///     static constexpr const char* DEFAULT_RULE_ID = "bucket_cash_value"; // its id when content sets none
///
/// which gives `clone` (a copy of the derived kind), `rule_class` and `default_rule_id`. A kind
/// extending another may leave DEFAULT_RULE_ID out and keep its parent's.
///
/// A kind that renders its own description overrides `_text_key` (and `_text_args` when its
/// template takes arguments): both forms are then the note when content sets one, else the
/// template filled plain or rich. A kind whose `_text_key` stays empty keeps Base's text (the
/// note, its definitions, or the `text_key` tunable).
template <class Derived, class Base = ItemRule>
class RuleKind : public RuleKindBase<Base> {
public:
    std::shared_ptr<ItemRule> clone() const override {
        return std::make_shared<Derived>(static_cast<const Derived&>(*this));
    }
    std::string default_rule_id() const override { return Derived::DEFAULT_RULE_ID; }
    std::string_view default_rule_id_view() const override { return Derived::DEFAULT_RULE_ID; }
    const char* rule_class() const override { return Derived::RULE_CLASS; }

    std::string render_description(RuleTextContext* context) override {
        const std::string key = this->_text_key(context);
        if (key.empty()) {
            return Base::render_description(context);
        }
        return this->note.empty() ? ItemRule::_format_detail(key, this->_text_args(context, false))
                                  : this->note;
    }
    std::string render_rich_description(RuleTextContext* context) override {
        const std::string key = this->_text_key(context);
        if (key.empty()) {
            return Base::render_rich_description(context);
        }
        return this->note.empty() ? ItemRule::_format_rich_detail(key, this->_text_args(context, true))
                                  : this->note;
    }
};

}  // namespace game
