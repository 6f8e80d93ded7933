#pragma once

namespace game {

/// The play screen's per-shot state; only the screen reads it.
enum class BoardTurnPhase {
    ROUND_ENTRY,
    SHOT_READY,
    SHOT_PRESENTING,
    SHOT_RESOLVING,
    BUCKET_REFRESH,
    ROUND_FINISHING,
};

/// A normal round, or the intro tutorial's practice shot (no autosave, no failure).
enum class RoundMode {
    NORMAL,
    PRACTICE,
};

}  // namespace game
