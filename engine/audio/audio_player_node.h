#pragma once

#include <string>

#include "engine/audio/audio_player.h"
#include "engine/scene/node.h"

namespace eng {

class Mixer;

/// An AudioPlayer that lives in the scene tree, for sound nodes that keep a pool of players as
/// children. It plays on the mixer given (the shared mixer by default; none makes it silent),
/// and stops when it leaves the tree, so a freed screen never leaves a sound running.
class AudioPlayerNode : public Node {
public:
    explicit AudioPlayerNode(std::string name = "AudioPlayer", Mixer* mixer = nullptr);

    AudioPlayer& player() { return _player; }
    const AudioPlayer& player() const { return _player; }

protected:
    void on_exit_tree() override;

private:
    AudioPlayer _player;
};

}  // namespace eng
