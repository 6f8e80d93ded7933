#pragma once

namespace eng {

/// What the last frame cost the backend; the benchmarks and the performance overlay read it.
struct RenderStats {
    int draw_calls = 0;
    int fills = 0;  // opaque rectangles painted by a clear instead of a draw
    int commands = 0;
    int vertices = 0;
    int instances = 0;
    int texture_uploads = 0;
    int lists = 0;
};

}  // namespace eng
