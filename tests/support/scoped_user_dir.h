#pragma once

#include <string>

#include "engine/core/paths.h"
#include "tests/support/scoped_temp_dir.h"

namespace test {

/// Points Paths' user data folder at a fresh temporary folder for the life of the object, so a
/// test can save, log and load without touching a real player's files. Restores lazy resolution
/// (from the environment) afterwards.
class ScopedUserDir {
public:
    ScopedUserDir() { eng::Paths::set_user_dir(_dir.path()); }
    ~ScopedUserDir() { eng::Paths::reset(); }
    ScopedUserDir(const ScopedUserDir&) = delete;
    ScopedUserDir& operator=(const ScopedUserDir&) = delete;

    /// The folder, without a trailing slash.
    const std::string& path() const { return _dir.path(); }
    std::string file(const std::string& name) const { return _dir.file(name); }

private:
    ScopedTempDir _dir;
};

}  // namespace test
