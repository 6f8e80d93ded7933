#include "engine/platform/app_config.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/core/files.h"
#include "engine/core/rng.h"

namespace eng {

namespace {

bool starts_with(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

/// A number of seconds from 0 to MAX_SWITCH_SECONDS written in full (no trailing junk).
std::optional<double> parse_seconds(std::string_view text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(value) ||
        value < 0.0 || value > AppConfig::MAX_SWITCH_SECONDS) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

AppConfig AppConfig::parse(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i] != nullptr ? argv[i] : "");
    }
    AppConfig config = parse(args);
    config.check_environment();
    return config;
}

void AppConfig::check_environment() {
    // A seed that does not parse would run unseeded and still pass; the Rng names the value.
    const char* seed = std::getenv("BRIMWOLD_TEST_SEED");
    if (seed != nullptr && seed[0] != '\0' && !Rng::test_seed_from_environment()) {
        errors.push_back("bad value for BRIMWOLD_TEST_SEED (want a decimal integer): " + std::string(seed));
    }
    // The picture goes where it was asked: a folder that is not there is a typo, not a request to
    // make folders anywhere on the disk, and a device, a FIFO or a link there is not ours to replace.
    if (screenshot_path) {
        if (std::optional<std::string> refusal = Files::output_refusal(*screenshot_path)) {
            errors.push_back("bad value for --screenshot: " + *refusal);
        }
    }
}

AppConfig AppConfig::parse(const std::vector<std::string>& args) {
    AppConfig config;
    config.args = args;
    for (const std::string& arg : args) {
        const std::string_view a(arg);
        if (a == "--version") {
            config.show_version = true;
        } else if (a == "--headless") {
            config.headless = true;
        } else if (a == "--render-offscreen") {
            config.render_offscreen = true;
        } else if (a == "--report-first-frame") {
            config.report_first_frame = true;
        } else if (a == "--fullscreen") {
            config.window_mode = WindowMode::FULLSCREEN;
        } else if (a == "--maximized") {
            config.window_mode = WindowMode::MAXIMIZED;
        } else if (a == "--windowed") {
            config.window_mode = WindowMode::WINDOWED;
        } else if (starts_with(a, "--quit-after=")) {
            const std::string_view value = a.substr(13);
            if (auto seconds = parse_seconds(value)) {
                config.quit_after_seconds = *seconds;
            } else {
                config.errors.push_back("bad value for --quit-after (want 0 to 86400 seconds): " +
                                        std::string(value));
            }
        } else if (starts_with(a, "--screenshot=")) {
            const std::string_view value = a.substr(13);
            // The time follows the last '@', so a path may itself contain one.
            const size_t at = value.rfind('@');
            const std::optional<double> seconds =
                at == std::string_view::npos ? std::nullopt : parse_seconds(value.substr(at + 1));
            if (at == 0 || !seconds) {
                config.errors.push_back(
                    "bad value for --screenshot (want PATH@SECONDS, 0 to 86400 seconds): " +
                    std::string(value));
            } else {
                config.screenshot_path = std::string(value.substr(0, at));
                config.screenshot_seconds = *seconds;
            }
        }
    }
    return config;
}

}  // namespace eng
