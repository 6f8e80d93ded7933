#pragma once

#include <vector>

#include "engine/render/shader.h"

namespace eng {

/// Programs a screen will draw with, asked for before their first draw so that none is compiled
/// in the middle of play, and the moment after which the driver's shader compiler may let go of
/// what it keeps for compiling (several megabytes on a software driver): a GPU backend builds
/// what was asked at its next frame and, once told the screen's programs are all asked for,
/// releases the compiler after that frame. A later build brings the compiler back by itself.
/// Main thread only; a backend that draws nothing takes the requests and drops them.
class ProgramWarmup {
public:
    /// How the program's shader is drawn: on the frame's triangles, on instanced batches, or as
    /// the filter of the finished frame.
    enum class Kind { TRIANGLES, INSTANCES, POST };
    struct Request {
        ShaderRef shader;
        Kind kind = Kind::TRIANGLES;
    };

    /// Asks for `shader`'s program of `kind`; a shader with the same sources already asked for
    /// is asked once.
    static void request(ShaderRef shader, Kind kind);
    /// What was asked since the last call.
    static std::vector<Request> take_requests();
    /// The screen's programs are all asked for: the compiler may go once they are built.
    static void release_compiler_when_built();
    /// Whether that was said since the last call.
    static bool take_compiler_release();
};

}  // namespace eng
