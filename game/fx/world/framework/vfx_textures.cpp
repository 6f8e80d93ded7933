#include "game/fx/world/framework/vfx_textures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>

#include "engine/render/texture_generator.h"

namespace game {

namespace {

constexpr double PI = std::numbers::pi;

float smooth(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return static_cast<float>(t * t * (3.0 - 2.0 * t));
}

/// A white square texture whose alpha at each pixel is `alpha_at(dx, dy)`, with dx and dy the
/// pixel's offset from the centre in half-sizes (so the inscribed circle has radius 1); the
/// answer is clamped to 0..1.
template <typename AlphaAt>
eng::TextureRef white_alpha_texture(int size, AlphaAt alpha_at) {
    return eng::Texture::painted(size, size, [size, alpha_at](eng::Texture& texture) {
        const double centre = (size - 1) * 0.5;
        const double half = size * 0.5;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const double alpha = std::clamp(alpha_at((x - centre) / half, (y - centre) / half), 0.0, 1.0);
                texture.set_pixel(x, y, eng::Color(1, 1, 1, static_cast<float>(alpha)));
            }
        }
    });
}

/// A white star of `points` tips: `sharpness` near 1 gives thin spikes, near 0 a round blob;
/// `glow` adds a soft halo of that strength around it.
eng::TextureRef star(int size, int points, double sharpness, double glow) {
    return white_alpha_texture(size, [=](double dx, double dy) {
        const double r = std::hypot(dx, dy);
        const double a = std::atan2(dy, dx) + PI / 2.0;
        // Distance to the star's rim along this angle: 1 at a tip, less between them.
        const double lobe = std::pow(std::abs(std::cos(a * points * 0.5)), 1.0 + 6.0 * sharpness);
        const double rim = 0.28 + 0.72 * lobe;
        const double body = 1.0 - smooth(rim * 0.82, rim, r);
        const double halo = glow * std::pow(std::clamp(1.0 - r, 0.0, 1.0), 2.2);
        return std::max(body, halo);
    });
}

/// Soft smoke: a few overlapping blobs from a fixed pattern, so every run looks the same.
eng::TextureRef smoke(int size) {
    return white_alpha_texture(size, [](double dx, double dy) {
        const double r = std::hypot(dx, dy);
        const double a = std::atan2(dy, dx);
        const double wobble = 0.78 + 0.12 * std::sin(3.0 * a + 0.6) + 0.08 * std::sin(7.0 * a + 2.1);
        return std::pow(std::clamp(1.0 - r / wobble, 0.0, 1.0), 1.6) *
               (0.75 + 0.25 * std::sin(9.0 * dx + 5.0 * dy));
    });
}

/// A swirl of two spiral arms round a dark eye, white on transparent (the shaders tint it).
eng::TextureRef vortex(int size) {
    return white_alpha_texture(size, [](double dx, double dy) {
        const double r = std::hypot(dx, dy);
        const double a = std::atan2(dy, dx);
        const double arms = 0.5 + 0.5 * std::cos(2.0 * a + 9.0 * r);
        const double fade = std::clamp(1.0 - r, 0.0, 1.0);
        const double eye = smooth(0.08, 0.22, r);
        return (0.25 + 0.75 * arms) * fade * eye * 1.4;
    });
}

/// A round face: a disc in `rim` fading to `core` at the centre, with a thin bright ring.
eng::TextureRef face(int size, eng::Color core, eng::Color rim) {
    return eng::Texture::painted(size, size, [size, core, rim](eng::Texture& texture) {
        const double centre = (size - 1) * 0.5;
        const double half = size * 0.5;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const double r = std::hypot(x - centre, y - centre) / half;
                eng::Color color = core.lerp(rim, static_cast<float>(std::clamp(r * r, 0.0, 1.0)));
                const double ring = std::exp(-std::pow((r - 0.82) / 0.05, 2.0));
                color = color.lerp(eng::Color(1, 1, 1, 1), static_cast<float>(ring * 0.6));
                color.a = 1.0f - smooth(0.9, 0.98, r);
                texture.set_pixel(x, y, color);
            }
        }
    });
}

/// The portal's eight idle motes (cells 0 to 7, four to a row): sparks, rings, wisps and stars.
void paint_portal_atlas(eng::Texture& texture) {
    const int cell = VfxTextures::PORTAL_CELL_SIZE;
    // One cell at a time: each is let go once it is on the sheet, not all eight held at once.
    const std::function<eng::TextureRef()> cells[] = {
        [cell] { return star(cell, 4, 0.9, 0.35); },
        [cell] { return eng::TextureGenerator::soft_dot(cell, 2.4); },
        [cell] { return eng::TextureGenerator::ring(cell, 18); },
        [cell] { return star(cell, 6, 0.7, 0.2); },
        [cell] { return smoke(cell); },
        [cell] { return star(cell, 5, 0.95, 0.1); },
        [cell] { return vortex(cell); },
        [cell] { return star(cell, 8, 0.85, 0.45); },
    };
    for (int i = 0; i < 8; ++i) {
        const int x = (i % VfxTextures::PORTAL_ATLAS_COLUMNS) * cell;
        const int y = (i / VfxTextures::PORTAL_ATLAS_COLUMNS) * cell;
        const eng::TextureRef made = cells[i]();
        texture.blit(x, y, cell, cell, made->pixels().data(), cell * 4);
    }
    texture.mark_changed();
}

