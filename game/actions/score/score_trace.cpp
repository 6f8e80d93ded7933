#include "game/actions/score/score_trace.h"

#include <utility>

namespace game {

void ScoreTrace::add(ScoreModifierEntryRef entry) {
    if (entry) {
        entries.push_back(std::move(entry));
    }
}

}  // namespace game
