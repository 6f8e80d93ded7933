#pragma once

#include "game/fx/world/framework/vfx_effect.h"

namespace game {

/// A pooled effect node that carries many plays at once (singleton merge), each with its own
/// completion: the four play operations of the pooled-effect contract, all ending in one
/// `_start`. `play` and `play_with_completion` first drop what a live node still carries
/// (`_restart`, each member saying whether the dropped plays complete); `play` starts from the
/// node's own position, the others from the request's canvas position. Pooled by `VfxPool`.
class MultiPlayVfx : public VfxEffect {
public:
    void play(const eng::Dictionary& params) override;
    bool has_play_with_completion() const override { return true; }
    void play_with_completion(eng::Vector2 canvas_position, const eng::Dictionary& params,
                              Completion completion) override;
    bool has_append_play_with_completion() const override { return true; }
    void append_play_with_completion(eng::Vector2 canvas_position, const eng::Dictionary& params,
                                     Completion completion) override;
    bool has_append_play() const override { return true; }
    void append_play(eng::Vector2 canvas_position, const eng::Dictionary& params) override;
    bool has_debug_metrics() const override { return true; }

protected:
    explicit MultiPlayVfx(std::string name) : VfxEffect(std::move(name)) {}

    /// Adds one play; `completion` may be empty.
    virtual void _start(eng::Vector2 canvas_position, const eng::Dictionary& params,
                        Completion completion) = 0;
    /// Drops every live play before a new first one.
    virtual void _restart() = 0;
    /// What `play` drops first: the same as `_restart` unless a member says otherwise.
    virtual void _restart_for_play() { _restart(); }
};

}  // namespace game
