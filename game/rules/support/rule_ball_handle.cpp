/*
 * Turns a ball into a small dictionary of plain values and back. make and resolve share the three
 * key names, and resolve checks the process token first, then the node, then the item id, giving
 * null at the first mismatch.
 */
#include "game/rules/support/rule_ball_handle.h"

#include <random>

#include "engine/core/dictionary.h"
#include "engine/core/object_id.h"
#include "game/items/ball_actor.h"
#include "game/items/ball_item.h"

namespace game {

namespace {

constexpr const char* KEY_ITEM_ID = "ball_item_id";
constexpr const char* KEY_NODE = "node";
constexpr const char* KEY_PROCESS = "process";

}  // namespace

int64_t RuleBallHandle::process_token() {
    static const int64_t token = [] {
        std::random_device device;
        // Two draws fill the high and low halves. The mask clears the sign bit and the final OR
        // makes the number odd, so it is never 0, the default that resolve reads for a missing
        // process field.
        const uint64_t high = device();
        const uint64_t low = device();
        return static_cast<int64_t>(((high << 32) | low) & 0x7fffffffffffffffULL) | 1;
    }();
    return token;
}

eng::Variant RuleBallHandle::make(const BallActor* ball) {
    const auto* object = dynamic_cast<const eng::Object*>(ball);
    const std::shared_ptr<BallItem> item = ball != nullptr ? ball->item() : nullptr;
    if (object == nullptr || !item) {
        return {};
    }
    return eng::Dictionary{
        {KEY_ITEM_ID, item->id()}, {KEY_NODE, object->id().to_int()}, {KEY_PROCESS, process_token()}};
}

BallActor* RuleBallHandle::resolve(const eng::Variant& handle) {
    if (!handle.is_dictionary()) {
        return nullptr;
    }
    const eng::Dictionary& fields = handle.as_dictionary();
    // Object ids are looked up only after this test, because a number written by another process
    // could name an unrelated object here.
    if (fields.get(KEY_PROCESS, int64_t{0}).as_int() != process_token()) {
        return nullptr;
    }
    const eng::ObjectId id = eng::ObjectId::from_int(fields.get(KEY_NODE, int64_t{0}).as_int());
    BallActor* ball = id.is_valid() ? eng::object_cast<BallActor>(id) : nullptr;
    const std::shared_ptr<BallItem> item = ball != nullptr ? ball->item() : nullptr;
    if (!item || item->id() != fields.get(KEY_ITEM_ID, std::string()).as_string()) {
        return nullptr;
    }
    return ball;
}

}  // namespace game
