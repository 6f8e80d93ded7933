#pragma once

#include <memory>

#include "engine/core/clock.h"
#include "engine/scene/stage.h"

namespace test {

/// A bare stage on the virtual clock for one play-screen widget at a time: the widget joins the
/// tree (so its tweens and tasks run) and `run` advances rendered frames of 1/60 s.
class PlayWidgetStage {
public:
    static constexpr double FRAME = 1.0 / 60.0;

    PlayWidgetStage() { eng::Clock::set_virtual(true); }
    ~PlayWidgetStage() {
        stage.change_scene(nullptr);
        stage.process_frame(FRAME);
        eng::Clock::set_virtual(false);
    }

    template <class T>
    T* add(std::unique_ptr<T> node) {
        T* added = stage.get_root()->add(std::move(node));
        stage.process_frame(FRAME);
        return added;
    }

    void frame() {
        eng::Clock::advance_virtual_usec(static_cast<int64_t>(FRAME * 1e6));
        stage.process_frame(FRAME);
    }
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / FRAME + 0.5); ++i) {
            frame();
        }
    }

    eng::Stage stage;
};

}  // namespace test
