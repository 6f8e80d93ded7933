#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/actions/command_dispatch/command_dispatcher.h"
#include "game/actions/command_dispatch/command_handler.h"

namespace test {

/// A handler that serves any one command type and records what reaches it, so resolver tests
/// see the commit order without a board. `on_commit` runs inside the commit when set.
class ResolverRecordingHandler : public game::CommandHandler {
public:
    struct Record {
        std::vector<game::GameplayCommandRef> commands;
        std::vector<std::string> types;
    };

    ResolverRecordingHandler(std::string type, std::shared_ptr<Record> record)
        : _type(std::move(type)), _record(std::move(record)) {}

    std::function<void(const game::GameplayCommandRef&)> on_commit;

    std::string command_type() const override { return _type; }
    game::ActionValue commit(const game::GameplayCommandRef& command,
                             const std::shared_ptr<game::ActionFrame>&, const eng::Dictionary&) override {
        _record->commands.push_back(command);
        _record->types.push_back(command->type_name());
        if (on_commit) {
            on_commit(command);
        }
        return {};
    }

    /// A dispatcher with a recording handler for each type, all writing into one record.
    static std::shared_ptr<game::CommandDispatcher> make_dispatcher(const std::vector<std::string>& types,
                                                                    const std::shared_ptr<Record>& record,
                                                                    game::ActionRuntime* runtime = nullptr) {
        auto dispatcher = std::make_shared<game::CommandDispatcher>();
        dispatcher->setup(runtime);
        for (const std::string& type : types) {
            dispatcher->register_handler(std::make_shared<ResolverRecordingHandler>(type, record));
        }
        return dispatcher;
    }

private:
    std::string _type;
    std::shared_ptr<Record> _record;
};

}  // namespace test
