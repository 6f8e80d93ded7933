#pragma once

#include "engine/core/object_id.h"
#include "engine/scene/node.h"
#include "engine/time/task.h"

namespace game {

/// The round-clear sequence: a confetti burst, then the clear banner with the translation of
/// "已过关" pops in, holds and fades out; the play screen awaits it before the run moves on. Node
/// "UI/RoundFeedbackController"; it drives the sibling confetti layer, clear overlay and label.
class RoundFeedback : public eng::Node {
public:
    static constexpr double BANNER_DELAY = 0.22;

    RoundFeedback();

    /// Not owned; all three live beside this node in the play screen's UI layer. The confetti is
    /// a `ConfettiBurst` (anything else is ignored). Hides the overlay and clears the confetti.
    void setup(eng::Node* confetti, eng::Node* clear_overlay, eng::Node* clear_label);
    /// Ends when the banner has faded out (about 1.44 s plus one frame).
    eng::Task show_round_clear_sequence();
    int64_t sequences_played() const { return _played; }

private:
    eng::ObjectId _confetti;
    eng::ObjectId _overlay;
    eng::ObjectId _label;
    int64_t _played = 0;
    bool _locale_connected = false;
};

}  // namespace game
