/*
 * Turns a key press or a request file into a call of `write`, which passes the current run state
 * and the pegs container to `RunStateDump`.
 */
#include "game/board/debug/board_debug_dump.h"

#include "engine/core/files.h"
#include "engine/core/input_event.h"
#include "engine/core/paths.h"
#include "engine/scene/node.h"
#include "game/board/debug/run_state_dump.h"
#include "game/board/scene/board_scene_links.h"

namespace game {

BoardDebugDump::BoardDebugDump(const BoardSceneLinks& links, const eng::Node& pegs)
    : _links(links), _pegs(pegs) {}

std::string BoardDebugDump::write() {
    GameState* state = _links.state();
    if (state == nullptr) {
        return {};
    }
    return RunStateDump::write(*state, &_pegs);
}

void BoardDebugDump::poll(double delta) {
    _poll_elapsed += delta;
    // The 1e-9 slack lets frame times that sum to a hair under 0.5 count as a full interval, so
    // rounding does not push the poll back by a frame.
    if (_poll_elapsed < POLL_SECONDS - 1e-9) {
        return;
    }
    _poll_elapsed = 0.0;
    const std::string request = eng::Paths::user_path(RunStateDump::REQUEST_FILE_NAME);
    if (eng::Files::exists(request)) {
        // The request is removed before the dump is written, so a write that fails is not tried
        // again at the next poll.
        eng::Files::remove_file(request);
        write();
    }
}

void BoardDebugDump::on_unhandled_input(const eng::InputEvent& event) {
    if (event.type == eng::InputEventType::KEY && event.pressed && !event.echo && event.key == eng::Key::F9) {
        write();
    }
}

}  // namespace game
