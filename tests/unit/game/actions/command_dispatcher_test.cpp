#include "game/actions/command_dispatch/command_dispatcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/actions/action_runtime.h"
#include "game/actions/command_dispatch/command_dispatch_observer.h"
#include "game/actions/commands/add_cash_command.h"
#include "game/actions/commands/emit_vfx_command.h"
#include "tests/support/actions_fakes.h"
#include "tests/support/resolver_fake_board.h"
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

/// Counts the commands of its one class that reach it, under `name`.
template <class Command>
class CountingHandler : public game::TypedCommandHandler<Command> {
public:
    CountingHandler(std::vector<std::string>* log, std::string name) : _log(log), _name(std::move(name)) {}

protected:
    game::ActionValue _commit(const std::shared_ptr<Command>& /*command*/,
                              const std::shared_ptr<game::ActionFrame>& /*frame*/,
                              const eng::Dictionary& /*options*/) override {
        _log->push_back(_name);
        return {};
    }

private:
    std::vector<std::string>* _log;
    std::string _name;
};

/// A game command's class under a type name of its own: it is no command of its base's kind.
class RenamedCashCommand : public game::AddCashCommand {
public:
    std::string type_name() const override { return "renamed_cash"; }
};

// A game command is handed on by its class once its handler was found by name: each class still
// reaches its own handler, a class derived from a game command reaches the one of its own name,
// and a handler registered later takes over from the one remembered for the class.
TEST(CommandDispatcher, GameCommandsReachTheHandlerOfTheirOwnClassAndName) {
    test::ResolverFakeBoard runtime;
    game::CommandDispatcher dispatcher;
    dispatcher.setup(&runtime);
    std::vector<std::string> log;
    dispatcher.register_handler(std::make_shared<CountingHandler<game::AddCashCommand>>(&log, "cash"));
    dispatcher.register_handler(std::make_shared<CountingHandler<game::EmitVfxCommand>>(&log, "vfx"));
    auto renamed = std::make_shared<test::ResolverRecordingHandler::Record>();
    dispatcher.register_handler(std::make_shared<test::ResolverRecordingHandler>("renamed_cash", renamed));

    const auto cash = game::AddCashCommand::make(1.0);
    const auto vfx = game::EmitVfxCommand::make("peg.hit", {});
    for (int round = 0; round < 2; ++round) {
        dispatcher.commit(cash, nullptr);
        dispatcher.commit(std::make_shared<RenamedCashCommand>(), nullptr);
        dispatcher.commit(vfx, nullptr);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"cash", "vfx", "cash", "vfx"}));
    EXPECT_EQ(renamed->types, (std::vector<std::string>{"renamed_cash", "renamed_cash"}));

    dispatcher.register_handler(std::make_shared<CountingHandler<game::AddCashCommand>>(&log, "new cash"));
    dispatcher.commit(cash, nullptr);
    dispatcher.commit(vfx, nullptr);
    EXPECT_EQ(log.back(), "vfx");
    EXPECT_EQ(log[log.size() - 2], "new cash");
}

/// Tells which command types were timed.
class TypeLog : public game::CommandDispatchObserver {
public:
    std::vector<std::string> types;
    void record_command_commit(const std::string& command_type, bool /*flushing*/,
                               int64_t /*usec*/) override {
        types.push_back(command_type);
    }
};

// A committer may hand its own handle over, lend its list's, and may read no answer: every class
// still reaches the handler of its class or name, none reaches nothing, and an observer times each
// as it would a shared one.
TEST(CommandDispatcher, HandedCommandsReachTheirHandlersAndAreTimedLikeSharedOnes) {
    enum class Hand { HANDED, CARRIED, LISTED };
    for (const bool observed : {false, true}) {
        for (const Hand how : {Hand::HANDED, Hand::CARRIED, Hand::LISTED}) {
            const int carried = static_cast<int>(how);
            test::ResolverFakeBoard runtime;
            game::CommandDispatcher dispatcher;
            dispatcher.setup(&runtime);
            TypeLog timed;
            if (observed) {
                dispatcher.set_benchmark_observer(&timed);
            }
            std::vector<std::string> log;
            dispatcher.register_handler(
                std::make_shared<CountingHandler<game::AddCashCommand>>(&log, "cash"));
            dispatcher.register_handler(std::make_shared<CountingHandler<game::EmitVfxCommand>>(&log, "vfx"));
            auto renamed = std::make_shared<test::ResolverRecordingHandler::Record>();
            dispatcher.register_handler(
                std::make_shared<test::ResolverRecordingHandler>("renamed_cash", renamed));

            const auto hand = [&](game::GameplayCommandRef command) {
                if (how == Hand::LISTED) {
                    const std::vector<game::GameplayCommandRef> list{command};
                    command.reset();
                    const auto kept_before = static_cast<long>(renamed->commands.size());
                    dispatcher.carry_out_listed(list.front(), nullptr, {});
                    // The list holds it still, and only a handler that keeps it holds a share more.
                    if (list.front() != nullptr) {
                        EXPECT_EQ(list.front().use_count(),
                                  1 + static_cast<long>(renamed->commands.size()) - kept_before);
                    }
                } else if (how == Hand::CARRIED) {
                    dispatcher.carry_out(std::move(command), nullptr, {});
                } else {
                    dispatcher.commit_handed(std::move(command), nullptr, {});
                }
            };
            for (int round = 0; round < 2; ++round) {
                hand(game::AddCashCommand::make(1.0));
                hand(std::make_shared<RenamedCashCommand>());
                hand(game::EmitVfxCommand::make("peg.hit", {}));
                hand(nullptr);
                hand(named("kind_without_handler"));
                EXPECT_TRUE(dispatcher.commit_handed(nullptr, nullptr, {}).is_none());
            }
            EXPECT_EQ(log, (std::vector<std::string>{"cash", "vfx", "cash", "vfx"})) << observed << carried;
            EXPECT_EQ(renamed->types, (std::vector<std::string>{"renamed_cash", "renamed_cash"}))
                << observed << carried;
            const std::vector<std::string> expected_timed =
                observed ? std::vector<std::string>{"add_cash", "renamed_cash", "emit_vfx",
                                                    "add_cash", "renamed_cash", "emit_vfx"}
                         : std::vector<std::string>{};
            EXPECT_EQ(timed.types, expected_timed);
        }
    }
}

}  // namespace
