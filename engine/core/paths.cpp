#include "engine/core/paths.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>

#include "engine/core/background_file_writer.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

namespace eng {

namespace {

constexpr const char* PREFS_ORG = "brimwold";
constexpr const char* PREFS_APP = "brimwold";

std::optional<std::string>& content_slot() {
    static std::optional<std::string> dir;
    return dir;
}

std::optional<std::string>& user_slot() {
    static std::optional<std::string> dir;
    return dir;
}

std::string with_trailing_slash(std::string dir) {
    if (dir.empty()) {
        return "./";
    }
    if (dir.back() != '/') {
        dir.push_back('/');
    }
    return dir;
}

std::optional<std::string> env_dir(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] == '\0') {
        return std::nullopt;
    }
    return with_trailing_slash(value);
}

std::string resolve_content_dir() {
    if (std::optional<std::string> dir = env_dir("BRIMWOLD_CONTENT_DIR")) {
        return *dir;
    }
    char* base = SDL_GetBasePath();
    if (base == nullptr) {
        Log::warning("Paths", "cannot find the executable's folder; using ./content/");
        return "./content/";
    }
    std::string dir = with_trailing_slash(base) + "content/";
    SDL_free(base);
    return dir;
}

std::string resolve_user_dir() {
    if (std::optional<std::string> dir = env_dir("BRIMWOLD_USER_DIR")) {
        return *dir;
    }
    char* pref = SDL_GetPrefPath(PREFS_ORG, PREFS_APP);
    if (pref == nullptr) {
        // Writing next to the working directory is better than losing the player's progress.
        Log::warning("Paths", "cannot find the preferences folder; using ./user_data/");
        return "./user_data/";
    }
    std::string dir = with_trailing_slash(pref);
    SDL_free(pref);
    return dir;
}

void ensure_exists(const std::string& dir) {
    if (!Files::is_dir(dir) && !Files::make_dirs(dir)) {
        Log::error("Paths", "cannot create the user data folder " + dir);
    }
}

// `path` with every link and ".." resolved, or nullopt when the result lies outside `root`. The
// root itself counts as inside only when `root_itself` is true.
std::optional<std::string> resolve_inside(const std::string& root_dir, const std::filesystem::path& path,
                                          bool root_itself = false) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The root's own resolution is kept: loading the catalogue resolves thousands of paths
    // under one root. A root moved behind a link later only makes paths under it refused.
    thread_local std::string last_root_dir;
    thread_local fs::path last_root;
    if (root_dir != last_root_dir || last_root.empty()) {
        fs::path made = fs::weakly_canonical(fs::path(root_dir), ec);
        if (ec) {
            return std::nullopt;
        }
        last_root = std::move(made);
        last_root_dir = root_dir;
    }
    const fs::path& root = last_root;
    const fs::path resolved = fs::weakly_canonical(path, ec);
    if (ec) {
        return std::nullopt;
    }
    // Compared part by part, so "content_old/x" is not taken for a file inside "content".
    const fs::path inside = resolved.lexically_relative(root);
    if (inside.empty() || *inside.begin() == "..") {
        return std::nullopt;
    }
    if (*inside.begin() == "." && !root_itself) {
        return std::nullopt;
    }
    return resolved.string();
}

// Enough for every folder the shipped content has; a larger set starts the cache again.
constexpr size_t MAX_CACHED_CONTENT_FOLDERS = 256;

constexpr const char* LEADS_OUTSIDE = "a link on the path leads outside the user folder";

// The file's own name in its resolved folder; nullopt when a folder on the path leads outside the
// user folder. The name itself is not resolved: whatever stands there is the reader's and the
// writer's to judge, and a link there is never followed.
std::optional<std::string> user_file_in_folder(const std::string& path) {
    const std::filesystem::path file(path);
    const std::optional<std::string> folder = resolve_inside(Paths::user_dir(), file.parent_path(), true);
    if (!folder || file.filename().empty()) {
        return std::nullopt;
    }
    return (std::filesystem::path(*folder) / file.filename()).string();
}

PlainFile::Read checked_user_file(const std::string& path, uint64_t max_bytes, bool with_text) {
    const std::optional<std::string> file = user_file_in_folder(path);
    if (!file) {
        PlainFile::Read result;
        result.outcome = PlainFile::Outcome::REFUSED;
        result.reason = "behind a link that leads outside the user folder";
        result.may_set_aside = false;
        return result;
    }
    PlainFile::Read result =
        with_text ? PlainFile::read(*file, max_bytes) : PlainFile::examine(*file, max_bytes);
    if (result.is_link && !resolve_inside(Paths::user_dir(), std::filesystem::path(*file))) {
        result.reason = "a link leading outside the user folder, not a regular file";
    }
    return result;
}

}  // namespace

