#include "engine/render/screenshot.h"

#include <png.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <optional>
#include <vector>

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

// Hands the PNG writer its rows top first; null when a row cannot be had (the file is then not
// kept).
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual const uint8_t* row(int y) = 0;
};

// Rows of pixels already in memory.
class HeldRows final : public RowSource {
public:
    HeldRows(const uint8_t* rgba, int width) : _rgba(rgba), _stride(static_cast<size_t>(width) * 4) {}
    const uint8_t* row(int y) override { return _rgba + _stride * static_cast<size_t>(y); }

private:
    const uint8_t* _rgba;
    size_t _stride;
};

// Rows read from the backend's finished frame a band at a time: the picture of a large window
// never needs a second frame-sized copy beside the renderer's own.
class BackendRows final : public RowSource {
public:
    static constexpr int BAND_ROWS = 64;

    explicit BackendRows(RenderBackend& backend) : _backend(backend) {}
    // Reads the first band, which also tells the frame's size; false when nothing can be read.
    bool open(int& width, int& height) {
        if (!read_band(0) || _band.empty()) {
            return false;
        }
        width = _width;
        height = _height;
        return true;
    }
    const uint8_t* row(int y) override {
        if ((y < _top || y >= _top + BAND_ROWS) && !read_band(y)) {
            return nullptr;
        }
        return _band.data() + static_cast<size_t>(y - _top) * _width * 4;
    }

private:
    bool read_band(int top) {
        int width = 0;
        int height = 0;
        if (!_backend.read_pixel_rows(top, BAND_ROWS, _band, width, height) || width <= 0 || height <= 0) {
            return false;
        }
        if (_width != 0 && (width != _width || height != _height)) {
            return false;
        }
        _width = width;
        _height = height;
        _top = top;
        return true;
    }

    RenderBackend& _backend;
    std::vector<uint8_t> _band;
    int _top = 0;
    int _width = 0;
    int _height = 0;
};

// Nothing with a destructor lives in this frame: libpng leaves it by a long jump on failure.
bool write_png(std::FILE* file, RowSource& rows, int width, int height, PngFault& fault) {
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
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rows.row(y);
        if (row == nullptr) {
            png_destroy_write_struct(&png, &info);
            std::snprintf(fault.message, sizeof(fault.message), "the renderer's pixels could not be read");
            return false;
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Writes `rows` to `path` through the player's one writer.
bool write_png_file(const std::string& path, RowSource& rows, int width, int height) {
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
            const bool written = write_png(file, rows, width, height, fault);
            // Closing flushes what the stream buffered; a short write shows here.
            const bool closed = std::fclose(file) == 0;
            if (written && !closed) {
                std::snprintf(fault.message, sizeof(fault.message), "error writing the file");
            }
            return written && closed;
        },
        Screenshot::MAX_PNG_BYTES);
    if (!ok) {
        const char* reason = fault.message[0] != '\0' ? fault.message : "the file could not be kept";
        Log::warning("Screenshot", "cannot write " + path + ": " + reason);
    }
    return ok;
}

}  // namespace

bool Screenshot::save_png(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        Log::warning("Screenshot", "cannot write " + path + ": no pixels");
        return false;
    }
    HeldRows rows(rgba.data(), width);
    return write_png_file(path, rows, width, height);
}

bool Screenshot::capture(RenderBackend& backend, const std::string& path) {
    BackendRows rows(backend);
    int width = 0;
    int height = 0;
    if (!rows.open(width, height)) {
        Log::warning("Screenshot", "cannot write " + path + ": the renderer has no pixels to read");
        return false;
    }
    return write_png_file(path, rows, width, height);
}

}  // namespace eng
