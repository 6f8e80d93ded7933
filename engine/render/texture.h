#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class PicturePage;

/// Storage for pixels that starts as zero without being written: its blocks come from `calloc`,
/// whose large blocks are fresh pages the system hands over already clear, and growing the
/// storage leaves new bytes as they came. A large picture of which only a part is ever drawn
/// into (a glyph page) costs the pages it touches, not its whole size.
template <typename T>
struct ClearBlockAllocator {
    using value_type = T;
    ClearBlockAllocator() = default;
    template <typename U>
    explicit ClearBlockAllocator(const ClearBlockAllocator<U>& /*other*/) {}
    T* allocate(size_t count) {
        void* block = std::calloc(count, sizeof(T));
        if (block == nullptr) {
            throw std::bad_alloc();
        }
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_t /*count*/) { std::free(block); }
    // Default-initialised: the block is clear already, and writing zeros would touch every page.
    template <typename U>
    void construct(U* at) noexcept {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
    template <typename U>
    bool operator==(const ClearBlockAllocator<U>& /*other*/) const {
        return true;
    }
};

/// RGBA8 rows, clear until written.
using PixelBytes = std::vector<uint8_t, ClearBlockAllocator<uint8_t>>;

enum class TextureFilter { LINEAR, NEAREST };

/// An RGBA8 image kept on the CPU, drawn by any backend. The backend uploads it on first use and
/// again whenever `version()` changes, so glyph atlases and generated textures can be edited after
/// creation. Shared through `std::shared_ptr`; the GPU copy is released by the backend when the
/// texture dies (see `take_released_ids`) or when the backend shuts down, whichever is first.
class Texture {
public:
    /// A transparent black texture of the given size (at least 1 x 1).
    Texture(int width, int height);
    /// A texture of the given size whose pixels `paint` fills the first time anything reads or
    /// edits them (a backend's upload, a pixel query), starting from transparent black. Pictures
    /// made in code cost nothing in a run that never draws them, headless runs above all.
    static std::shared_ptr<Texture> painted(int width, int height, std::function<void(Texture&)> paint);
    ~Texture();
    /// `make` can make these pixels again from where they came from (a file, a painter): once a
    /// GPU backend holds them, the CPU copy is dropped and made again by `make` only if anything
    /// reads the pixels later. Any edit afterwards makes the copy the only truth and keeps it.
    /// `painted` textures have their painter as their source.
    void set_source(std::function<void(Texture&)> make);
    /// Bytes of pixels held on the CPU now.
    size_t cpu_bytes() const { return _held_bytes; }
    /// Every texture's CPU pixel bytes, process-wide (reports and benchmarks).
    static size_t total_cpu_bytes();
    /// Textures made so far in the process, freed ones included (tests checking that a round
    /// makes none of its own).
    static uint64_t created_count();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return _width; }
    int height() const { return _height; }
    Vector2 size() const { return {static_cast<double>(_width), static_cast<double>(_height)}; }
    /// Process-unique, never reused, never 0.
    uint64_t id() const { return _id; }
    /// Bumped by every pixel change; the backend re-uploads when it differs from its copy.
    uint64_t version() const {
        // A dropped copy is the version the GPU holds: knowing it needs no pixels.
        if (_paint) {
            ensure_pixels();
        }
        return _version;
    }
    /// False while a `painted` texture's pixels have not been made yet.
    bool is_painted() const { return !_paint; }
    /// Makes a `painted` texture's pixels now (at a load, so that the first draw does not). A
    /// texture whose copy went once a GPU took it stays without one: drawing it needs nothing.
    void ensure_painted() const;

    /// The owner's word that every pixel's red, green and blue are the same (white glyphs on a
    /// clear page): a GPU backend may then hold the texture as grey and alpha, half the memory of
    /// four, and reads it back as the same four channels. Taken back (false) before the first edit
    /// that breaks it; the backend then holds all four again.
    void set_grey(bool grey) { _grey = grey; }
    bool is_grey() const { return _grey; }

    TextureFilter filter() const { return _filter; }
    void set_filter(TextureFilter filter) { _filter = filter; }

