/*
 * Forwards a number of buckets to the board's bucket field, which picks the lowest ones and
 * replaces them.
 */
#include "game/actions/commands/replace_lowest_buckets_command.h"

#include <utility>

#include "game/actions/board/board_bucket_field.h"
#include "game/actions/command_dispatch/command_runtime.h"

namespace game {

std::shared_ptr<ReplaceLowestBucketsCommand> ReplaceLowestBucketsCommand::make(int64_t bucket_count,
                                                                               ActionSourceRef source) {
    auto command = std::make_shared<ReplaceLowestBucketsCommand>();
    // The count given here always overwrites the member's default of 1, since make has no default
    // for it.
    command->bucket_count = bucket_count;
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& ReplaceLowestBucketsCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"bucket_count", &ReplaceLowestBucketsCommand::bucket_count, READ_AND_DESCRIBE},
    };
    return fields;
}

ActionValue ReplaceLowestBucketsCommandHandler::_commit(
    const ReplaceLowestBucketsCommandRef& command, [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
    [[maybe_unused]] const eng::Dictionary& options) {
    if (BoardBucketField* buckets = runtime->buckets()) {
        // The count is passed on unchanged, zero and negative values included, so its meaning at
        // the edges is settled by the field. Without a field the command does nothing.
        buckets->replace_lowest_buckets(command->bucket_count);
    }
    return {};
}

}  // namespace game
