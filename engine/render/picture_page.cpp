#include "engine/render/picture_page.h"

#include <vector>

namespace eng {

PicturePage::PicturePage(int side, int padding)
    : _texture(std::make_shared<Texture>(side, side)), _packer(side, side, padding) {}

bool PicturePage::place(const TextureRef& picture) {
    if (!picture || picture->_page) {
        return false;
    }
    const AtlasPacker::Slot slot = _packer.insert(picture->width(), picture->height());
    if (!slot.ok) {
        return false;
    }
    _texture->set_filter(picture->filter());
    picture->_page = shared_from_this();
    picture->_page_rect = Rect(slot.x, slot.y, picture->width(), picture->height());
    ++_placed;
    return true;
}

void PicturePage::copy_in(const Texture& picture, const Rect& at, uint64_t& copied_version) {
    // The version is read without painting: a picture that was painted and then gave its copy up
    // keeps the version the page already holds.
    if (copied_version != 0 && copied_version == picture._version && picture.is_painted()) {
        return;
    }
    if (copied_version == 0) {
        ++_drawn;
        _drawn_pictures.push_back(Drawn{&picture, at});
    }
    const PixelBytes& pixels = picture.pixels();
    _texture->blit(static_cast<int>(at.position.x), static_cast<int>(at.position.y), picture.width(),
                   picture.height(), pixels.data(), picture.width() * 4);
    copied_version = picture._version;
    // An edit makes the copy the only truth; the pictures can make this one again.
    _texture->set_source([page = weak_from_this()](Texture& into) {
        if (const std::shared_ptr<PicturePage> alive = page.lock()) {
            alive->compose(into);
        }
    });
}

void PicturePage::forget(const Texture& picture) {
    std::erase_if(_drawn_pictures, [&picture](const Drawn& drawn) { return drawn.picture == &picture; });
}

void PicturePage::compose(Texture& page) const {
    for (const Drawn& drawn : _drawn_pictures) {
        const PixelBytes& pixels = drawn.picture->pixels();
        page.blit(static_cast<int>(drawn.at.position.x), static_cast<int>(drawn.at.position.y),
                  drawn.picture->width(), drawn.picture->height(), pixels.data(), drawn.picture->width() * 4);
    }
}

}  // namespace eng
