/*
 * Checks what a rule kind gets from deriving through the RuleKind template: its class name,
 * default id, typed copy and description text. Three small kinds cover a kind with a template of
 * its own, one layered on another kind, and one with no text. The tests declare only constants and
 * text hooks, then call the public methods that use them. Templates have to be registered before a
 * description is rendered.
 */
#include "game/items/rule_kind.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/items/rules/rule_markup.h"
#include "tests/support/rules_fixtures.h"

namespace {

/// A kind with its own description template.
class TextKind : public game::RuleKind<TextKind> {
public:
    static constexpr const char* RULE_CLASS = "TextKind";
    static constexpr const char* DEFAULT_RULE_ID = "text_kind";
    double gain = 2.5;

protected:
    std::string _text_key(game::RuleTextContext*) const override { return "rule.text_kind"; }
    // The arguments fill the template's %s marks in order, and the second one reveals whether the
    // plain or the rich rendering asked for them.
    eng::Array _text_args(game::RuleTextContext*, bool rich) const override {
        return eng::Array{eng::Variant(format_number(gain)), eng::Variant(rich ? "rich" : "plain")};
    }
};

/// A kind extending TextKind: its own class, its parent's id and text.
class ExtendedTextKind : public game::RuleKind<ExtendedTextKind, TextKind> {
public:
    static constexpr const char* RULE_CLASS = "ExtendedTextKind";
};

/// A kind with no text of its own.
class SilentKind : public game::RuleKind<SilentKind> {
public:
    static constexpr const char* RULE_CLASS = "SilentKind";
    static constexpr const char* DEFAULT_RULE_ID = "silent_kind";
};

TEST(RuleKind, IdentityAndCloneComeFromTheDeclaration) {
    ExtendedTextKind rule;
    // Moved off the default of 2.5, so a copy that was merely built anew would fail the check
    // below.
    rule.gain = 4.0;
    EXPECT_STREQ(rule.rule_class(), "ExtendedTextKind");
    EXPECT_EQ(rule.default_rule_id(), "text_kind");
    EXPECT_EQ(rule.get_rule_id(), "text_kind");

    game::ItemRuleRef copy = rule.clone();
    auto typed = std::dynamic_pointer_cast<ExtendedTextKind>(copy);
    ASSERT_NE(typed, nullptr) << "the copy is of the derived kind";
    EXPECT_DOUBLE_EQ(typed->gain, 4.0);
    EXPECT_STREQ(SilentKind().rule_class(), "SilentKind");
}

TEST(RuleKind, DescriptionsFillTheTemplateUnlessANoteIsSetAndSilentKindsKeepTheBaseText) {
    test::RulesScopedTexts texts;
    // The score tags vanish in the plain text and become colour and bold in the rich text.
    texts.add("rule.text_kind", "Gain <score>%s</score> (%s)");
    auto rule = std::make_shared<TextKind>();
    EXPECT_EQ(rule->render_description(nullptr), "Gain 2.5 (plain)");
    EXPECT_EQ(rule->render_rich_description(nullptr), "Gain [color=#1559A8][b]2.5[/b][/color] (rich)");
    rule->note = "A fixed note.";
    EXPECT_EQ(rule->render_description(nullptr), "A fixed note.");
    EXPECT_EQ(rule->render_rich_description(nullptr), "A fixed note.") << "the note is shown unchanged";

    // Without a template the kind renders as ItemRule does: here the `text_key` tunable.
    auto silent = std::make_shared<SilentKind>();
    // With text_key still unset there is nothing to look up, and the result is empty text.
    EXPECT_EQ(silent->render_description(nullptr), "");
    silent->text_key = "rule.silent";
    texts.add("rule.silent", "Quiet <score>now</score>");
    EXPECT_EQ(silent->render_description(nullptr), "Quiet now");
    // Compared with the formatter's own output for the finished plain text, so this check holds
    // whatever styling the formatter applies.
    EXPECT_EQ(silent->render_rich_description(nullptr),
              game::RuleMarkup::format_rule_rich(silent->render_description(nullptr)));
}

}  // namespace
