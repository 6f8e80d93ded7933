#include "engine/render/picture_page.h"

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
    }
    const std::vector<uint8_t>& pixels = picture.pixels();
    _texture->blit(static_cast<int>(at.position.x), static_cast<int>(at.position.y), picture.width(),
                   picture.height(), pixels.data(), picture.width() * 4);
    copied_version = picture._version;
    picture.drop_cpu_copy();
}

}  // namespace eng
