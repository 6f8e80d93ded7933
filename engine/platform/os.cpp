/*
 * Answers queries about arguments, environment and window from stored fields or the C library and
 * SDL, and keeps two small state machines: the frame counter and the quit request. Quitting only
 * sets flags here; the owner of the loop has to poll them.
 */
#include "engine/platform/os.h"

#include <cstdlib>

#include <SDL2/SDL_platform.h>

namespace eng {

bool Os::has_arg(std::string_view flag) const {
    for (const std::string& arg : _args) {
        if (arg == flag) {
            return true;
        }
    }
    return false;
}

// An argument equal to the prefix gives an empty string, not nullopt: "--scenario=" is present but
// blank.
std::optional<std::string> Os::arg_value(std::string_view prefix) const {
    for (const std::string& arg : _args) {
        if (arg.size() >= prefix.size() && std::string_view(arg).substr(0, prefix.size()) == prefix) {
            return arg.substr(prefix.size());
        }
    }
    return std::nullopt;
}

bool Os::has_env(const std::string& name) {
    return std::getenv(name.c_str()) != nullptr;
}

std::string Os::get_env(const std::string& name, const std::string& fallback) {
    const char* value = std::getenv(name.c_str());
    return value != nullptr ? std::string(value) : fallback;
}

std::string Os::get_os_name() {
    return SDL_GetPlatform();
}

void Os::set_window_size(Vector2 size) {
    if (size == _window_size) {
        return;
    }
    // Stored before the signal, so a listener that calls `get_window_size` sees the new size.
    _window_size = size;
    window_resized.emit(size);
}

Rect Os::get_safe_area() const {
    if (_safe_area) {
        return *_safe_area;
    }
    return Rect(Vector2(), _window_size);
}

void Os::count_frame(int64_t now_usec) {
    // The first frame only starts the clock and is not counted: 31 later frames over 1033333
    // microseconds give 30 fps.
    if (_fps_window_start < 0) {
        _fps_window_start = now_usec;
        _fps_frames = 0;
        return;
    }
    ++_fps_frames;
    const int64_t elapsed = now_usec - _fps_window_start;
    if (elapsed >= 1000000) {
        _fps = static_cast<double>(_fps_frames) * 1e6 / static_cast<double>(elapsed);
        _fps_window_start = now_usec;
        _fps_frames = 0;
    }
}

void Os::request_quit(int exit_code) {
    // The first request decides the exit code; later ones (shutdown noise) do not override it.
    if (_quit_requested) {
        return;
    }
    _quit_requested = true;
    _exit_code = exit_code;
}

}  // namespace eng
