/*
 * Builds SDL mouse events from design-space points and queues them, with press and release each
 * sending a motion first. The held flag and the last window point carry over between calls, so
 * that motion events report the right button state and relative step.
 */
#include "engine/platform/sdl_pointer_injector.h"

#include <cmath>
#include <string>

#include <SDL2/SDL.h>

#include "engine/core/log.h"

namespace eng {

namespace {

void push(SDL_Event& event) {
    // Only a negative result is an error; SDL returns 0 when an event filter drops the event.
    if (SDL_PushEvent(&event) < 0) {
        Log::warning("SdlPointerInjector", std::string("event not queued: ") + SDL_GetError());
    }
}

// Rounds halves away from zero: 202.5 becomes 203.
int to_pixel(double value) {
    return static_cast<int>(std::lround(value));
}

}  // namespace

void SdlPointerInjector::push_button(Vector2 design_point, bool down) {
    const Vector2 window = _letterbox.design_to_window(design_point);
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.timestamp = SDL_GetTicks();
    event.button.which = 0;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = to_pixel(window.x);
    event.button.y = to_pixel(window.y);
    push(event);
    _last_window_point = window;
    // Changed only after the event is queued, so the motion before a press reports no button and
    // the one before a release still reports the left one.
    _held = down;
}

void SdlPointerInjector::press(Vector2 design_point) {
    // A real pointer arrives where it presses before the press.
    move(design_point);
    push_button(design_point, true);
}

void SdlPointerInjector::move(Vector2 design_point) {
    const Vector2 window = _letterbox.design_to_window(design_point);
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.timestamp = SDL_GetTicks();
    event.motion.which = 0;
    event.motion.state = _held ? SDL_BUTTON_LMASK : 0;
    event.motion.x = to_pixel(window.x);
    event.motion.y = to_pixel(window.y);
    // Measured from the unrounded last point, not from the pixel that was sent.
    event.motion.xrel = to_pixel(window.x - _last_window_point.x);
    event.motion.yrel = to_pixel(window.y - _last_window_point.y);
    push(event);
    _last_window_point = window;
}

void SdlPointerInjector::release(Vector2 design_point) {
    move(design_point);
    push_button(design_point, false);
}

}  // namespace eng
