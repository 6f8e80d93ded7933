#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

namespace test {

/// A fresh folder under the system's temporary folder, removed with everything in it on
/// destruction. Unique per process and per instance, so tests running in parallel never meet.
class ScopedTempDir {
public:
    ScopedTempDir() {
        static std::atomic<unsigned> counter{0};
        _path = (std::filesystem::temp_directory_path() /
                 ("brimwold_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter.fetch_add(1))))
                    .string();
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
        std::filesystem::create_directories(_path, ec);
    }
    ~ScopedTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;

    /// The folder, without a trailing slash.
    const std::string& path() const { return _path; }
    /// `path()` + "/" + `name`.
    std::string file(const std::string& name) const { return _path + "/" + name; }

private:
    std::string _path;
};

}  // namespace test
