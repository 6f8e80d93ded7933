/*
 * Paints orange pictures pixel by pixel and caches them by name. The lookup validates the name,
 * takes the slice count from its last character and draws only on the first request. Later
 * requests get the same texture object, so a change made to it would show for everyone holding it.
 */
#include "game/rules/echo/orange_slice_textures.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/math.h"

namespace game {

namespace {

constexpr int SIZE = 64;
constexpr double RADIUS = 25.6;
constexpr double PI = 3.14159265358979323846;

double clamp01(double value) {
    return std::clamp(value, 0.0, 1.0);
}

eng::TextureRef draw(int slices_left) {
    auto texture = std::make_shared<eng::Texture>(SIZE, SIZE);
    const eng::Color peel(0.96f, 0.55f, 0.10f, 1.0f);
    const eng::Color flesh(1.0f, 0.72f, 0.25f, 1.0f);
    const eng::Color pith(1.0f, 0.93f, 0.78f, 1.0f);
    const double centre = SIZE * 0.5;
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            // Measured from the pixel's middle, so the picture is symmetric about the centre at
            // 32.
            const double dx = x + 0.5 - centre;
            const double dy = y + 0.5 - centre;
            const double d = std::hypot(dx, dy);
            // Gives the rim a one-pixel soft edge: coverage is 1 up to a distance of 25.1, 0.5 at
            // 25.6 and 0 from 26.1 on.
            const double cover = clamp01(RADIUS - d + 0.5);
            if (cover <= 0.0) {
                continue;
            }
            // Slices go clockwise from the top; an eaten one leaves only a faint ghost of peel.
            double angle = std::atan2(dx, -dy);
            if (angle < 0.0) {
                angle += 2.0 * PI;
            }
            // Each slice spans a quarter turn. The cap at 3 guards against an angle that rounds up
            // to a full turn, which would give 4. With 3 slices left, indexes 0 to 2 are solid and
            // the top left quarter fades.
            const int slice = std::min(3, static_cast<int>(angle / (PI / 2.0)));
            const bool present = slice < slices_left;
            eng::Color c = d > RADIUS - 4.0 ? peel : flesh;
            // Zero in the middle of a slice and PI / 4 at its borders, so the test below paints
            // pith within 0.06 radians of a border.
            const double seam = std::abs(std::fmod(angle, PI / 2.0) - PI / 4.0);
            if (d <= RADIUS - 4.0 && (seam > PI / 4.0 - 0.06 || d < 3.0)) {
                c = pith;
            }
            // Light falls from the top left: the factor is 0.75 at the centre, about 0.97 at the
            // upper left rim and 0.53 at the lower right.
            const double light = clamp01(0.75 + 0.25 * ((-dx - dy) / (RADIUS * 1.6)));
            c = eng::Color(static_cast<float>(c.r * light), static_cast<float>(c.g * light),
                           static_cast<float>(c.b * light),
                           static_cast<float>(cover * (present ? 1.0 : 0.18)));
            texture->set_pixel(x, y, c);
        }
    }
    return texture;
}

}  // namespace

eng::TextureRef OrangeSliceTextures::get(const std::string& name) {
    static std::map<std::string, eng::TextureRef> made;
    const std::string prefix = NAME_PREFIX;
    if (name.size() != prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0) {
        return nullptr;
    }
    // The length check leaves exactly one character here, so "orange_slices_3" gives 3 while
    // "orange_slices_12" was already turned away. Rejected names never enter the cache.
    const int slices = name.back() - '0';
    if (slices < 1 || slices > 4) {
        return nullptr;
    }
    if (auto found = made.find(name); found != made.end()) {
        return found->second;
    }
    eng::TextureRef texture = draw(slices);
    made.emplace(name, texture);
    return texture;
}

}  // namespace game
