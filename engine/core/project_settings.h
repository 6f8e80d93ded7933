#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/variant.h"

namespace eng {

/// The game's tuning, debug and analytics switches, read from content/project_settings.toml and
/// looked up by full slash key ("brimwold/debug/perf_trace_enabled") with a default in code.
/// TOML tables nest the key: "[brimwold.debug]" holding "perf_trace_enabled = false" is that
/// key; a quoted key ("\"brimwold/debug/perf_trace_enabled\" = false") works as well.
/// One process-wide set, loaded on first lookup; a missing or broken file leaves every setting
/// at its default, with one log line. Tests override single keys. Main thread only.
class ProjectSettings {
public:
    /// The stored value (an override first), or `fallback`.
    static Variant get(std::string_view key, const Variant& fallback = Variant());
    /// Typed lookups. A value of the wrong type ("yes" for a bool) gives the fallback and one
    /// warning per key; ints and reals convert into each other.
    static bool get_bool(std::string_view key, bool fallback);
    static int64_t get_int(std::string_view key, int64_t fallback);
    static double get_float(std::string_view key, double fallback);
    static std::string get_string(std::string_view key, const std::string& fallback);
    static bool has(std::string_view key);

    /// Loads Paths::content_path("project_settings.toml") unless already loaded.
    static void ensure_loaded();
    /// Replaces the stored settings with those of `path` (overrides stay); false when the file
    /// is missing or broken, which leaves no stored settings.
    static bool load(const std::string& path);
    /// Replaces the stored settings with parsed TOML text; false (and nothing stored) on a fault.
    static bool load_text(std::string_view text, std::string_view source_name);

    /// Test hooks: an override beats the file until cleared.
    static void set_override(std::string_view key, const Variant& value);
    static void clear_overrides();
    /// Forgets the loaded settings and overrides; the next lookup loads the file again.
    static void reset();
};

}  // namespace eng
