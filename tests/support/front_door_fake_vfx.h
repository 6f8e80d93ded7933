#pragma once

#include <string>
#include <vector>

#include "engine/scene/stage.h"
#include "game/fx/world/framework/peg_vfx_effect.h"
#include "game/fx/world/framework/vfx_effect.h"

namespace test {

/// A pooled effect that records what it was asked and ends only when a test calls `end()`.
/// The merge flavours switch on the optional operations the pool looks for.
class FrontDoorFakeVfx : public game::VfxEffect {
public:
    enum class Merge { NONE, APPEND, APPEND_WITH_COMPLETION, PLAY_WITH_COMPLETION };

    explicit FrontDoorFakeVfx(Merge merge_mode = Merge::NONE)
        : game::VfxEffect("FakeVfx"), merge(merge_mode) {}

    Merge merge;
    int plays = 0;
    int appends = 0;
    eng::Dictionary last_params;
    std::vector<Completion> pending;

    void play(const eng::Dictionary& params) override {
        ++plays;
        last_params = params;
        set_update_enabled(true);
    }
    bool has_play_with_completion() const override { return merge == Merge::PLAY_WITH_COMPLETION; }
    void play_with_completion(eng::Vector2, const eng::Dictionary& params, Completion completion) override {
        play(params);
        pending.push_back(std::move(completion));
    }
    bool has_append_play_with_completion() const override { return merge == Merge::APPEND_WITH_COMPLETION; }
    void append_play_with_completion(eng::Vector2, const eng::Dictionary&, Completion completion) override {
        ++appends;
        pending.push_back(std::move(completion));
    }
    bool has_append_play() const override { return merge == Merge::APPEND; }
    void append_play(eng::Vector2, const eng::Dictionary&) override { ++appends; }

    /// Completes the per-play callbacks, then finishes.
    void end() {
        for (Completion& completion : pending) {
            completion();
        }
        pending.clear();
        finish();
    }
};

/// A peg effect that records hits and ends when told.
class FrontDoorFakePegVfx : public game::PegVfxEffect {
public:
    explicit FrontDoorFakePegVfx(bool merges = false) : game::PegVfxEffect("FakePegVfx"), merging(merges) {}

    bool merging;
    int hits = 0;
    int appended = 0;
    int destroys = 0;
    eng::Vector2 last_target;

    void play_hit(eng::Vector2, double, const eng::Dictionary&) override { ++hits; }
    bool has_append_play_hit() const override { return merging; }
    void append_play_hit(eng::Vector2, eng::Vector2, double, const eng::Dictionary&) override { ++appended; }
    void play_destroy(eng::Vector2, eng::Vector2 target, const eng::Dictionary&) override {
        ++destroys;
        last_target = target;
    }
    void end() { finish(); }
};

/// One rendered frame as the app runs it: update, then the drawn-frame notice.
inline void front_door_frame(eng::Stage& stage, int count = 1) {
    for (int i = 0; i < count; ++i) {
        stage.process_frame(1.0 / 60.0);
        stage.notify_frame_drawn();
    }
}

}  // namespace test
