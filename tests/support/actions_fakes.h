/*
 * Gives action-model tests board actors, a command, an item rule and an item builder that work
 * without a board. A test sets the public fields directly and the game code reads them back
 * through the actor interfaces, so a changed field shows on the next call. Items are held by
 * shared_ptr, so an actor keeps its item alive and several actors can carry the same one.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object_id.h"
#include "game/actions/action_source.h"
#include "game/actions/command_dispatch/gameplay_command.h"
#include "game/items/ball_actor.h"
#include "game/items/ball_item.h"
#include "game/items/bucket_actor.h"
#include "game/items/bucket_item.h"
#include "game/items/item_rule.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"
#include "game/items/rules/action_value.h"

namespace test {

/// Board actors for action-model tests: eng::Objects (so links and payload references can tell
/// when they are freed) with plain fields.
class ActionsFakeBall : public eng::Object, public game::BallActor {
public:
    std::shared_ptr<game::BallItem> carried_item;
    eng::Vector2 position;

    std::shared_ptr<game::BallItem> item() const override { return carried_item; }
    // Code under test gets null here, so it must cope without a board.
    game::GameplayBoard* board() const override { return nullptr; }
    int64_t bumps_this_fire() const override { return 0; }
    eng::Vector2 get_global_position() const override { return position; }
};

class ActionsFakePeg : public eng::Object, public game::PegActor {
public:
    std::shared_ptr<game::PegItem> item;

    std::shared_ptr<game::PegItem> peg_item() const override { return item; }
    // Every fake peg reports slot 0, so pegs cannot be told apart by index.
    int64_t slot_index() const override { return 0; }
    eng::Vector2 get_global_position() const override { return {}; }
    // Follows the item: clearing it turns the peg into an empty slot.
    bool is_board_empty_slot() const override { return !item; }
};

class ActionsFakeBucket : public eng::Object, public game::BucketActor {
public:
    std::shared_ptr<game::BucketItem> item;

    std::shared_ptr<game::BucketItem> bucket_item() const override { return item; }
    eng::Vector2 get_global_position() const override { return {}; }
    bool has_reward_item() const override { return item != nullptr; }
    // The score and money positions differ, so a test can see which of them was used.
    eng::Vector2 get_score_feedback_position() const override { return {0.0f, -20.0f}; }
    eng::Vector2 get_money_feedback_position() const override { return {0.0f, 6.0f}; }
};

/// A command of a chosen type carrying one ball item, enough to stand for a refire command.
class ActionsTestCommand : public game::GameplayCommand {
public:
    // Held per object, so one class can answer to any type name a test picks.
    std::string type = "test_command";
    game::ItemRef ball_item;

    static std::shared_ptr<ActionsTestCommand> make(std::string type, game::ItemRef ball_item,
                                                    game::ActionSourceRef source = nullptr) {
        auto command = std::make_shared<ActionsTestCommand>();
        command->type = std::move(type);
        command->ball_item = std::move(ball_item);
        command->_with_source(std::move(source));
        return command;
    }

    std::string type_name() const override { return type; }

protected:
    const std::vector<game::DirectiveField>& _fields() const override {
        // Built once and shared by all commands, which lets it be returned by reference. An entry
        // points to the member, not to one object's value, and a new payload field needs its own
        // entry.
        static const std::vector<game::DirectiveField> fields{{"ball_item", &ActionsTestCommand::ball_item}};
        return fields;
    }
};

/// A rule with a fixed id, to see it named in sources.
class ActionsTestRule : public game::ItemRule {
public:
    std::shared_ptr<game::ItemRule> clone() const override {
        // Copies the whole rule, so the clone keeps the state of its base class and its own type.
        return std::make_shared<ActionsTestRule>(*this);
    }
    std::string default_rule_id() const override { return "actions_test_rule"; }
};

/// An item with the ids a score entry counts its source by.
template <class T = game::Item>
std::shared_ptr<T> make_actions_item(const std::string& instance_id, const std::string& catalog_id = "") {
    // T must be default constructible and have both id fields; without a catalog id that field is
    // set to the empty string.
    auto item = std::make_shared<T>();
    item->item_instance_id = instance_id;
    item->catalog_id = catalog_id;
    return item;
}

}  // namespace test
