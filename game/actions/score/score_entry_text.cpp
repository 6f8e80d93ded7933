/*
 * Prints a score entry text as whichever string it currently stands for, pointed-at or its own.
 */
#include "game/actions/score/score_entry_text.h"

#include <ostream>

namespace game {

std::ostream& operator<<(std::ostream& out, const ScoreEntryText& text) {
    return out << text.text();
}

}  // namespace game
