#pragma once

namespace game {

class RuleActionPort;
class RuleTextContext;

/// Either the action context of a running handler (its RuleActionPort) or the text context of a
/// description; the rule helpers take one and use what it offers (a null view offers nothing).
/// Implicit from either pointer so helpers are called with whatever context the caller holds.
/// Not owning.
struct RuleContextView {
    RuleActionPort* action = nullptr;
    RuleTextContext* text = nullptr;

    RuleContextView() = default;
    RuleContextView(RuleActionPort* action_context)
        : action(action_context) {}  // NOLINT(google-explicit-constructor)
    RuleContextView(RuleTextContext* text_context)
        : text(text_context) {}  // NOLINT(google-explicit-constructor)
    RuleContextView(RuleActionPort& action_context)
        : action(&action_context) {}  // NOLINT(google-explicit-constructor)
    RuleContextView(RuleTextContext& text_context)
        : text(&text_context) {}  // NOLINT(google-explicit-constructor)

    bool is_empty() const { return action == nullptr && text == nullptr; }
};

}  // namespace game
