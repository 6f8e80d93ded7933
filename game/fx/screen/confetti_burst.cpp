/*
 * Throws paper pieces in from both side edges of the screen, then moves, fades and draws them.
 * `play()` empties `_pieces` and refills it through `_spawn()`; after that `update()` ages the
 * pieces and `draw()` paints what is left. Updating is switched on at the end of `play()` and goes
 * off again once the list is empty, so an idle node does no per-frame work.
 */
#include "game/fx/screen/confetti_burst.h"

#include <algorithm>
#include <cmath>

#include "engine/core/rng.h"
#include "engine/render/draw_list.h"
#include "engine/scene/stage.h"

namespace game {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr eng::Color COLORS[6] = {{1.0f, 0.24f, 0.2f},   {1.0f, 0.78f, 0.18f}, {0.2f, 0.74f, 1.0f},
                                  {0.34f, 0.92f, 0.46f}, {0.7f, 0.42f, 1.0f},  {1.0f, 0.42f, 0.72f}};

double in_range(eng::Rng& rng, eng::Vector2 range) {
    return rng.randf_range(range.x, range.y);
}

}  // namespace

ConfettiBurst::ConfettiBurst() : eng::Node("ConfettiLayer") {
    set_update_enabled(false);
    set_input_enabled(false);
}

void ConfettiBurst::play() {
    clear();
    eng::Vector2 screen(720.0, 1280.0);
    if (get_stage() != nullptr && get_stage()->get_visible_size().x > 0.0) {
        screen = get_stage()->get_visible_size();
    }
    // Zero or a negative count still gives one piece a side and 500 gives 120, so a burst holds
    // between 2 and 240 pieces.
    const int count = std::clamp(pieces_per_side, 1, 120);
    for (int i = 0; i < count; ++i) {
        _spawn(true, screen);
        _spawn(false, screen);
    }
    set_update_enabled(true);
    request_redraw();
}

void ConfettiBurst::clear() {
    _pieces.clear();
    set_update_enabled(false);
    request_redraw();
}

void ConfettiBurst::_spawn(bool from_left, eng::Vector2 screen) {
    eng::Rng& rng = eng::Rng::global();
    Piece piece;
    // `w` acts as the piece's weight: it picks the size class and also bends speed, life, gravity,
    // drag and spin below. At 0.9 the piece is large, flies inward at 0.72 + 0.504 = 1.224 times
    // the drawn speed and upward at 1.12 - 0.27 = 0.85 times.
    const double w = rng.randf();
    if (w < 0.58) {
        piece.size = {small_piece_size.x * rng.randf_range(0.72, 1.2),
                      small_piece_size.y * rng.randf_range(0.7, 1.45)};
    } else if (w < 0.88) {
        piece.size = {medium_piece_size.x * rng.randf_range(0.72, 1.25),
                      medium_piece_size.y * rng.randf_range(0.7, 1.35)};
    } else {
        piece.size = {large_piece_size.x * rng.randf_range(0.78, 1.25),
                      large_piece_size.y * rng.randf_range(0.72, 1.25)};
    }
    // Starts 32 units outside the edge so that no piece pops into view; y is a share of the
    // height, 0.56 of 1280 being 716.8.
    piece.position = {from_left ? -32.0 : screen.x + 32.0, screen.y * in_range(rng, launch_y_range)};
    piece.rotation = rng.randf_range(-0.9, 0.9);
    const double inward = in_range(rng, inward_speed_range) * (0.72 + 0.56 * w);
    const double upward = in_range(rng, upward_speed_range) * (1.12 - 0.30 * w);
    piece.velocity = {from_left ? inward : -inward, -upward + rng.randf_range(-130.0, 120.0)};
    piece.life = in_range(rng, life_range) * (1.18 - 0.36 * w);
    piece.gravity = in_range(rng, gravity_range) * (0.78 + 0.40 * w);
    piece.drag = in_range(rng, horizontal_drag_range) * (1.25 - 0.53 * w);
    piece.wind_force = in_range(rng, wind_force_range) * (1.25 - 0.70 * w);
    piece.wind_speed = rng.randf_range(1.6, 4.8);
    piece.spin = rng.randf_range(-10.5, 10.5) * (1.25 - 0.50 * w);
    piece.phase = rng.randf_range(0.0, 2.0 * PI);
    piece.flutter_speed = rng.randf_range(7.0, 17.0) * (1.2 - 0.42 * w);
    piece.color = COLORS[rng.randi_range(0, 5)];
    _pieces.push_back(piece);
}

void ConfettiBurst::update(double delta) {
    // Runs backwards because erasing shifts the later pieces down; those are already handled, so
    // none is skipped.
    for (int i = static_cast<int>(_pieces.size()) - 1; i >= 0; --i) {
        Piece& piece = _pieces[static_cast<size_t>(i)];
        piece.age += delta;
        if (piece.age >= piece.life) {
            _pieces.erase(_pieces.begin() + i);
            continue;
        }
        piece.velocity.y += piece.gravity * delta;
        // The cap at 1.0 keeps a long frame from reversing the flight: at most the whole
        // horizontal speed is lost.
        piece.velocity.x -= piece.velocity.x * std::min(piece.drag * delta, 1.0);
        // Sway is added to this step's movement but not stored in the velocity, so it neither
        // builds up nor is damped by drag.
        const double sway = std::sin(piece.age * piece.wind_speed + piece.phase) * piece.wind_force;
        piece.position = piece.position + (piece.velocity + eng::Vector2(sway, 0.0)) * delta;
        piece.rotation += piece.spin * delta;
        const double flutter = piece.age * piece.flutter_speed + piece.phase;
        piece.scale = {std::max(0.24, 1.0 + 0.34 * std::sin(flutter)), 1.0 + 0.12 * std::cos(flutter)};
        // Opaque for the first 64% of its life, then linear to zero: with a life of 2.0 the fade
        // starts at 1.28 and alpha is 0.5 at 1.64.
        const double fade_from = piece.life * 0.64;
        piece.alpha = piece.age <= fade_from
                          ? 1.0
                          : std::max(0.0, 1.0 - (piece.age - fade_from) / (piece.life - fade_from));
    }
    if (_pieces.empty()) {
        set_update_enabled(false);
    }
    request_redraw();
}

void ConfettiBurst::draw(eng::DrawList& list) {
    // Each piece starts from this saved base, so the transforms do not pile up.
    const eng::Transform base = list.transform();
    for (const Piece& piece : _pieces) {
        list.set_transform(base * eng::Transform::from_parts(piece.position, piece.rotation, piece.scale));
        list.draw_rect(eng::Rect(piece.size * -0.5, piece.size),
                       piece.color.with_alpha(static_cast<float>(piece.alpha)));
    }
    list.set_transform(base);
}

}  // namespace game
