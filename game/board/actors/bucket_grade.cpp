/*
 * Sorts a score into a colour grade by testing ascending limits, so each return relies on the
 * tests above it having failed.
 */
#include "game/board/actors/bucket_grade.h"

namespace game {

BucketGrade BucketGrade::for_score(double s) {
    if (s <= NEGATIVE_DEEP_MAX) {
        return {Kind::DEEP_NEGATIVE, eng::Color(0.28f, 0.1f, 0.56f, 1.0f), 1.22, 0.88, 0.3};
    }
    // Exactly -2 has already returned as deep negative; -1.5 stops here.
    if (s < 0.0) {
        return {Kind::NEGATIVE, eng::Color(0.46f, 0.24f, 0.78f, 1.0f), 1.0, 1.0, 0.0};
    }
    if (s < JACKPOT_MIN) {
        return {Kind::POSITIVE, eng::Color(1.0f, 0.76f, 0.18f, 1.0f), 1.0, 1.0, 0.0};
    }
    return {Kind::JACKPOT, eng::Color(0.86f, 0.18f, 0.1f, 1.0f), 1.28, 0.92, 0.56};
}

}  // namespace game
