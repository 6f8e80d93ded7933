#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/config_file.h"
#include "engine/core/dictionary.h"
#include "engine/core/variant.h"

namespace game {

/// The player's preferences in "settings.cfg" (user data folder), section "preferences". The
/// file has no owner in memory: every read loads it anew (after the file writer has finished
/// with it) and every write loads it, sets only the writer's keys and hands the whole text to the
/// background file writer, so keys of other writers (the tutorial flags, the prewarm cache key)
/// survive and the frame never waits on the disk. Stateless; main thread only.
class SettingsStore {
public:
    static constexpr const char* FILE_NAME = "settings.cfg";
    static constexpr const char* SECTION = "preferences";
    /// A handful of keys; the cap of the file's reader and writer alike.
    static constexpr uint64_t MAX_FILE_BYTES = 256 * 1024;

    static constexpr const char* KEY_LOCALE = "locale";
    static constexpr const char* KEY_SFX_VOLUME = "sfx_volume";
    static constexpr const char* KEY_VIBRATION = "vibration";
    static constexpr const char* KEY_SCREEN_SHAKE = "screen_shake";
    static constexpr const char* KEY_VFX_PREWARM_CACHE_KEY = "vfx_prewarm_cache_key";
    static constexpr const char* KEY_HAS_SEEN_INTRO_TUTORIAL = "has_seen_intro_tutorial";
    static constexpr const char* KEY_HAS_SEEN_INTRO_TUTORIAL_AIM_DROP = "has_seen_intro_tutorial_aim_drop";
    static constexpr const char* KEY_HAS_SEEN_INTRO_TUTORIAL_BAG_EDIT = "has_seen_intro_tutorial_bag_edit";
    static constexpr const char* KEY_HAS_SEEN_EARLY_FINISH_HINT = "has_seen_early_finish_hint";

    static constexpr double DEFAULT_SFX_VOLUME = 80.0;
    static constexpr bool DEFAULT_VIBRATION = true;
    static constexpr bool DEFAULT_SCREEN_SHAKE = true;
    static constexpr const char* DEFAULT_VFX_PREWARM_CACHE_KEY = "";

    /// The file's full path.
    static std::string file_path();

    /// Loads the file into `config`; false (config empty) when it is missing or unusable (a file
    /// that is refused, over MAX_FILE_BYTES or broken is moved aside by ConfigFile with one line).
    static bool load(eng::ConfigFile& config);
    /// The key's stored value, or `fallback` when the file does not load or lacks the key.
    static eng::Variant read(std::string_view key, const eng::Variant& fallback = eng::Variant());
    static double read_double(std::string_view key, double fallback);
    static bool read_bool(std::string_view key, bool fallback);
    static std::string read_string(std::string_view key, const std::string& fallback);

    /// Loads the file (a missing or unreadable one counts as empty), sets every entry of
    /// `values` in "preferences" and queues the whole file for the background writer, which
    /// replaces it atomically. A failed write logs "SettingsStore: failed to save <path>" from the
    /// writer; the previous file stays intact. True once queued.
    static bool write(const eng::Dictionary& values);
    static bool write_value(std::string_view key, const eng::Variant& value);
};

}  // namespace game
