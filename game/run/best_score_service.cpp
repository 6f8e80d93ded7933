#include "game/run/best_score_service.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/background_file_writer.h"
#include "engine/core/clock.h"
#include "engine/core/dictionary.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/plain_file.h"
#include "game/core/score_value.h"

namespace game {

namespace {
constexpr const char* REPORTER = "BestScoreService";

/// The best score this process knows, for the file it was read from or written to. It is the
/// truth for every reader here: the file may lag behind it by the writer's interval.
struct KnownScore {
    std::string path;
    double score = 0.0;
};

std::optional<KnownScore>& known_score() {
    static std::optional<KnownScore> known;
    return known;
}
}  // namespace

void BestScoreService::forget_known_score() {
    known_score().reset();
}

std::string BestScoreService::file_path() {
    return eng::Paths::user_path(BEST_SCORE_PATH);
}

double BestScoreService::_clean_score(const eng::Variant& value) {
    return std::max(0.0, ScoreValue::from_variant(value));
}

double BestScoreService::load_best_score() {
    const std::string path = file_path();
    if (const std::optional<KnownScore>& known = known_score(); known && known->path == path) {
        return known->score;
    }
    const double score = _read_best_score(path);
    known_score() = KnownScore{path, score};
    return score;
}

double BestScoreService::_read_best_score(const std::string& path) {
    eng::BackgroundFileWriter::flush(path);
    const eng::PlainFile::Read file = eng::Paths::read_user_file(path, MAX_FILE_BYTES);
    if (file.outcome == eng::PlainFile::Outcome::MISSING) {
        return 0.0;
    }
    // Kept aside before anything is written: the next higher score would replace what the player had.
    const auto refuse = [&](const std::string& message) {
        eng::PlainFile::refuse(REPORTER, message, path, "the best score starts from 0", file.may_set_aside);
        return 0.0;
    };
    if (file.refused()) {
        return refuse("cannot use the best score file: it is " + file.reason);
    }
    std::string error;
    const std::optional<eng::Variant> parsed = eng::Json::parse(file.text, &error);
    if (!parsed || !parsed->is_dictionary()) {
        return refuse("failed to parse best score file: " +
                      (parsed ? "the top level is not an object" : error));
    }
    const eng::Dictionary& data = parsed->as_dictionary();
    const eng::Variant version = data.get("schema_version", int64_t{1});
    const int64_t version_number = version.is_number() ? version.as_int() : 0;
    if (version_number < 1 || version_number > SCHEMA_VERSION) {
        return refuse("incompatible schema version: " + eng::Log::printable(eng::Json::stringify(version)));
    }
    const eng::Variant* stored = data.lookup("best_score");
    if (stored != nullptr && !(stored->is_number() && std::isfinite(stored->as_float()))) {
        return refuse("best score is not a finite number: " +
                      eng::Log::printable(eng::Json::stringify(*stored)));
    }
    return stored != nullptr ? _clean_score(*stored) : 0.0;
}

void BestScoreService::save_best_score(const eng::Variant& value) {
    const double score = _clean_score(value);
    const std::string path = file_path();
    known_score() = KnownScore{path, score};
    eng::Dictionary data;
    data.set("schema_version", SCHEMA_VERSION);
    data.set("saved_at", eng::Clock::local_iso());
    data.set("best_score", score);
    eng::JsonStyle style;
    style.indent_tabs = true;
    style.sort_keys = true;
    // Called on every scoring hit while a round beats its best: only the text is made here, and
    // the file writer keeps the latest of them.
    eng::BackgroundFileWriter::write_user_file(path, eng::Json::stringify(data, style), MAX_FILE_BYTES,
                                               REPORTER, "failed to write best score file: " + path);
}

double BestScoreService::update_best_score(const eng::Variant& value) {
    const double score = _clean_score(value);
    const double current = load_best_score();
    if (score <= current) {
        return current;
    }
    save_best_score(score);
    return score;
}

}  // namespace game
