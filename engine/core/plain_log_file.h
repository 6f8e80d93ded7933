#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace eng {

/// A file the game grows line by line on a switch's say (the test log, the shot reports): the
/// appending side of the player's one writer (PlainFile), under the same rules. It is only ever a
/// new plain file in a folder that already exists (nothing is made on the way), made where nothing
/// stands yet and never through a link, so it can neither replace nor block on nor write through
/// what someone put at its name; and it never grows past its cap, so a run left going cannot fill
/// the disk.
///
/// One owner, one thread at a time. Every line is flushed at once, so a killed run keeps what it
/// wrote.
class PlainLogFile {
public:
    /// How many names ("<stem>_2", "_3", ...) are tried when the first is taken: enough for any
    /// burst of logs within one second; past it something is wrong with the folder.
    static constexpr int MAX_NAME_ATTEMPTS = 1000;

    PlainLogFile() = default;
    ~PlainLogFile();
    PlainLogFile(const PlainLogFile&) = delete;
    PlainLogFile& operator=(const PlainLogFile&) = delete;

    /// Closes what is open and makes "<folder>/<stem><suffix>", or the first free of
    /// "<stem>_2<suffix>", "<stem>_3<suffix>", ... (mode 0600). `reporter` names the owner in the
    /// one warning a full log gives. False, with errno set, when no file could be made: ENOENT when
    /// the folder is not there, EEXIST when every name was taken.
    bool open_new(const std::string& folder, std::string_view stem, std::string_view suffix,
                  uint64_t max_bytes, std::string_view reporter);
    /// Appends `line` and a newline. A line that would take the file past its cap is dropped; the
    /// first one dropped logs one warning naming the file and the cap, later ones are dropped
    /// quietly. False when the line was not written (closed, full, or the write failed).
    bool append_line(std::string_view line);
    void close();

    bool is_open() const { return _file != nullptr; }
    /// The file being written, or "" when none is open.
    const std::string& path() const { return _path; }
    /// Bytes written so far.
    uint64_t size() const { return _written; }
    /// True once a line was dropped for the cap.
    bool is_full() const { return _full; }

private:
    std::FILE* _file = nullptr;
    std::string _path;
    std::string _reporter;
    uint64_t _max_bytes = 0;
    uint64_t _written = 0;
    bool _full = false;
};

}  // namespace eng
