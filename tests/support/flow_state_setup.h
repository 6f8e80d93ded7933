#pragma once

#include <cstdint>

#include "game/run/game_state.h"

namespace test {

/// Puts the run straight into `flow_state` the way a resumed save does, with no step of the flow
/// checked: for a test that starts mid-run, or that stands in for a screen it does not build.
inline void put_flow_state(game::GameState& state, game::GameState::FlowState flow_state) {
    state.restore_flow_state(static_cast<int64_t>(flow_state));
}

}  // namespace test
