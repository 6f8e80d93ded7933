#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// Linked GL programs kept between starts in the user folder ("cache/programs/"), as the driver
/// hands them out, so that a later start loads each program instead of compiling its sources. A
/// driver's shader compiler takes milliseconds to start in a process (a software driver's several,
/// and megabytes of memory): with every program of the home screen on file it does not start
/// before the first frame at all.
///
/// A file is named after the program's sources and holds, besides the binary, the driver it came
/// from (vendor, renderer, version), the sources themselves and a checksum of the binary: a file
/// that does not match all of them is not handed to the driver, and the program is compiled anew
/// and stored over it. The driver may still refuse a binary it made (after an update that kept its
/// version string); the caller then compiles too. Files are written by the background writer,
/// never on the main thread.
class ProgramBinaryCache {
public:
    ProgramBinaryCache() = delete;

    struct Binary {
        uint32_t format = 0;
        std::string bytes;
    };

    /// The stored binary of the program `sources` (its shader texts and attribute bindings, as one
    /// text) for `driver`, when a whole, matching one is on file.
    static std::optional<Binary> read(std::string_view driver, std::string_view sources);
    /// Queues `binary` as the program `sources` for `driver`, over whatever was stored for them.
    static void store(std::string_view driver, std::string_view sources, const Binary& binary);
    /// The path `read` and `store` use for `sources` (tests damage the file there).
    static std::string path_for(std::string_view sources);

    /// Off: nothing is read or stored (tests that count compiles).
    static void set_enabled(bool enabled);
    static bool is_enabled();
};

}  // namespace eng
