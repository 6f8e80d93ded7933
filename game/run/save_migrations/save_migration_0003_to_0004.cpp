#include "game/run/save_migrations/save_migration_0003_to_0004.h"

#include <algorithm>

namespace game {

eng::Variant SaveMigration0003To0004::migrate(const eng::Dictionary& payload) {
    eng::Dictionary result = payload.deep_copy();
    eng::Dictionary run_state;
    if (const eng::Variant* saved = result.lookup("run_state"); saved != nullptr && saved->is_dictionary()) {
        run_state = saved->as_dictionary();
    }
    const eng::Variant slots = run_state.get("balls_per_run", BASE_BALL_SLOTS);
    // Clamped to what a run can hold: the sum is clamped on load anyway, and a wild number from a
    // damaged file must not overflow the subtraction.
    const int64_t old_slots =
        std::clamp<int64_t>(slots.is_number() ? slots.as_int() : BASE_BALL_SLOTS, 0, MAX_BALL_SLOTS);
    run_state.set("base_balls_per_run", BASE_BALL_SLOTS);
    run_state.set("ball_slot_bonus", old_slots - BASE_BALL_SLOTS);
    result.set("run_state", run_state);
    result.set("schema_version", TARGET_VERSION);
    return result;
}

}  // namespace game