    /// Row-major RGBA8, width * height * 4 bytes, top row first.
    const PixelBytes& pixels() const {
        ensure_pixels();
        return _pixels;
    }
    uint32_t get_pixel(int x, int y) const;
    /// 0xRRGGBBAA; out-of-range coordinates are ignored.
    void set_pixel(int x, int y, uint32_t rgba);
    void set_pixel(int x, int y, Color color);
    /// Copies a `w` x `h` RGBA8 block (rows `src_pitch` bytes apart) to (x, y), clipped to the texture.
    void blit(int x, int y, int w, int h, const uint8_t* rgba, int src_pitch);
    /// Like `blit`, for a texture whose `source` already makes the new block too (a glyph page
    /// remakes itself from its glyphs): the source stays, and once the CPU copy was let go only
    /// the block is kept, until a backend has put it on its copy, instead of the whole copy being
    /// made again for it.
    void blit_into_source(int x, int y, int w, int h, const uint8_t* rgba, int src_pitch);
    /// A block written by `blit_into_source` while the CPU copy was away.
    struct Patch {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        std::vector<uint8_t> rgba;  ///< w * h * 4 bytes, rows tight
    };
    /// The blocks that turn the pixels of `version` into the current ones, when a backend holding
    /// `version` can be brought up to date with them alone; null means "upload as usual".
    const std::vector<Patch>* patches_since(uint64_t version) const;
    void fill(Color color);
    /// Call after editing through `mutable_pixels`.
    void mark_changed() { touch_rows(0, _height); }
    /// The rows [y0, y1) changed between `version` and now, when that is known (the uploader
    /// holding `version` then sends only those rows); false means "upload everything".
    bool changed_rows_since(uint64_t version, int& y0, int& y1) const;
    /// The rows [y0, y1) written since the pixels were last made (clear, before any painter ran);
    /// every row outside them is still transparent black, and an upload of the whole texture may
    /// send those as clear rows without reading them. False when that is not known: the pixels
    /// were handed out for editing (`mutable_pixels`).
    bool written_rows(int& y0, int& y1) const;
    /// The GPU backend calls this after uploading the current version.
    void mark_uploaded() const;
    PixelBytes& mutable_pixels() {
        ensure_pixels();
        _written_unknown = true;
        return _pixels;
    }

    /// Whether this picture is drawn from a shared page (`PicturePage::place`).
    bool is_on_page() const { return _page != nullptr; }
    /// For drawing: the page's texture, with this picture's pixels copied in when they are not
    /// there yet, and where they sit on it (`at`, in page pixels); null when on no page.
    const std::shared_ptr<Texture>& page_for_drawing(Rect& at) const;

    /// Ids of textures destroyed since the last call; the GL backend frees their GPU copies.
    static std::vector<uint64_t> take_released_ids();
    /// Called by GPU backends when they start (true) and shut down (false); ids are collected only
    /// while at least one backend runs.
    static void set_release_tracking(bool on);
    /// True while a GPU backend runs: pictures made now will be drawn, so painting them at a load
    /// spares the first frame that shows them.
    static bool is_drawn_anywhere();

private:
    friend class PicturePage;
    void touch_rows(int y0, int y1);
    /// Makes the pixels here: painted the first time, made again by the source after a drop.
    void ensure_pixels() const;
    /// Lets the CPU copy go when `_source` can make it again (a GPU or a page holds the pixels).
    void drop_cpu_copy() const;
    void hold_pixels(size_t bytes) const;

    int _width;
    int _height;
    uint64_t _id;
    uint64_t _version = 1;
    // Rows changed since the upload of version `_dirty_since`: a glyph added to an atlas page
    // re-uploads a band of rows, not the whole page.
    mutable uint64_t _dirty_since = 0;
    mutable int _dirty_y0 = 0;
    mutable int _dirty_y1 = 0;
    // Rows written since the pixels were last made clear (see `written_rows`).
    mutable int _written_y0 = 0;
    mutable int _written_y1 = 0;
    mutable bool _written_unknown = false;
    TextureFilter _filter = TextureFilter::LINEAR;
    bool _grey = false;
    // Filled by `_paint` on first use when the texture was made by `painted`.
    mutable PixelBytes _pixels;
    mutable std::function<void(Texture&)> _paint;
    // What makes the pixels again after the copy was dropped; empty once they were edited.
    mutable std::function<void(Texture&)> _source;
    mutable bool _dropped = false;
    // Blocks written since the copy was dropped at version `_dirty_since` (see `blit_into_source`).
    mutable std::vector<Patch> _patches;
    mutable size_t _held_bytes = 0;
    mutable bool _remaking = false;
    std::shared_ptr<PicturePage> _page;
    Rect _page_rect;
    mutable uint64_t _page_version = 0;
};

using TextureRef = std::shared_ptr<Texture>;

}  // namespace eng
