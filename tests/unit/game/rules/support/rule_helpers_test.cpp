/*
 * Checks two ways of counting hits in a rule's owner state: count_triggers keeps the remainder and
 * can fire several times at once, while count_to fires once and drops the rest.
 */
#include "game/rules/support/rule_helpers.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "game/actions/rule_context.h"

namespace {

// Falls back to 0 when nothing has been stored yet.
int64_t progress(game::RuleContext& ctx) {
    return ctx.get_owner_state("progress", int64_t{0}).as_int();
}

TEST(RuleHelpers, CountTriggersKeepsTheRestAndCatchesUpAfterALoweredThreshold) {
    struct Case {
        int64_t stored;
        int64_t every;
        int64_t triggers;
        int64_t rest;
    };
    // Each call adds one hit, then divides by the threshold: 6 stored becomes 7, and 7 every 4
    // gives 1 trigger with 3 left. Thresholds below 1 act as 1, so 4 every -2 gives 5.
    for (const Case& c : {Case{0, 3, 0, 1}, Case{1, 3, 0, 2}, Case{2, 3, 1, 0}, Case{7, 2, 4, 0},
                          Case{6, 4, 1, 3}, Case{0, 0, 1, 0}, Case{4, -2, 5, 0}}) {
        game::RuleContext ctx;
        ctx.set_owner_state("progress", c.stored);
        EXPECT_EQ(game::RuleHelpers::count_triggers(ctx, "progress", c.every), c.triggers)
            << c.stored << " every " << c.every;
        EXPECT_EQ(progress(ctx), c.rest) << c.stored << " every " << c.every;
    }
}

TEST(RuleHelpers, CountToStartsAgainFromZeroOnceTheThresholdIsReached) {
    game::RuleContext ctx;
    EXPECT_FALSE(game::RuleHelpers::count_to(ctx, "progress", 3));
    EXPECT_FALSE(game::RuleHelpers::count_to(ctx, "progress", 3));
    EXPECT_EQ(progress(ctx), 2);
    EXPECT_TRUE(game::RuleHelpers::count_to(ctx, "progress", 3));
    EXPECT_EQ(progress(ctx), 0);
    // A count already past a lowered threshold fires on the next hit and starts again.
    ctx.set_owner_state("progress", int64_t{9});
    // 9 becomes 10, past 4, yet it fires once and the surplus is lost.
    EXPECT_TRUE(game::RuleHelpers::count_to(ctx, "progress", 4));
    EXPECT_EQ(progress(ctx), 0);
    EXPECT_TRUE(game::RuleHelpers::count_to(ctx, "progress", 0));
}

}  // namespace