const std::string& Paths::content_dir() {
    std::optional<std::string>& slot = content_slot();
    if (!slot) {
        slot = resolve_content_dir();
    }
    return *slot;
}

const std::string& Paths::user_dir() {
    std::optional<std::string>& slot = user_slot();
    if (!slot) {
        slot = resolve_user_dir();
        ensure_exists(*slot);
    }
    return *slot;
}

namespace {

// `folder` (a folder at or below the content root, named without ".." or links resolved) with
// every link resolved, or nullopt when it lies outside the content. Each shipped folder is
// resolved once, from its parent's resolution and one look at the folder itself.
std::optional<std::string> resolved_content_folder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    thread_local std::string folders_root;
    thread_local std::unordered_map<std::string, std::optional<std::string>> folders;
    const std::string& root = Paths::content_dir();
    if (folders_root != root || folders.size() > MAX_CACHED_CONTENT_FOLDERS) {
        folders.clear();
        folders_root = root;
    }
    const std::string key = folder.string();
    if (const auto found = folders.find(key); found != folders.end()) {
        return found->second;
    }
    std::optional<std::string> resolved;
    const fs::path root_path = fs::path(root).parent_path();  // the root without its final slash
    std::error_code ec;
    if (folder == root_path || folder.parent_path() == folder ||
        fs::is_symlink(fs::symlink_status(folder, ec))) {
        resolved = resolve_inside(root, folder, true);
    } else if (const std::optional<std::string> parent = resolved_content_folder(folder.parent_path())) {
        resolved = (fs::path(*parent) / folder.filename()).string();
    }
    folders.emplace(key, resolved);
    return resolved;
}

}  // namespace

std::string Paths::content_path(std::string_view rel) {
    return content_dir() + std::string(rel);
}

std::optional<std::string> Paths::resolve_content_path(std::string_view rel) {
    if (rel.empty() || std::filesystem::path(rel).is_absolute()) {
        return std::nullopt;
    }
    namespace fs = std::filesystem;
    const fs::path path = fs::path(content_dir()) / fs::path(rel);
    // Loading the catalogue resolves a thousand files in a handful of folders, and resolving a
    // path asks the kernel about every part of it: the shipped folders are resolved once each.
    // A path with ".." or a file that is itself a link is resolved whole, as any other path.
    const fs::path leaf = path.filename();
    const bool plain_parts = std::none_of(path.begin(), path.end(),
                                          [](const fs::path& part) { return part == ".." || part == "."; });
    std::error_code ec;
    if (!plain_parts || leaf.empty() || fs::is_symlink(fs::symlink_status(path, ec))) {
        return resolve_inside(content_dir(), path);
    }
    const std::optional<std::string> folder = resolved_content_folder(path.parent_path());
    if (!folder) {
        return std::nullopt;
    }
    return (fs::path(*folder) / leaf).string();
}

PlainFile::Read Paths::read_user_file(const std::string& path, uint64_t max_bytes) {
    return checked_user_file(path, max_bytes, true);
}

PlainFile::Read Paths::examine_user_file(const std::string& path, uint64_t max_bytes) {
    return checked_user_file(path, max_bytes, false);
}

bool Paths::write_user_file(const std::string& path, std::string_view text, uint64_t max_bytes) {
    const std::optional<std::string> file = user_file_in_folder(path);
    if (!file) {
        Log::error("Paths", "refused to write " + Log::printable(path) + ": " + LEADS_OUTSIDE);
        return false;
    }
    return PlainFile::write(*file, text, max_bytes);
}

std::string Paths::user_path(std::string_view rel) {
    return user_dir() + std::string(rel);
}

void Paths::set_content_dir(std::string dir) {
    content_slot() = with_trailing_slash(std::move(dir));
}

void Paths::set_user_dir(std::string dir) {
    BackgroundFileWriter::flush_all();
    user_slot() = with_trailing_slash(std::move(dir));
    ensure_exists(*user_slot());
}

void Paths::reset() {
    BackgroundFileWriter::flush_all();
    content_slot().reset();
    user_slot().reset();
}

}  // namespace eng
