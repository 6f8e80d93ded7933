/*
 * Creates a file under the first free name and appends whole lines to it until a byte cap is
 * reached. open_new resets the byte count, the cap and the full flag, and append_line checks and
 * updates them with each line. close ends the stream and clears the path but leaves the count and
 * the flag, so both can still be read until the next open_new.
 */
#include "engine/core/plain_log_file.h"

#include <cerrno>
#include <filesystem>

#include "engine/core/files.h"
#include "engine/core/joined_text.h"
#include "engine/core/log.h"

namespace eng {

PlainLogFile::~PlainLogFile() {
    close();
}

bool PlainLogFile::open_new(const std::string& folder, std::string_view stem, std::string_view suffix,
                            uint64_t max_bytes, std::string_view reporter) {
    close();
    _reporter = std::string(reporter);
    _max_bytes = max_bytes;
    _written = 0;
    _full = false;
    const std::filesystem::path dir(folder);
    for (int attempt = 1; attempt <= MAX_NAME_ATTEMPTS; ++attempt) {
        std::string name(stem);
        if (attempt > 1) {
            name += eng::joined_text({"_", std::to_string(attempt)});
        }
        name += suffix;
        const std::string path = (dir / name).string();
        // O_EXCL|O_NOFOLLOW: whatever already has the name (another run's log, a planted link, a
        // FIFO) is left alone and the next name is tried; a missing folder is not made.
        errno = 0;
        _file = Files::create_private(path);
        if (_file != nullptr) {
            _path = path;
            return true;
        }
        // Only a taken name is worth another try. errno was cleared before the call, so an EEXIST
        // left by earlier work cannot be mistaken for one.
        if (errno != EEXIST) {
            return false;
        }
    }
    errno = EEXIST;
    return false;
}

bool PlainLogFile::append_line(std::string_view line) {
    if (_file == nullptr || _full) {
        return false;
    }
    // The 1 is the newline. With a cap of 10, two lines of 4 characters fill the file exactly (5 +
    // 5), and a third is dropped. From then on shorter lines are dropped too, so the file has no
    // gaps before its end.
    if (_written + line.size() + 1 > _max_bytes) {
        _full = true;
        Log::warning(_reporter, Log::printable(_path) + " reached its cap of " + std::to_string(_max_bytes) +
                                    " bytes; later lines are not written to it");
        return false;
    }
    const bool written = std::fwrite(line.data(), 1, line.size(), _file) == line.size() &&
                         std::fputc('\n', _file) != EOF && std::fflush(_file) == 0;
    // Counted even after a failed write, since part of the line may be in the file.
    _written += line.size() + 1;
    return written;
}

void PlainLogFile::close() {
    if (_file != nullptr) {
        std::fclose(_file);
        _file = nullptr;
    }
    _path.clear();
}

}  // namespace eng
