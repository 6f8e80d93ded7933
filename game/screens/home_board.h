#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/body_id.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"

namespace eng {
class PhysicsWorld;
}

namespace game {

/// The home screen's board behind the ticket card: staggered rows of pegs and the two side rails,
/// drawn and made as fixed bodies in the physics world of the nearest PhysicsHost (the home
/// screen's `Board`), so the demo's real balls bounce off them. Its coordinates are the board's
/// design space (720 wide). A child of `Board`, before `Board/BallDemo`; its bodies go with it.
class HomeBoard : public eng::Node {
public:
    static constexpr double PEG_RADIUS = 11.0;
    static constexpr double RAIL_X = 22.0;
    static constexpr double RAIL_WIDTH = 6.0;
    static constexpr double BOARD_WIDTH = 720.0;
    static constexpr double BOARD_HEIGHT = 1280.0;
    /// Pegs and rails are lively: the demo is there to be watched.
    static constexpr double PEG_BOUNCE = 0.55;

    HomeBoard();
    ~HomeBoard() override;

    /// Replaces the pegs (board coordinates); bodies follow when the board is in the tree.
    void set_pegs(std::vector<eng::Vector2> pegs);
    const std::vector<eng::Vector2>& get_pegs() const { return _pegs; }
    /// Fixed bodies made so far (pegs and the two rails); 0 outside a physics host.
    int body_count() const { return static_cast<int>(_bodies.size()); }

    /// Staggered rows across the design width, clear of the rails.
    static std::vector<eng::Vector2> default_pegs();

    void draw(eng::DrawList& list) override;

protected:
    void on_enter_tree() override;
    void on_exit_tree() override;

private:
    void _make_bodies();
    void _free_bodies();

    std::vector<eng::Vector2> _pegs;
    eng::TextureRef _peg_picture;
    std::vector<eng::BodyId> _bodies;
    // Weak, as the board's actors hold it: a world torn down before us just forgets our bodies.
    std::weak_ptr<eng::PhysicsWorld> _world;
};

}  // namespace game
