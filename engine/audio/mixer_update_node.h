#pragma once

#include "engine/audio/mixer.h"
#include "engine/scene/node.h"

namespace eng {

/// Drives `Mixer::update` once per rendered frame, paused or not, so player `finished` signals
/// reach the game on the main thread and headless runs advance playback on virtual time. Lives
/// under the stage root for the whole process; the mixer must outlive it.
class MixerUpdateNode : public Node {
public:
    explicit MixerUpdateNode(Mixer& mixer) : _mixer(mixer) {
        set_name("MixerUpdate");
        set_pause_behavior(PauseBehavior::ALWAYS);
    }

    void update(double delta) override { _mixer.update(delta); }

private:
    Mixer& _mixer;
};

}  // namespace eng
