/*
 * Keeps one self-describing file per program: a text line with the format, three lengths and a
 * checksum, then the driver, the sources and the binary back to back. `store` builds that text and
 * queues it for writing. `read` parses the line, compares the stored driver and sources with the
 * caller's, then rebuilds the line and demands that it be identical. The two share `path_for` and
 * `header`, so a change of layout must reach the parsing in `read` and the appends in `store`
 * together. One atomic switch turns both into no-ops.
 */
#include "engine/render/program_binary_cache.h"

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <string>

#include "engine/core/background_file_writer.h"
#include "engine/core/paths.h"

namespace eng {

namespace {

constexpr const char* FOLDER = "cache/programs/";
// Seven characters, which is what `%7s` and the eight-byte buffer in `read` can hold; a longer
// word would never compare equal there.
constexpr const char* MAGIC = "BWPROG1";
// Far above any program of the game (a few kilobytes of sources, tens of kilobytes of binary).
constexpr uint64_t MAX_FILE_BYTES = 8ull * 1024 * 1024;

std::atomic<bool> g_enabled{true};

uint64_t fnv1a(std::string_view bytes) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : bytes) {
        // Without the cast, a byte above 0x7f could be sign-extended and flip the high bits of the
        // hash as well.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string hex(uint64_t value) {
    // Sixteen digits and the terminator. Zero padding keeps the width fixed: 255 becomes
    // "00000000000000ff".
    char text[17];
    std::snprintf(text, sizeof(text), "%016" PRIx64, value);
    return text;
}

std::string header(uint32_t format, size_t driver, size_t sources, size_t binary, uint64_t checksum) {
    return std::string(MAGIC) + " " + std::to_string(format) + " " + std::to_string(driver) + " " +
           std::to_string(sources) + " " + std::to_string(binary) + " " + hex(checksum) + "\n";
}

}  // namespace

// The driver has no part in the name, so the same sources stored under another driver replace the
// earlier file.
std::string ProgramBinaryCache::path_for(std::string_view sources) {
    return Paths::user_path(std::string(FOLDER) + hex(fnv1a(sources)) + ".bin");
}

std::optional<ProgramBinaryCache::Binary> ProgramBinaryCache::read(std::string_view driver,
                                                                   std::string_view sources) {
    if (!g_enabled.load()) {
        return std::nullopt;
    }
    const PlainFile::Read read = Paths::read_user_file(path_for(sources), MAX_FILE_BYTES);
    if (!read.ok()) {
        return std::nullopt;
    }
    const std::string& text = read.text;
    const size_t line_end = text.find('\n');
    if (line_end == std::string::npos) {
        return std::nullopt;
    }
    unsigned format = 0;
    unsigned long long driver_bytes = 0;
    unsigned long long source_bytes = 0;
    unsigned long long binary_bytes = 0;
    char checksum[17] = {0};
    const std::string line = text.substr(0, line_end);
    char magic[8] = {0};
    if (std::sscanf(line.c_str(), "%7s %u %llu %llu %llu %16s", magic, &format, &driver_bytes, &source_bytes,
                    &binary_bytes, checksum) != 6 ||
        std::string_view(magic) != MAGIC) {
        return std::nullopt;
    }
    // Every length is checked against what the file holds before any of them is used.
    const uint64_t body = text.size() - line_end - 1;
    // The lengths must fill the body exactly: a driver of 20 bytes, sources of 100 and a binary of
    // 500 need 620 bytes after the line.
    if (driver_bytes != driver.size() || source_bytes != sources.size() || binary_bytes == 0 ||
        driver_bytes + source_bytes + binary_bytes != body) {
        return std::nullopt;
    }
    const std::string_view rest = std::string_view(text).substr(line_end + 1);
    // The file name is only a hash, so two different sources can share it; comparing the full text
    // turns such a collision into a miss.
    if (rest.substr(0, driver.size()) != driver || rest.substr(driver.size(), sources.size()) != sources) {
        return std::nullopt;
    }
    // The line written for what the file holds must be the line the file begins with: that checks
    // the binary's checksum, and refuses a line with anything else in it.
    const std::string_view binary = rest.substr(driver.size() + sources.size());
    if (std::string_view(text).substr(0, line_end + 1) !=
        header(format, driver.size(), sources.size(), binary.size(), fnv1a(binary))) {
        return std::nullopt;
    }
    return Binary{format, std::string(binary)};
}

void ProgramBinaryCache::store(std::string_view driver, std::string_view sources, const Binary& binary) {
    if (!g_enabled.load() || binary.bytes.empty()) {
        return;
    }
    std::string text =
        header(binary.format, driver.size(), sources.size(), binary.bytes.size(), fnv1a(binary.bytes));
    text.reserve(text.size() + driver.size() + sources.size() + binary.bytes.size());
    text.append(driver);
    text.append(sources);
    text.append(binary.bytes);
    // `read` applies the same cap, so a larger file could never be loaded back.
    if (text.size() > MAX_FILE_BYTES) {
        return;
    }
    BackgroundFileWriter::write_user_file(path_for(sources), std::move(text), MAX_FILE_BYTES, "GlBackend",
                                          "cannot store a compiled program");
}

void ProgramBinaryCache::set_enabled(bool enabled) {
    g_enabled.store(enabled);
}

bool ProgramBinaryCache::is_enabled() {
    return g_enabled.load();
}

}  // namespace eng
