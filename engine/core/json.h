#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/variant.h"

namespace eng {

/// How Json::stringify lays out its text.
struct JsonStyle {
    /// Newlines and one tab per level, "key": value; otherwise compact with no spaces at all.
    bool indent_tabs = false;
    /// Keys in byte order of their text; otherwise in insertion order.
    bool sort_keys = false;
};

/// JSON text <-> Variant for content files, saves and logs. Never aborts or throws into callers:
/// broken input gives an empty result and a message.
///
/// Reading: objects become Dictionaries (insertion order kept; a repeated key keeps its first
/// place and its last value), arrays Arrays, numbers without fraction or exponent int64 (beyond
/// int64 they become reals), other numbers reals. Nesting deeper than MAX_DEPTH is refused.
///
/// Writing: integers stay integers ("3"); reals are written in their shortest round-trip form,
/// with ".0" added to integral values ("3.0") so they read back as reals; NaN and infinities are
/// written as null. Non-JSON types: Vector2 as [x, y], Color as [r, g, b, a], Float32Array as an
/// array of reals, ObjectId as its int form (Variant::as_vector2/as_color/as_object_id read these
/// forms back). A key that is not a string is written as its text form (Variant::as_string).
/// Invalid UTF-8 in strings is written as U+FFFD, so whatever we write we can read again.
class Json {
public:
    static constexpr int MAX_DEPTH = 256;
    /// read_file refuses anything larger; content files are far smaller.
    static constexpr uint64_t MAX_FILE_BYTES = 16ull * 1024 * 1024;

    /// The value of `text`, or nullopt with `*error` set to "line L, column C (byte B): reason".
    /// Logs nothing.
    static std::optional<Variant> parse(std::string_view text, std::string* error = nullptr);
    /// The top-level object of `text`. Broken text or a top-level value that is not an object logs
    /// one line naming `source_name` (and where parsing failed) and gives an empty Dictionary.
    static Dictionary parse_object(std::string_view text, std::string_view source_name);
    /// parse_object on a file's contents, read through PlainFile (a regular file up to
    /// MAX_FILE_BYTES); a missing, refused or unreadable file logs one line naming it.
    static Dictionary read_file(const std::string& path);
    /// Compact by default. Logs nothing, also when it replaces NaN or invalid UTF-8.
    static std::string stringify(const Variant& value, const JsonStyle& style = {});
};

}  // namespace eng
