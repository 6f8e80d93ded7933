#include "game/screens/home_board.h"

#include <algorithm>

#include "engine/physics/physics_world.h"
#include "engine/physics/static_body_def.h"
#include "engine/render/draw_list.h"
#include "engine/render/texture.h"
#include "game/board/actors/physics_host.h"

namespace game {

namespace {

const eng::Color PEG_GLOW(0.55f, 0.85f, 0.62f, 0.16f);
const eng::Color PEG_BODY(0.80f, 0.93f, 0.80f, 1.0f);
const eng::Color PEG_SHADE(0.30f, 0.52f, 0.38f, 1.0f);
constexpr double PEG_GLOW_RADIUS = HomeBoard::PEG_RADIUS + 7.0;
// From a peg's centre to its picture's edge, in board units: the glow and its soft edge.
constexpr double PEG_PICTURE_REACH = PEG_GLOW_RADIUS + 1.0;
constexpr int PEG_PICTURE_PIXELS = 64;
// The soft edge of each disc, in board units: about a screen pixel, as a drawn circle has.
constexpr double PEG_EDGE = 1.0;

struct PegDisc {
    eng::Vector2 centre;
    double radius;
    eng::Color color;
};

// The glow, the shade a little below the peg, then the peg, each laid over the last.
void paint_peg(eng::Texture& texture) {
    const PegDisc discs[] = {{eng::Vector2(0.0, 0.0), PEG_GLOW_RADIUS, PEG_GLOW},
                             {eng::Vector2(0.0, 2.0), HomeBoard::PEG_RADIUS, PEG_SHADE},
                             {eng::Vector2(0.0, 0.0), HomeBoard::PEG_RADIUS - 1.5, PEG_BODY}};
    const double units_per_pixel = 2.0 * PEG_PICTURE_REACH / PEG_PICTURE_PIXELS;
    for (int y = 0; y < PEG_PICTURE_PIXELS; ++y) {
        for (int x = 0; x < PEG_PICTURE_PIXELS; ++x) {
            const eng::Vector2 at((x + 0.5) * units_per_pixel - PEG_PICTURE_REACH,
                                  (y + 0.5) * units_per_pixel - PEG_PICTURE_REACH);
            // Premultiplied while laying over, as blending on screen would.
            double r = 0.0;
            double g = 0.0;
            double b = 0.0;
            double a = 0.0;
            for (const PegDisc& disc : discs) {
                const double distance = (at - disc.centre).length();
                const double cover =
                    std::clamp((disc.radius + PEG_EDGE * 0.5 - distance) / PEG_EDGE, 0.0, 1.0);
                const double alpha = disc.color.a * cover;
                r = disc.color.r * alpha + r * (1.0 - alpha);
                g = disc.color.g * alpha + g * (1.0 - alpha);
                b = disc.color.b * alpha + b * (1.0 - alpha);
                a = alpha + a * (1.0 - alpha);
            }
            // Where nothing covers, the glow's colour at no alpha: filtering then fades the edge
            // toward the glow instead of toward black.
            const eng::Color pixel = a > 0.0
                                         ? eng::Color(static_cast<float>(r / a), static_cast<float>(g / a),
                                                      static_cast<float>(b / a), static_cast<float>(a))
                                         : PEG_GLOW.with_alpha(0.0f);
            texture.set_pixel(x, y, pixel);
        }
    }
}

}  // namespace

// The pegs are one picture drawn at each place: as shapes, each is three feathered circles, and a
// software renderer spent more on their eight thousand small triangles, every frame and before
// the first one could show, than on the rest of the home screen together.
HomeBoard::HomeBoard()
    : eng::Node("HomeBoard"),
      _pegs(default_pegs()),
      _peg_picture(eng::Texture::painted(PEG_PICTURE_PIXELS, PEG_PICTURE_PIXELS, paint_peg)) {}

HomeBoard::~HomeBoard() {
    _free_bodies();
}

std::vector<eng::Vector2> HomeBoard::default_pegs() {
    std::vector<eng::Vector2> pegs;
    for (int row = 0; row < 11; ++row) {
        const double y = 180.0 + row * 96.0;
        const bool shifted = row % 2 == 1;
        const int count = shifted ? 6 : 7;
        for (int column = 0; column < count; ++column) {
            const double x = (shifted ? 136.0 : 88.0) + column * 96.0;
            pegs.emplace_back(x, y);
        }
    }
    return pegs;
}

void HomeBoard::set_pegs(std::vector<eng::Vector2> pegs) {
    _pegs = std::move(pegs);
    if (is_in_stage()) {
        _free_bodies();
        _make_bodies();
    }
    request_redraw();
}

void HomeBoard::on_enter_tree() {
    _make_bodies();
}

void HomeBoard::on_exit_tree() {
    _free_bodies();
}

void HomeBoard::_make_bodies() {
    PhysicsHost* host = PhysicsHost::find_for(this);
    if (host == nullptr) {
        return;
    }
    _world = host->world_handle();
    const eng::Vector2 origin = host->to_world(get_global_position());
    for (const eng::Vector2& peg : _pegs) {
        eng::StaticBodyDef def;
        def.position = origin + peg;
        def.shapes.push_back(eng::PhysicsShape::circle(PEG_RADIUS));
        def.bounce = PEG_BOUNCE;
        def.friction = 0.2;
        _bodies.push_back(host->world().create_static_body(def));
    }
    // Rails with real thickness on the outside, so no ball leaves the board sideways.
    for (double x : {RAIL_X - 30.0, BOARD_WIDTH - RAIL_X + 30.0}) {
        eng::StaticBodyDef def;
        def.position = origin + eng::Vector2(x, BOARD_HEIGHT * 0.5);
        def.shapes.push_back(eng::PhysicsShape::box(eng::Vector2(60.0, BOARD_HEIGHT * 3.0)));
        def.bounce = PEG_BOUNCE;
        def.friction = 0.1;
        _bodies.push_back(host->world().create_static_body(def));
    }
}

void HomeBoard::_free_bodies() {
    if (std::shared_ptr<eng::PhysicsWorld> world = _world.lock()) {
        for (eng::BodyId body : _bodies) {
            world->destroy_body(body);
        }
    }
    _bodies.clear();
    _world.reset();
}

void HomeBoard::draw(eng::DrawList& list) {
    const eng::Color rail(0.30f, 0.52f, 0.38f, 0.55f);
    list.draw_rect(eng::Rect(RAIL_X - RAIL_WIDTH, 0.0, RAIL_WIDTH, BOARD_HEIGHT), rail);
    list.draw_rect(eng::Rect(BOARD_WIDTH - RAIL_X, 0.0, RAIL_WIDTH, BOARD_HEIGHT), rail);
    const eng::Vector2 reach(PEG_PICTURE_REACH, PEG_PICTURE_REACH);
    for (const eng::Vector2& peg : _pegs) {
        list.draw_texture_rect(_peg_picture, eng::Rect(peg - reach, reach * 2.0));
    }
}

}  // namespace game
