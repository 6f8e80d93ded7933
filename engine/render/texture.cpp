/*
 * Holds RGBA8 pixels whose CPU copy may come late or go away. A painter runs at the first access
 * to the pixels, and once `mark_uploaded` is called, a texture with a source frees its copy and
 * remakes it on demand in `ensure_pixels`. Writes pass through `touch_rows`, which raises the
 * version, widens the changed row span and, outside a remake, forgets the source. While the copy
 * is away, `blit_into_source` queues blocks instead, which `patches_since` offers for upload. Much
 * of this state changes in const methods, so even a read can run a painter.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/render/gpu_release_list.h"
#include "engine/render/picture_page.h"

namespace eng {

namespace {

std::atomic<uint64_t> g_next_id{1};
std::atomic<size_t> g_cpu_bytes{0};
GpuReleaseList& released() {
    // Allocated and never deleted, so a texture destroyed during static teardown can still report
    // its id.
    static GpuReleaseList* instance = new GpuReleaseList();
    return *instance;
}

uint8_t to_byte(float v) {
    // Clamped first, so never negative: adding a half rounds to nearest without a call.
    // NOLINTNEXTLINE(bugprone-incorrect-roundings)
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

// Sizes below 1 are raised to 1, so no texture has an empty area.
Texture::Texture(int width, int height)
    : _width(std::max(1, width)), _height(std::max(1, height)), _id(g_next_id.fetch_add(1)) {
    hold_pixels(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4);
}

void Texture::hold_pixels(size_t bytes) const {
    // Always a fresh block, so the bytes are clear however the last copy was used.
    PixelBytes fresh;
    if (bytes > 0) {
        fresh.resize(bytes);
    }
    // The old block leaves with `fresh`, so `hold_pixels(0)` gives up the memory rather than
    // keeping an empty buffer's capacity.
    _pixels.swap(fresh);
    _written_y0 = 0;
    _written_y1 = 0;
    _written_unknown = false;
    g_cpu_bytes.fetch_add(bytes);
    g_cpu_bytes.fetch_sub(_held_bytes);
    _held_bytes = bytes;
}

uint64_t Texture::created_count() {
    // Ids start at 1: after three textures the counter stands at 4 and this returns 3.
    return g_next_id.load() - 1;
}

size_t Texture::total_cpu_bytes() {
    return g_cpu_bytes.load();
}

void Texture::set_source(std::function<void(Texture&)> make) {
    _source = std::move(make);
}

std::shared_ptr<Texture> Texture::painted(int width, int height, std::function<void(Texture&)> paint) {
    // Built at the smallest size, then given its real one with no pixels held, so the full block
    // is not allocated until something needs it. The painter is kept twice: `_paint` serves the
    // first painting and is used up, `_source` stays for remaking a dropped copy. Without a
    // painter the block is allocated at once.
    auto texture = std::make_shared<Texture>(0, 0);
    texture->_width = std::max(1, width);
    texture->_height = std::max(1, height);
    texture->hold_pixels(0);
    texture->_source = paint;
    texture->_paint = std::move(paint);
    if (!texture->_paint) {
        texture->hold_pixels(static_cast<size_t>(texture->_width) * texture->_height * 4);
    }
    return texture;
}

void Texture::ensure_painted() const {
    // A copy the GPU already holds is what a load would paint: making it again only costs memory
    // until the next upload drops it, and a warm-up asks for every picture of a round.
    if (_dropped) {
        return;
    }
    ensure_pixels();
}

void Texture::ensure_pixels() const {
    if (_dropped) {
        // The same pixels as the GPU holds: the version stays, so nothing uploads again.
        _dropped = false;
        // Keeps `touch_rows` from clearing `_source` while that very function is running.
        _remaking = true;
        hold_pixels(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4);
        // The source's writes raise the version through `touch_rows`; putting the old value back
        // keeps the remake from looking like a change.
        const uint64_t version = _version;
        _source(const_cast<Texture&>(*this));
        const_cast<Texture*>(this)->_version = version;
        // Blocks written while the copy was away are in the remade copy, not yet on the GPU's.
        _dirty_y0 = 0;
        _dirty_y1 = 0;
        for (const Patch& patch : _patches) {
            // The first patch sets the span and later ones widen it: rows 10 to 15, then 2 to 5,
            // give 2 to 15.
            _dirty_y0 = _dirty_y1 <= _dirty_y0 ? patch.y : std::min(_dirty_y0, patch.y);
            _dirty_y1 = std::max(_dirty_y1, patch.y + patch.h);
        }
        std::vector<Patch>().swap(_patches);
        _remaking = false;
        return;
    }
    if (!_paint) {
        return;
    }
    // Taken first, so the painter's own pixel writes do not paint again.
    const std::function<void(Texture&)> paint = std::move(_paint);
    // A moved-from function has an unspecified state, so it is emptied explicitly; the test above
    // relies on that.
    _paint = nullptr;
    hold_pixels(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4);
    _remaking = true;
    // Only textures made through `painted` get here, and those are never const objects.
    paint(const_cast<Texture&>(*this));
    _remaking = false;
}

Texture::~Texture() {
    if (_page) {
        _page->forget(*this);
    }
    // Takes this texture's bytes off the process-wide total before its id is reported.
    hold_pixels(0);
    released().report(_id);
}

void Texture::set_release_tracking(bool on) {
    released().set_tracking(on);
}

bool Texture::is_drawn_anywhere() {
    return released().is_tracking();
}

std::vector<uint64_t> Texture::take_released_ids() {
    return released().take();
}

uint32_t Texture::get_pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return 0;
    }
    ensure_pixels();
    const uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
    // Red lands in the top byte: 255, 128, 0, 255 reads as 0xFF8000FF.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

void Texture::set_pixel(int x, int y, uint32_t rgba) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return;
    }
    ensure_pixels();
    uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
    p[0] = static_cast<uint8_t>(rgba >> 24);
    p[1] = static_cast<uint8_t>(rgba >> 16);
    p[2] = static_cast<uint8_t>(rgba >> 8);
    p[3] = static_cast<uint8_t>(rgba);
    touch_rows(y, y + 1);
}

void Texture::set_pixel(int x, int y, Color c) {
    set_pixel(x, y,
              (uint32_t(to_byte(c.r)) << 24) | (uint32_t(to_byte(c.g)) << 16) |
                  (uint32_t(to_byte(c.b)) << 8) | uint32_t(to_byte(c.a)));
}

void Texture::blit(int x, int y, int w, int h, const uint8_t* rgba, int src_pitch) {
    if (rgba == nullptr) {
        return;
    }
    const int x0 = std::max(0, x);
    const int y0 = std::max(0, y);
    const int x1 = std::min(_width, x + w);
    const int y1 = std::min(_height, y + h);
    // Tested before `ensure_pixels`, so a block wholly outside neither runs a painter nor remakes
    // a copy.
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    ensure_pixels();
    for (int row = y0; row < y1; ++row) {
        // Skips the clipped part of the source: with x = -2 and w = 10, columns 0 to 7 are
        // written, starting 8 bytes into each source row. `src_pitch` is in bytes.
        const uint8_t* src =
            rgba + static_cast<size_t>(row - y) * src_pitch + static_cast<size_t>(x0 - x) * 4;
        uint8_t* dst = &_pixels[(static_cast<size_t>(row) * _width + x0) * 4];
        std::memcpy(dst, src, static_cast<size_t>(x1 - x0) * 4);
    }
    touch_rows(y0, y1);
}

void Texture::blit_into_source(int x, int y, int w, int h, const uint8_t* rgba, int src_pitch) {
    if (!_source || !_dropped) {
        // The copy is here (or nothing could make it again): an ordinary edit that keeps the source.
        const bool remaking = _remaking;
        // Makes `touch_rows` treat the edit as part of a remake, so the source survives. The
        // earlier value is restored afterwards because the call may come from inside a painter.
        _remaking = _source != nullptr;
        blit(x, y, w, h, rgba, src_pitch);
        _remaking = remaking;
        return;
    }
    const int x0 = std::max(0, x);
    const int y0 = std::max(0, y);
    const int x1 = std::min(_width, x + w);
    const int y1 = std::min(_height, y + h);
    if (rgba == nullptr || x1 <= x0 || y1 <= y0) {
        return;
    }
    Patch patch{x0, y0, x1 - x0, y1 - y0, {}};
    const size_t row_bytes = static_cast<size_t>(patch.w) * 4;
    patch.rgba.resize(row_bytes * static_cast<size_t>(patch.h));
    for (int row = y0; row < y1; ++row) {
        const uint8_t* src =
            rgba + static_cast<size_t>(row - y) * src_pitch + static_cast<size_t>(x0 - x) * 4;
        std::memcpy(&patch.rgba[static_cast<size_t>(row - y0) * row_bytes], src, row_bytes);
    }
    // `ensure_pixels` takes only the row span from a patch, not its pixels, so the source must
    // paint this block itself when it next runs.
    _patches.push_back(std::move(patch));
    ++_version;
}

const std::vector<Texture::Patch>* Texture::patches_since(uint64_t version) const {
    // Patches lead only from the last upload to now. Uploaded at version 7 and patched twice, the
    // texture is at 9: a caller at 7 gets both patches, one at 6 gets null.
    if (!_dropped || _patches.empty() || version != _dirty_since) {
        return nullptr;
    }
    return &_patches;
}

void Texture::fill(Color c) {
    ensure_pixels();
    const uint8_t bytes[4] = {to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)};
    for (size_t i = 0; i < _pixels.size(); i += 4) {
        std::memcpy(&_pixels[i], bytes, 4);
    }
    touch_rows(0, _height);
}

void Texture::touch_rows(int y0, int y1) {
    // An ordinary edit is unknown to the source, so remaking from it would lose the edit; without
    // a source the copy is no longer dropped.
    if (!_remaking) {
        _source = nullptr;
    }
    // Spans are half-open and empty when the end is not past the start. This one counts from the
    // last `hold_pixels`, the dirty one from the last upload; rows 3 to 5 and then 10 to 11 merge
    // into 3 to 11.
    _written_y0 = _written_y1 <= _written_y0 ? y0 : std::min(_written_y0, y0);
    _written_y1 = std::max(_written_y1, y1);
    if (_dirty_y1 <= _dirty_y0) {
        _dirty_y0 = y0;
        _dirty_y1 = y1;
    } else {
        _dirty_y0 = std::min(_dirty_y0, y0);
        _dirty_y1 = std::max(_dirty_y1, y1);
    }
    ++_version;
}

void Texture::mark_uploaded() const {
    _dirty_since = _version;
    _dirty_y0 = 0;
    _dirty_y1 = 0;
    std::vector<Patch>().swap(_patches);
    drop_cpu_copy();
}

void Texture::drop_cpu_copy() const {
    // Without a source this copy could not be made again, so it stays.
    if (_source && !_dropped) {
        hold_pixels(0);
        _dropped = true;
    }
}

const std::shared_ptr<Texture>& Texture::page_for_drawing(Rect& at) const {
    // A lasting null pointer, so that a reference can be returned when there is no page; `at` is
    // then left untouched.
    static const std::shared_ptr<Texture> none;
    if (!_page) {
        return none;
    }
    _page->copy_in(*this, _page_rect, _page_version);
    at = _page_rect;
    return _page->texture();
}

bool Texture::written_rows(int& y0, int& y1) const {
    // Runs a waiting painter first, so its rows are counted; if nothing was written, the span
    // comes back empty and the result is still true.
    ensure_pixels();
    if (_written_unknown) {
        return false;
    }
    y0 = _written_y0;
    y1 = std::max(_written_y0, _written_y1);
    return true;
}

bool Texture::changed_rows_since(uint64_t version, int& y0, int& y1) const {
    // Must come before the test, since remaking a dropped copy rebuilds the dirty span from the
    // patches.
    ensure_pixels();
    // False means either that nothing changed or that `version` is not the last uploaded one, so
    // the span cannot describe the difference.
    if (version != _dirty_since || _dirty_y1 <= _dirty_y0) {
        return false;
    }
    y0 = _dirty_y0;
    y1 = _dirty_y1;
    return true;
}

}  // namespace eng
