#include "engine/render/picture_cache.h"

#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <string_view>

#include "engine/core/background_file_writer.h"
#include "engine/core/paths.h"

namespace eng {

namespace {

constexpr const char* FOLDER = "cache/pictures/";
constexpr const char* MAGIC = "BWPIC1";
// Room for the header line before the pixels.
constexpr uint64_t HEADER_BYTES = 128;

std::atomic<bool> g_enabled{true};
std::atomic<int> g_reads{0};

// The executable's size and time: a rebuilt game paints its pictures again.
const std::string& executable_key() {
    static const std::string key = [] {
        struct stat info {};
        if (::stat("/proc/self/exe", &info) != 0) {
            return std::string();
        }
        return std::to_string(static_cast<long long>(info.st_size)) + "-" +
               std::to_string(static_cast<long long>(info.st_mtim.tv_sec)) + "." +
               std::to_string(static_cast<long long>(info.st_mtim.tv_nsec));
    }();
    return key;
}

bool is_safe_name(const std::string& name) {
    if (name.empty() || name.front() == '.') {
        return false;
    }
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-' || c == '.';
        if (!plain) {
            return false;
        }
    }
    return true;
}

std::string header(int width, int height) {
    return std::string(MAGIC) + " " + executable_key() + " " + std::to_string(width) + " " +
           std::to_string(height) + "\n";
}

bool read_into(const std::string& path, Texture& texture) {
    const size_t bytes = static_cast<size_t>(texture.width()) * texture.height() * 4;
    const PlainFile::Read read = Paths::read_user_file(path, bytes + HEADER_BYTES);
    if (!read.ok()) {
        return false;
    }
    const std::string expected = header(texture.width(), texture.height());
    if (read.text.size() != expected.size() + bytes ||
        std::string_view(read.text).substr(0, expected.size()) != expected) {
        return false;
    }
    texture.blit(0, 0, texture.width(), texture.height(),
                 reinterpret_cast<const uint8_t*>(read.text.data() + expected.size()), texture.width() * 4);
    return true;
}

}  // namespace

TextureRef PictureCache::painted(const std::string& name, int width, int height,
                                 std::function<void(Texture&)> paint) {
    if (!is_safe_name(name)) {
        return Texture::painted(width, height, std::move(paint));
    }
    return Texture::painted(width, height, [name, paint = std::move(paint)](Texture& texture) {
        if (!g_enabled.load() || executable_key().empty()) {
            paint(texture);
            return;
        }
        const std::string path = Paths::user_path(std::string(FOLDER) + name + ".rgba");
        if (read_into(path, texture)) {
            g_reads.fetch_add(1);
            return;
        }
        paint(texture);
        const std::vector<uint8_t>& pixels = texture.pixels();
        std::string text = header(texture.width(), texture.height());
        text.append(reinterpret_cast<const char*>(pixels.data()), pixels.size());
        const uint64_t cap = pixels.size() + HEADER_BYTES;
        BackgroundFileWriter::write_user_file(path, std::move(text), cap, "PictureCache",
                                              "cannot store the picture " + name);
    });
}

void PictureCache::set_enabled(bool enabled) {
    g_enabled.store(enabled);
}

int PictureCache::read_count() {
    return g_reads.load();
}

}  // namespace eng
