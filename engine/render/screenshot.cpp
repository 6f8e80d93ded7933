#include "engine/render/screenshot.h"

#include <png.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <optional>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/plain_file.h"
#include "engine/render/render_backend.h"

namespace eng {

namespace {

// libpng reports through a callback that must not return; the message is kept for the one line.
struct PngFault {
    std::jmp_buf jump;
    char message[256] = {};
};

void on_png_error(png_structp png, png_const_charp message) {
    auto* fault = static_cast<PngFault*>(png_get_error_ptr(png));
    std::snprintf(fault->message, sizeof(fault->message), "%s",
                  message != nullptr ? message : "libpng error");
    std::longjmp(fault->jump, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

// Nothing with a destructor lives in this frame: libpng leaves it by a long jump on failure.
bool write_png(std::FILE* file, const uint8_t* rgba, int width, int height, PngFault& fault) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &fault, on_png_error, on_png_warning);
    if (png == nullptr) {
        std::snprintf(fault.message, sizeof(fault.message), "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(fault.message, sizeof(fault.message), "out of memory");
        return false;
    }
    if (setjmp(fault.jump) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int row = 0; row < height; ++row) {
        png_write_row(png, rgba + stride * static_cast<size_t>(row));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool Screenshot::save_png(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        Log::warning("Screenshot", "cannot write " + path + ": no pixels");
        return false;
    }
    // Only a plain file in a folder that is there: the picture never makes folders, and never
    // takes the place of a device, a FIFO or a link someone put at its path.
    if (std::optional<std::string> refusal = Files::output_refusal(path)) {
        Log::warning("Screenshot", "cannot write " + path + ": " + *refusal);
        return false;
    }
    PngFault fault;
    // Through the player's one writer: private, atomic, never over a link, FIFO or device that
    // turned up since the look above, and never past the cap.
    const bool ok = PlainFile::write_with(
        path,
        [&](int fd) {
            const int copy = ::dup(fd);
            std::FILE* file = copy >= 0 ? ::fdopen(copy, "wb") : nullptr;
            if (file == nullptr) {
                if (copy >= 0) {
                    ::close(copy);
                }
                std::snprintf(fault.message, sizeof(fault.message), "cannot open the file for writing");
                return false;
            }
            const bool written = write_png(file, rgba.data(), width, height, fault);
            // Closing flushes what the stream buffered; a short write shows here.
            const bool closed = std::fclose(file) == 0;
            if (written && !closed) {
                std::snprintf(fault.message, sizeof(fault.message), "error writing the file");
            }
            return written && closed;
        },
        MAX_PNG_BYTES);
    if (!ok) {
        const char* reason = fault.message[0] != '\0' ? fault.message : "the file could not be kept";
        Log::warning("Screenshot", "cannot write " + path + ": " + reason);
    }
    return ok;
}

bool Screenshot::capture(RenderBackend& backend, const std::string& path) {
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;
    if (!backend.read_pixels(rgba, width, height)) {
        Log::warning("Screenshot", "cannot write " + path + ": the renderer has no pixels to read");
        return false;
    }
    return save_png(path, rgba, width, height);
}

}  // namespace eng
