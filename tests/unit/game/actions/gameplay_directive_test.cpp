/*
 * Pins how commands and effects present themselves: as JSON text through describe(), and as single
 * values through get_field. Directives are made by their factories from the fixture's peg, relic
 * and source, and the two routes are then checked apart, because they do not cover the same names.
 * A field may be readable yet never described, or described yet not readable. Directives made
 * without a source still show both source keys, as empty strings.
 */
#include "game/actions/gameplay_directive.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/json.h"
#include "game/actions/action_source.h"
#include "game/actions/commands/add_score_command.h"
#include "game/actions/commands/destroy_peg_command.h"
#include "game/actions/commands/spawn_ball_command.h"
#include "game/actions/effects/keyword_delta_effect.h"
#include "game/items/ball_item.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"
#include "tests/support/resolver_fake_board.h"

namespace {

/// A command that lists no fields of its own.
class BareCommand : public game::GameplayCommand {
public:
    std::string type_name() const override { return "bare"; }
};

// Comparing text rather than dictionaries also fixes the order of the keys and the form of the
// numbers, such as 40.0 for a real and 2 for an integer.
std::string json_of(const game::GameplayDirective& directive) {
    return eng::Json::stringify(eng::Variant(directive.describe()));
}

struct DirectiveFixture {
    test::ResolverFakePeg peg;
    std::shared_ptr<game::RelicItem> relic = std::make_shared<game::RelicItem>();
    game::ActionSourceRef source;

    DirectiveFixture() {
        peg.item = std::make_shared<game::PegItem>();
        peg.item->catalog_id = "peg.gem";
        relic->catalog_id = "relic.echo";
        // Made last, when the relic already has the catalogue id that the expected texts show for
        // this source.
        source = game::ActionSource::from_item(relic, "equipped_relic", "echo_rule");
    }
};

// The debug dump and the test logs compare these texts: the keys, their order and the values stay
// as they were written by hand before the field lists.
TEST(GameplayDirective, DescriptionsShowTheDescribedFieldsInListOrder) {
    DirectiveFixture f;
    // The command is given the address of the fixture's peg, so the fixture must outlive it.
    auto destroy = game::DestroyPegCommand::make(&f.peg, game::DestroyKind::ROUND, f.source);
    // Set so that the text below proves it is left out of the description.
    destroy->source_kind = game::PegDestroyEvent::Source::BALL;
    EXPECT_EQ(json_of(*destroy),
              R"({"type":"destroy_peg","source_catalog_id":"relic.echo","source_rule_id":"echo_rule",)"
              R"("kind":"round","peg_catalog_id":"peg.gem"})");

    auto score = game::AddScoreCommand::make(eng::Variant(40.0), {1.0f, 2.0f}, true);
    EXPECT_EQ(json_of(*score),
              R"({"type":"add_score","source_catalog_id":"","source_rule_id":"","amount":40.0,)"
              R"("score_value":40.0,"is_crit":true,"bypass_bucket_expression":false,"feedback_style":""})")
        << "an empty attribution list is left out";
    score->score_attribution_entries = {eng::Dictionary{{"delta", 40.0}}};
    EXPECT_EQ(eng::Json::stringify(score->describe().get("score_attribution_entries")),
              R"([{"delta":40.0}])");

    auto effect = game::KeywordDeltaEffect::make(f.peg.item, "imperishable", 2, f.source);
    EXPECT_EQ(json_of(*effect),
              R"({"type":"keyword_delta","source_catalog_id":"relic.echo","source_rule_id":"echo_rule",)"
              R"("target_catalog_id":"peg.gem","keyword_id":"imperishable","amount":2})");

    EXPECT_EQ(json_of(BareCommand()), R"({"type":"bare","source_catalog_id":"","source_rule_id":""})");
}

TEST(GameplayDirective, FieldsAreReadByNameAsThePayloadsHoldThem) {
    DirectiveFixture f;
    auto destroy = game::DestroyPegCommand::make(&f.peg, game::DestroyKind::PERM, f.source);
    destroy->source_kind = game::PegDestroyEvent::Source::BALL;
    auto ball = std::make_shared<game::BallItem>();
    auto spawn = game::SpawnBallCommand::make(ball);
    auto effect = game::KeywordDeltaEffect::make(f.peg.item, "imperishable", 2);

    EXPECT_EQ(destroy->get_field("peg").actor<game::PegActor>(), &f.peg) << "an actor link gives its actor";
    // The two enums read differently: kind gives its text, source_kind the number of its
    // enumerator.
    EXPECT_EQ(destroy->get_field("kind").as_string(), "perm");
    EXPECT_EQ(destroy->get_field("source_kind").as_int(), 3) << "read, though never described";
    EXPECT_FALSE(destroy->describe().has("source_kind"));
    EXPECT_EQ(spawn->get_field("ball_item").item(), ball) << "a shared pointer gives its item";
    // No velocity was passed to make, and the field reports that as an unset vector.
    EXPECT_TRUE(spawn->get_field("initial_velocity").value().as_vector2().is_unset());

    struct Case {
        const char* label;
        const game::GameplayDirective* directive;
        const char* name;
    };
    BareCommand bare;
    // Apart from the first, these names do exist somewhere, in a description or in another
    // directive's list. For example, amount appears in the effect's JSON as 2, yet get_field gives
    // none for it.
    for (const Case& c : {Case{"unknown field", destroy.get(), "no_such_field"},
                          Case{"described only", destroy.get(), "peg_catalog_id"},
                          Case{"base keys are not fields", destroy.get(), "source_catalog_id"},
                          Case{"the type is not a field", spawn.get(), "type"},
                          Case{"effects describe but are not read", effect.get(), "amount"},
                          Case{"no list", &bare, "kind"}}) {
        EXPECT_TRUE(c.directive->get_field(c.name).is_none()) << c.label;
    }
}

}  // namespace
