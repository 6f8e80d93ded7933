#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace game {

class ScoreExpressionFloat;
class ScoreProjectileShaderVisual;

/// One term of a score expression in flight: its label pops at the term's source, collapses into
/// a glowing orb and flies on a bent curve into the rolling number, which it strikes. A child of
/// its display, pooled by it; all positions are in the display's space and the node itself stays
/// at the display's origin, drawing label, trail and orb where they are.
class MultiplierProjectile : public eng::Node {
public:
    static constexpr double POP_DURATION = 0.22;
    static constexpr double COLLAPSE_DURATION = 0.12;
    static constexpr int TRAIL_POINT_CAPACITY = 10;
    static constexpr int LABEL_FONT_SIZE = 24;
    static constexpr int LABEL_OUTLINE_SIZE = 6;
    static constexpr double POP_LIFT = 22.0;

    enum class Phase { POOLED, POP, COLLAPSE, FLIGHT, DONE };

    /// Reads the flight and impact fade settings now.
    MultiplierProjectile();

    /// Starts the term's flight for the display's play `play_token`; index i spreads the source.
    void init(const eng::Dictionary& term, ScoreExpressionFloat& display, int index, uint64_t play_token);
    void prepare_for_pool();

    Phase phase() const { return _phase; }
    int index() const { return _index; }
    eng::Vector2 source() const { return _source; }
    eng::Vector2 current_position() const { return _position; }
    double flight_duration() const { return _flight_duration; }
    bool is_fading() const { return _fading; }
    /// The shader visual of this projectile, or null on the legacy backend.
    ScoreProjectileShaderVisual* shader_visual() const;

    /// Style colours (negative goes before the style).
    static eng::Color label_color(const std::string& style, bool negative);
    static eng::Color glow_color(const std::string& style, bool negative);
    static eng::Color core_color(const std::string& style, bool negative);
    static eng::Color burst_tint(const std::string& style, bool negative);

    void update(double delta) override;
    void draw(eng::DrawList& list) override;

private:
    eng::Vector2 _bezier(double t) const;

    bool _wants_shader = false;
    eng::ObjectId _visual_id;
    ScoreExpressionFloat* _display = nullptr;
    eng::ObjectId _display_id;
    uint64_t _play_token = 0;
    Phase _phase = Phase::POOLED;
    double _elapsed = 0.0;
    double _flight_duration = 0.65;
    double _impact_fade = 0.1;
    double _fade_elapsed = 0.0;
    bool _fading = false;
    int _index = 0;
    std::string _label;
    std::string _style = "normal";
    std::string _kind = "multiplier";
    double _value = 1.0;
    bool _has_target_amount = false;
    double _target_amount = 0.0;
    bool _negative = false;
    double _speed = 1.0;
    double _label_scale = 0.0;
    eng::Vector2 _source;
    eng::Vector2 _target;
    eng::Vector2 _control_a;
    eng::Vector2 _control_b;
    eng::Vector2 _first_target;
    eng::Vector2 _first_a;
    eng::Vector2 _first_b;
    eng::Vector2 _position;
    std::array<eng::Vector2, TRAIL_POINT_CAPACITY> _trail{};
    int _trail_head = 0;
    int _trail_count = 0;
};

}  // namespace game
