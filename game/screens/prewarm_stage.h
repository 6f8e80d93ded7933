#pragma once

namespace game {

/// The steps of the home screen's start-up prewarm, in the order they run. `VFX` runs only
/// when the effects have not been warmed for this version and build yet.
enum class PrewarmStage {
    IDLE,
    MANIFEST,
    SCENES,
    GAME_SCENE,
    RANDOM_POOLS,
    ITEM_TEMPLATES,
    VFX,
    READY,
};

/// "MANIFEST", "READY", ... for logs and tests.
const char* prewarm_stage_name(PrewarmStage stage);

}  // namespace game
