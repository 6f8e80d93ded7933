/*
 * Maps each prewarm stage to a fixed string through a switch without a default label, so a
 * compiler that warns about unhandled enumerators can point out a stage added without a name.
 */
#include "game/screens/prewarm_stage.h"

namespace game {

const char* prewarm_stage_name(PrewarmStage stage) {
    switch (stage) {
        case PrewarmStage::IDLE:
            return "IDLE";
        case PrewarmStage::MANIFEST:
            return "MANIFEST";
        case PrewarmStage::SCENES:
            return "SCENES";
        case PrewarmStage::GAME_SCENE:
            return "GAME_SCENE";
        case PrewarmStage::RANDOM_POOLS:
            return "RANDOM_POOLS";
        case PrewarmStage::ITEM_TEMPLATES:
            return "ITEM_TEMPLATES";
        case PrewarmStage::VFX:
            return "VFX";
        case PrewarmStage::READY:
            return "READY";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "IDLE";
}

}  // namespace game
