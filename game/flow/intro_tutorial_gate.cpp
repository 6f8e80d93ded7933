#include "game/flow/intro_tutorial_gate.h"

#include "game/flow/test_scenario.h"
#include "game/screens/tutorial/intro_tutorial_prefs.h"

namespace game {

IntroTutorialGate::Phase IntroTutorialGate::pending_phase(const std::shared_ptr<GameContext>& /*context*/,
                                                          bool load_from_save) {
    if (load_from_save) {
        return Phase::NONE;
    }
    if (const TestScenario* scenario = TestScenario::instance();
        scenario != nullptr && scenario->has_active_scenario()) {
        // A script plays a fresh install or nothing: the player's settings file has no say.
        return scenario->plays_intro_tutorial() ? Phase::AIM_DROP : Phase::NONE;
    }
    if (!IntroTutorialPrefs::has_seen_aim_drop()) {
        return Phase::AIM_DROP;
    }
    if (!IntroTutorialPrefs::has_seen_bag_edit()) {
        return Phase::BAG_EDIT;
    }
    return Phase::NONE;
}

}  // namespace game
