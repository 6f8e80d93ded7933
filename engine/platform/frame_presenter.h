#pragma once

struct SDL_Window;

namespace eng {

class Stage;

/// How the renderer plugs into the App loop. The App calls `init` once after making the
/// window (a hidden one for headless screenshots), `present` once per rendered frame after the
/// frame's update, and `shutdown` before the window is destroyed. Without a presenter the App
/// draws nothing and still fires the stage's "frame drawn" notification.
class FramePresenter {
public:
    virtual ~FramePresenter() = default;
    /// Called before the window is made, for GL attributes that decide the window's format.
    virtual void before_window() {}
    /// False when rendering cannot start; the App then runs without the presenter.
    virtual bool init(SDL_Window* window) = 0;
    /// Records and draws the stage's tree into the window (swapping buffers is the presenter's).
    virtual void present(Stage& stage) = 0;
    virtual void shutdown() = 0;
};

}  // namespace eng
