#include "engine/render/picture_cache.h"

#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <future>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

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

// The pixels of the cached file at `path` when it holds this executable's picture of that size.
std::optional<PixelBytes> read_pixels(const std::string& path, int width, int height) {
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    const PlainFile::Read read = Paths::read_user_file(path, bytes + HEADER_BYTES);
    if (!read.ok()) {
        return std::nullopt;
    }
    const std::string expected = header(width, height);
    if (read.text.size() != expected.size() + bytes ||
        std::string_view(read.text).substr(0, expected.size()) != expected) {
        return std::nullopt;
    }
    PixelBytes pixels;
    pixels.resize(bytes);
    std::memcpy(pixels.data(), read.text.data() + expected.size(), bytes);
    return pixels;
}

using PixelsAhead = std::shared_ptr<std::future<std::optional<PixelBytes>>>;

}  // namespace

TextureRef PictureCache::painted(const std::string& name, int width, int height,
                                 std::function<void(Texture&)> paint) {
    if (!is_safe_name(name)) {
        return Texture::painted(width, height, std::move(paint));
    }
    // In a process that draws, a picture is made because it is about to be drawn: its file is read
    // on a thread of its own meanwhile, so that the frame that first shows it finds the pixels
    // read (the home screen's first frame would otherwise wait for each of its pictures in turn).
    PixelsAhead ahead;
    if (Texture::is_drawn_anywhere() && g_enabled.load() && !executable_key().empty()) {
        std::string path = Paths::user_path(std::string(FOLDER) + name + ".rgba");
        try {
            ahead = std::make_shared<std::future<std::optional<PixelBytes>>>(std::async(
                std::launch::async,
                [path = std::move(path), width, height] { return read_pixels(path, width, height); }));
        } catch (const std::system_error&) {
            // No thread to spare: the file is read when the picture is first drawn, as without one.
            ahead.reset();
        }
    }
    return Texture::painted(width, height, [name, ahead, paint = std::move(paint)](Texture& texture) {
        if (!g_enabled.load() || executable_key().empty()) {
            paint(texture);
            return;
        }
        const std::string path = Paths::user_path(std::string(FOLDER) + name + ".rgba");
        // Read ahead the first time only: a copy made again later reads the file as it is then.
        std::optional<PixelBytes> read =
            ahead && ahead->valid() ? ahead->get() : read_pixels(path, texture.width(), texture.height());
        if (read) {
            PixelBytes& pixels = texture.mutable_pixels();
            pixels.swap(*read);
            texture.mark_changed();
            g_reads.fetch_add(1);
            return;
        }
        paint(texture);
        const PixelBytes& pixels = texture.pixels();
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
