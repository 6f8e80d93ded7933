#pragma once

namespace app {

/// Starts loading SDL and its chain on a thread of its own, for a run that is going to open a
/// window or draw: the window then finds it loaded rather than waiting for it after the content
/// check (see app/sdl_on_demand.cpp). Returns at once.
void load_sdl_beside();

}  // namespace app
