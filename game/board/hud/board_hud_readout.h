#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/items/item.h"

namespace game {

class BoardSceneLinks;
class ObjectivesPanel;
class Scoreboard;

/// Writes the round's numbers into the play screen's read-outs: score, best, stage and round and
/// the ball row on the scoreboard, the score against the target and the breakdown on the
/// objectives card. Remembers the ball row it last showed so an unchanged loadout is not rebuilt.
///
/// Owned by `BoardScene`; the scoreboard and the card are nodes of the scene's tree.
class BoardHudReadout {
public:
    BoardHudReadout(const BoardSceneLinks& links, Scoreboard& scoreboard, ObjectivesPanel& objectives);

    /// Shows the run's current numbers with `pending_balls` still to launch; false (and nothing
    /// shown) without a run.
    bool refresh(int64_t pending_balls);

private:
    const BoardSceneLinks& _links;
    Scoreboard& _scoreboard;
    ObjectivesPanel& _objectives;
    std::vector<std::string> _ball_ids;
    std::vector<ItemRef> _ball_items;
    int64_t _used_balls = -1;
};

}  // namespace game
