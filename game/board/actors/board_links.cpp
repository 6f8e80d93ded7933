/*
 * Turns a plain GameplayBoard pointer into the wider interfaces the play board may also implement,
 * using run-time cross-casts. Feedback, run state and the field controllers are reached through
 * runtime(), the containers and the log through BoardActorContext. Nothing is cached, so each call
 * casts again and sees what the board holds at that moment.
 */
#include "game/board/actors/board_links.h"

#include "game/actions/action_runtime.h"
#include "game/board/actors/board_actor_context.h"
#include "game/board/actors/bucket_field_controller.h"
#include "game/board/actors/peg_field_controller.h"
#include "game/core/test_logger.h"

namespace game {

ActionRuntime* BoardLinks::runtime(GameplayBoard* board) {
    // A cast of a null pointer gives null, so a missing board needs no test of its own.
    return dynamic_cast<ActionRuntime*>(board);
}

BoardFeedback* BoardLinks::feedback(GameplayBoard* board) {
    ActionRuntime* r = runtime(board);
    return r ? r->feedback() : nullptr;
}

RunState* BoardLinks::run_state(GameplayBoard* board) {
    ActionRuntime* r = runtime(board);
    return r ? r->run_state() : nullptr;
}

PegFieldController* BoardLinks::pegs(GameplayBoard* board) {
    ActionRuntime* r = runtime(board);
    // A controller of another type reads as absent, just like a null one.
    return r ? dynamic_cast<PegFieldController*>(r->pegs()) : nullptr;
}

BucketFieldController* BoardLinks::buckets(GameplayBoard* board) {
    ActionRuntime* r = runtime(board);
    return r ? dynamic_cast<BucketFieldController*>(r->buckets()) : nullptr;
}

eng::Node* BoardLinks::pegs_container(GameplayBoard* board) {
    auto* ctx = dynamic_cast<BoardActorContext*>(board);
    return ctx ? ctx->pegs_container() : nullptr;
}

eng::Node* BoardLinks::balls_container(GameplayBoard* board) {
    auto* ctx = dynamic_cast<BoardActorContext*>(board);
    return ctx ? ctx->balls_container() : nullptr;
}

TestLogger& BoardLinks::test_logger(GameplayBoard* board) {
    auto* ctx = dynamic_cast<BoardActorContext*>(board);
    TestLogger* logger = ctx ? ctx->test_logger() : nullptr;
    return logger ? *logger : TestLogger::instance();
}

}  // namespace game
