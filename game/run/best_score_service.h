#pragma once

#include <cstdint>
#include <string>

#include "engine/core/variant.h"

namespace game {

/// The best score a single round has reached, kept in "saves/best_score.json" in the user data
/// folder across runs. GameState makes one per game state and asks it only when the round score
/// passes the best score it holds in memory, so ordinary score gains never touch the file.
///
/// A file that exists but cannot be used (not a regular file, larger than MAX_FILE_BYTES,
/// unreadable, not JSON, not an object, an unknown schema version, a best score that is not a
/// finite number) counts as a best score of 0; it is first moved aside to "<path>.corrupt"
/// (".corrupt.2", ...) with one error line naming it and why, so that the next higher score never
/// overwrites what the player had.
class BestScoreService {
public:
    static constexpr const char* SAVES_DIR = "saves";
    static constexpr const char* BEST_SCORE_PATH = "saves/best_score.json";
    static constexpr int64_t SCHEMA_VERSION = 2;
    /// The file holds three short keys; the cap of its reader and its writer alike.
    static constexpr uint64_t MAX_FILE_BYTES = 64 * 1024;

    /// The stored best score, 0.0 when there is none or the file is unusable. Reads the file once
    /// per process (and user folder); afterwards the score last read or saved is the answer.
    double load_best_score();
    /// Hands the file writer the file with max(0, the value as a score), which it writes
    /// atomically; a failed write keeps the old file and logs a warning.
    void save_best_score(const eng::Variant& value);
    /// The best score after the update: the stored one when `value` is not above it (nothing is
    /// written), else `value`, which is then saved.
    double update_best_score(const eng::Variant& value);

    /// The file's full path in the user data folder.
    static std::string file_path();
    /// Test hook: the next load reads the file again (after it was changed behind our back).
    static void forget_known_score();

private:
    static double _clean_score(const eng::Variant& value);
    static double _read_best_score(const std::string& path);
};

}  // namespace game
