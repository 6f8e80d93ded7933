#pragma once

#include <string>

namespace eng {

/// The built-in GLSL programs, written once for desktop GL 3.3 core and GL ES 3.0: `with_header`
/// prepends the version line (and ES precision) of the platform. See shader.h for the interface
/// custom materials share with these.
class GlShaderSources {
public:
    static const char* const TRIANGLES_VERTEX;
    static const char* const INSTANCES_VERTEX;
    static const char* const DEFAULT_FRAGMENT;
    /// The default program's colour for plain shapes alone: no texture is read.
    static const char* const PLAIN_FRAGMENT;
    static const char* const INSTANCES_FRAGMENT;
    static const char* const COMPOSITE_VERTEX;
    static const char* const COMPOSITE_FRAGMENT;

    /// "#version 330 core" on desktop, "#version 300 es" plus precision lines on mobile.
    static std::string with_header(const std::string& body, bool fragment);
};

}  // namespace eng
