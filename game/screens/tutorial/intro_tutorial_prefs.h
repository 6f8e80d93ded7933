#pragma once

#include <string>

namespace game {

/// The first-run flags in the settings file's "preferences" section: the two tutorial phases,
/// the older single tutorial flag, and the early-finish coachmark. Each flag is false until
/// written. Every operation takes the file's path, by default the settings file in the user data
/// folder; a file that does not load counts as nothing seen, and a mark on such a file writes a
/// new one holding that flag. Static; main thread only.
class IntroTutorialPrefs {
public:
    static constexpr const char* LEGACY_SEEN_KEY = "has_seen_intro_tutorial";
    static constexpr const char* AIM_DROP_SEEN_KEY = "has_seen_intro_tutorial_aim_drop";
    static constexpr const char* BAG_EDIT_SEEN_KEY = "has_seen_intro_tutorial_bag_edit";
    static constexpr const char* EARLY_FINISH_SEEN_KEY = "has_seen_early_finish_hint";

    IntroTutorialPrefs() = delete;

    /// True when the older flag or the aim-and-drop flag is set.
    static bool has_seen_aim_drop(const std::string& path = "");
    /// True when the older flag or the bag-edit flag is set.
    static bool has_seen_bag_edit(const std::string& path = "");
    static void mark_aim_drop_seen(const std::string& path = "");
    static void mark_bag_edit_seen(const std::string& path = "");
    static bool has_seen_early_finish(const std::string& path = "");
    static void mark_early_finish_seen(const std::string& path = "");

private:
    static bool read_flag(const std::string& path, const char* key);
    static void write_flag(const std::string& path, const char* key);
};

}  // namespace game
