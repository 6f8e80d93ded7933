#include "game/actions/command_dispatch/command_dispatcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/actions/action_runtime.h"
#include "tests/support/actions_fakes.h"
#include "tests/support/resolver_recording_handler.h"

namespace {

using test::ResolverRecordingHandler;

game::GameplayCommandRef named(const std::string& type) {
    return test::ActionsTestCommand::make(type, nullptr);
}

// The dispatcher remembers the handlers of the last few kinds it committed: more kinds than it
// keeps, taken in turn and out of turn, must each still reach their own handler, and a handler
// registered later must take over from the one remembered for its kind.
TEST(CommandDispatcher, EveryKindReachesItsOwnHandlerWhateverTheOrderAndAfterAReplacement) {
    const std::vector<std::string> kinds = {"kind_a", "kind_b", "kind_c", "kind_d", "kind_e", "kind_f"};
    auto record = std::make_shared<ResolverRecordingHandler::Record>();
    auto dispatcher = ResolverRecordingHandler::make_dispatcher(kinds, record);

    const std::vector<std::string> order = {"kind_a", "kind_b", "kind_a", "kind_c", "kind_d", "kind_e",
                                            "kind_f", "kind_a", "kind_f", "kind_b", "kind_e", "kind_a"};
    for (const std::string& kind : order) {
        dispatcher->commit(named(kind), nullptr);
    }
    EXPECT_EQ(record->types, order);

    auto replacement_record = std::make_shared<ResolverRecordingHandler::Record>();
    dispatcher->register_handler(std::make_shared<ResolverRecordingHandler>("kind_a", replacement_record));
    dispatcher->commit(named("kind_a"), nullptr);
    dispatcher->commit(named("kind_b"), nullptr);
    EXPECT_EQ(replacement_record->types, std::vector<std::string>{"kind_a"});
    EXPECT_EQ(record->types.size(), order.size() + 1);
    EXPECT_EQ(record->types.back(), "kind_b");

    // A kind without a handler reaches none, even right after the kinds that have one.
    EXPECT_TRUE(dispatcher->commit(named("kind_unknown"), nullptr).is_none());
    EXPECT_EQ(record->types.size(), order.size() + 1);
    EXPECT_EQ(replacement_record->types.size(), 1u);
}

}  // namespace
