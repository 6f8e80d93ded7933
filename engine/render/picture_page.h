#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/atlas_packer.h"
#include "engine/render/texture.h"

namespace eng {

/// One texture that many small pictures of the same size class are drawn from, so that a screen
/// full of them (a board's pegs and balls, each kind a picture of its own) draws in one call
/// instead of one call per kind. A picture keeps its own `Texture`, read and compared as before;
/// only drawing goes through the page (`DrawList` swaps it in). Room is kept for a picture when it
/// is placed, but its pixels are copied in only the first time it is drawn, so a picture nobody
/// shows is never painted. The page's own CPU copy goes once a GPU holds it: the small pictures
/// keep theirs and lay the page out again should another one be copied in later.
class PicturePage : public std::enable_shared_from_this<PicturePage> {
public:
    /// A `side` x `side` page; pictures keep `padding` clear pixels between them so that linear
    /// filtering never blends a neighbour in.
    explicit PicturePage(int side, int padding = 2);

    /// Keeps room for `picture` and ties it to this page; false when the page is full, the
    /// picture is already on a page, or it is larger than the page.
    bool place(const TextureRef& picture);

    /// The page's texture; its pixels hold every picture drawn so far.
    const TextureRef& texture() const { return _texture; }
    /// Pictures placed, and those whose pixels are on the page now.
    int placed_count() const { return _placed; }
    int drawn_count() const { return _drawn; }

private:
    friend class Texture;
    /// Copies `picture` in at `at` when its current pixels are not there yet.
    void copy_in(const Texture& picture, const Rect& at, uint64_t& copied_version);
    /// A placed picture that dies leaves the page.
    void forget(const Texture& picture);
    /// Lays every drawn picture onto a cleared page (its pixels again after the copy went).
    void compose(Texture& page) const;

    struct Drawn {
        const Texture* picture;
        Rect at;
    };
    std::vector<Drawn> _drawn_pictures;
    TextureRef _texture;
    AtlasPacker _packer;
    int _placed = 0;
    int _drawn = 0;
};

using PicturePageRef = std::shared_ptr<PicturePage>;

}  // namespace eng
