#pragma once

#include <cstdint>

#include "engine/time/cancel_token.h"
#include "engine/time/task.h"
#include "game/core/test_logger.h"

namespace game {

class GameState;

/// What a board runtime uses of the play screen it runs on, beyond its fellow runtimes: the
/// physics frame count, timed board work, the run's game state and the test log. The play
/// screen's composition root implements it; each answer is read when it is needed, never kept,
/// because the game state and the logger may be set after the runtimes are built.
class BoardRuntimeHost {
public:
    virtual ~BoardRuntimeHost() = default;

    /// The physics frame counter since start.
    virtual int64_t physics_frame_counter() = 0;
    /// Runs timed board work (teleports, refires, relays, pulses, delayed spawns) for as long as
    /// the board lives and the watch holds.
    virtual eng::TaskId start_board_task(eng::Task task, eng::CancelWatch watch) = 0;
    /// The run's game state, or null (prewarm, tests).
    virtual GameState* get_game_state() const = 0;
    /// The test log, or null when the board has none.
    virtual TestLogger* test_logger() = 0;

    /// The test log when it records, else null, so a runtime builds an entry only for a reader.
    TestLogger* recording_test_logger() {
        TestLogger* logger = test_logger();
        return logger != nullptr && logger->is_enabled() ? logger : nullptr;
    }
};

}  // namespace game
