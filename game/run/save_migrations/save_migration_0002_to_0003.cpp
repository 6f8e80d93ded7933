/*
 * Turns a score that is not an object into a number through `ScoreValue` and stamps the new
 * version; an absent score stays absent.
 */
#include "game/run/save_migrations/save_migration_0002_to_0003.h"

#include "game/core/score_value.h"

namespace game {

eng::Variant SaveMigration0002To0003::migrate(const eng::Dictionary& payload) {
    eng::Dictionary result = payload.deep_copy();
    if (eng::Variant* run_state = result.lookup("run_state");
        run_state != nullptr && run_state->is_dictionary()) {
        // Edited in place through the pointer, so nothing has to be set back into `result`.
        eng::Dictionary* fields = run_state->dict_ref();
        const eng::Variant* score = fields->lookup("score");
        if (score != nullptr && !score->is_dictionary()) {
            const double value = ScoreValue::from_variant(*score);
            fields->set("score", value);
        }
    }
    result.set("schema_version", TARGET_VERSION);
    return result;
}

}  // namespace game
