#pragma once

#include "game/fx/world/framework/vfx_effect.h"

namespace game {

/// The life cycle the short drawn board effects share: idle until `play`, then one clock e that
/// grows by each rendered frame's time; when it reaches the lifetime the effect stops, emits
/// `finished` once and draws nothing more; before that it advances its particles and redraws.
class TimedVfx : public VfxEffect {
public:
    explicit TimedVfx(std::string name);

    void update(double delta) final;

    double elapsed() const { return _elapsed; }
    double lifetime() const { return _lifetime; }
    bool is_playing() const { return _playing; }
    /// clamp(e / lifetime, 0, 1).
    double progress() const;

protected:
    /// Called by `play` once the effect is reset: e = 0 and the per-frame update starts.
    void _start(double lifetime);
    /// One rendered frame's step, after e has grown and while the effect plays on.
    virtual void _advance(double delta) { (void)delta; }

private:
    double _elapsed = 0.0;
    double _lifetime = 0.0;
    bool _playing = false;
};

}  // namespace game
