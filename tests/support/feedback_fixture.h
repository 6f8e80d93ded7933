#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/audio/sound.h"
#include "engine/core/clock.h"
#include "engine/core/project_settings.h"
#include "engine/platform/recording_haptics.h"
#include "engine/scene/node.h"
#include "engine/scene/stage.h"
#include "game/run/game_context.h"
#include "game/run/game_event_bus.h"

namespace test {

/// A stage on the virtual clock with a silent mixer, recording haptics and a run context whose
/// bus the feedback nodes listen to. Frames advance the clock with the stage, so interval
/// limits measured on the monotonic clock follow the frames.
class FeedbackFixture {
public:
    FeedbackFixture() {
        eng::ProjectSettings::clear_overrides();
        eng::Clock::set_virtual(true);
        context = std::make_shared<game::GameContext>(nullptr, std::make_shared<game::GameEventBus>());
    }
    ~FeedbackFixture() {
        eng::Clock::set_virtual(false);
        eng::ProjectSettings::clear_overrides();
    }

    game::GameEventBus& bus() { return *context->bus; }

    /// Advances the stage and the clock by `delta` seconds, `count` times.
    void frames(int count, double delta = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) {
            eng::Clock::advance_virtual_usec(static_cast<int64_t>(std::llround(delta * 1e6)));
            stage.process_frame(delta);
            stage.notify_frame_drawn();
        }
    }
    /// Runs frames until `seconds` have passed (the last frame may be shorter).
    void run_for(double seconds, double delta = 1.0 / 60.0) {
        while (seconds > 1e-12) {
            const double step = std::min(delta, seconds);
            frames(1, step);
            seconds -= step;
        }
    }
    /// Moves the clock only (no frame), for interval tests.
    static void advance_clock(double seconds) {
        eng::Clock::advance_virtual_usec(static_cast<int64_t>(std::llround(seconds * 1e6)));
    }
    /// A short sound long enough to keep a player busy for `seconds`.
    static std::shared_ptr<eng::Sound> tone(double seconds = 0.5) {
        const int rate = 8000;
        std::vector<float> mono(static_cast<size_t>(seconds * rate), 0.1f);
        return eng::Sound::from_mono(mono, rate);
    }

    eng::Stage stage;
    eng::Mixer mixer;
    eng::RecordingHaptics haptics;
    std::shared_ptr<game::GameContext> context;
};

}  // namespace test
