/*
 * Draws one centred texture through an optional material and gives access to that material's float
 * parameters. It needs no updates of its own: its owner sets the opening, which asks for a redraw.
 */
#include "game/fx/world/effects/items/teleport_rift_sprite.h"

#include <algorithm>
#include <variant>

#include "engine/render/draw_list.h"

namespace game {

TeleportRiftSprite::TeleportRiftSprite(std::string name) : eng::Node(std::move(name)) {
    set_update_enabled(false);
}

eng::TextureRef TeleportRiftSprite::placeholder_texture() {
    // Built on first use and then kept for the whole run, so all sprites that use it share one
    // texture.
    static const eng::TextureRef shared = [] {
        auto made = std::make_shared<eng::Texture>(PLACEHOLDER_WIDTH, PLACEHOLDER_HEIGHT);
        made->fill(eng::Color(1.0f, 1.0f, 1.0f, 1.0f));
        return made;
    }();
    return shared;
}

void TeleportRiftSprite::set_opening(double amount) {
    if (!material) {
        return;
    }
    const double value = std::clamp(amount, 0.0, 1.0);
    material->set_uniform(LINE_LENGTH, value);
    material->set_uniform(OPEN_RATIO, value);
    request_redraw();
}

double TeleportRiftSprite::param(const std::string& name) const {
    if (!material) {
        return 0.0;
    }
    const eng::Material::Uniform* value = material->get_uniform(name);
    // A parameter that holds a type other than float also reads as 0.
    const float* number = value != nullptr ? std::get_if<float>(value) : nullptr;
    return number != nullptr ? static_cast<double>(*number) : 0.0;
}

void TeleportRiftSprite::draw(eng::DrawList& list) {
    if (!texture) {
        return;
    }
    const eng::Vector2 size = texture->size();
    // The list's material is put back afterwards so that later drawing does not inherit the
    // rift's.
    const eng::MaterialRef saved = list.material();
    list.set_material(material);
    list.draw_texture_rect(texture, eng::Rect(size * -0.5, size));
    list.set_material(saved);
}

}  // namespace game