eng::TextureRef portal_atlas() {
    return eng::Texture::painted(VfxTextures::PORTAL_CELL_SIZE * VfxTextures::PORTAL_ATLAS_COLUMNS,
                                 VfxTextures::PORTAL_CELL_SIZE * VfxTextures::PORTAL_ATLAS_ROWS,
                                 paint_portal_atlas);
}

std::map<std::string, eng::TextureRef>& cache() {
    static std::map<std::string, eng::TextureRef> made;
    return made;
}

/// 16 px: full inside 5.5 px of the centre less half the rim, clear at 5.5 px plus half of it; the
/// rim is 2.5 texels, about one screen px at the dots' usual sizes.
eng::TextureRef disc() {
    return white_alpha_texture(16,
                               [](double dx, double dy) { return (6.75 - 8.0 * std::hypot(dx, dy)) / 2.5; });
}

constexpr int SHEET_WIDTH = 144;
constexpr int SHEET_HEIGHT = 64;

/// The round glow, the smoke and the disc copied side by side; their rims are clear, so the
/// filtering across a seam blends nothing into a picture.
eng::TextureRef ambient_sheet() {
    const std::array<eng::TextureRef, 3> parts = {VfxTextures::get(VfxTextures::ROUND_GLOW),
                                                  VfxTextures::get(VfxTextures::SMOKE),
                                                  VfxTextures::get(VfxTextures::DISC)};
    return eng::Texture::painted(SHEET_WIDTH, SHEET_HEIGHT, [parts](eng::Texture& sheet) {
        int left = 0;
        for (const eng::TextureRef& part : parts) {
            for (int y = 0; y < part->height(); ++y) {
                for (int x = 0; x < part->width(); ++x) {
                    sheet.set_pixel(left + x, y, part->get_pixel(x, y));
                }
            }
            left += part->width();
        }
    });
}

}  // namespace

eng::Rect VfxTextures::sheet_glow() {
    return eng::Rect(0.0, 0.0, 64.0 / SHEET_WIDTH, 1.0);
}

eng::Rect VfxTextures::sheet_smoke() {
    return eng::Rect(64.0 / SHEET_WIDTH, 0.0, 64.0 / SHEET_WIDTH, 1.0);
}

eng::Rect VfxTextures::sheet_disc() {
    return eng::Rect(128.0 / SHEET_WIDTH, 0.0, 16.0 / SHEET_WIDTH, 16.0 / SHEET_HEIGHT);
}

eng::TextureRef VfxTextures::make(const std::string& path) {
    if (path == SHARP_STAR) {
        return star(64, 4, 0.95, 0.12);
    }
    if (path == GLOW_STAR) {
        return star(64, 5, 0.55, 0.55);
    }
    if (path == ROUND_GLOW) {
        // Painted when first drawn, as the others are: a run that draws nothing never makes it.
        constexpr int SIZE = 64;
        return eng::Texture::painted(SIZE, SIZE, [](eng::Texture& texture) {
            const eng::TextureRef dot = eng::TextureGenerator::soft_dot(SIZE, 2.2);
            texture.blit(0, 0, SIZE, SIZE, dot->pixels().data(), SIZE * 4);
        });
    }
    if (path == SMOKE) {
        return smoke(64);
    }
    if (path == PORTAL_ATLAS) {
        return portal_atlas();
    }
    if (path == BLACK_HOLE_FACE) {
        // Small on purpose: the ambient sprite is drawn at five times the peg's scale, and every
        // pixel of it runs the hole's program.
        return face(64, eng::Color(0.02f, 0.0f, 0.05f, 1.0f), eng::Color(0.42f, 0.12f, 0.78f, 1.0f));
    }
    if (path == PORTAL_FACE) {
        return face(128, eng::Color(0.05f, 0.1f, 0.3f, 1.0f), eng::Color(0.35f, 0.75f, 1.0f, 1.0f));
    }
    if (path == STAR_POP) {
        return star(128, 5, 0.75, 0.4);
    }
    if (path == VORTEX) {
        return vortex(256);
    }
    if (path == DISC) {
        return disc();
    }
    if (path == AMBIENT_SHEET) {
        return ambient_sheet();
    }
    if (path == WHITE) {
        return eng::TextureGenerator::solid(2, 2, eng::Color(1, 1, 1, 1));
    }
    return nullptr;
}

eng::TextureRef VfxTextures::get(const std::string& path) {
    if (path.empty()) {
        return nullptr;
    }
    auto found = cache().find(path);
    if (found != cache().end()) {
        return found->second;
    }
    eng::TextureRef made = make(path);
    if (made) {
        cache()[path] = made;
        // Only a board with a portal asks for its sheet, as the portal readies at the board's
        // load: painted then rather than by `prepare_all`, a board without one never holds it.
        if (path == PORTAL_ATLAS && eng::Texture::is_drawn_anywhere()) {
            made->ensure_painted();
        }
    }
    return made;
}

bool VfxTextures::has(const std::string& path) {
    return get(path) != nullptr;
}

void VfxTextures::prepare_all() {
    for (const char* path : {SHARP_STAR, GLOW_STAR, ROUND_GLOW, SMOKE, BLACK_HOLE_FACE, PORTAL_FACE, STAR_POP,
                             VORTEX, DISC, AMBIENT_SHEET, WHITE}) {
        get(path)->ensure_painted();
    }
}

}  // namespace game
