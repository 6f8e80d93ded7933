/*
 * Gives an AudioPlayer a place in the scene tree and stops it when the node leaves.
 */
#include "engine/audio/audio_player_node.h"

#include "engine/audio/mixer.h"

namespace eng {

AudioPlayerNode::AudioPlayerNode(std::string name, Mixer* mixer)
    : Node(std::move(name)), _player(mixer != nullptr ? mixer : Mixer::shared()) {}

void AudioPlayerNode::on_exit_tree() {
    _player.stop();
}

}  // namespace eng
