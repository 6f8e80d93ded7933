#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/object_id.h"
#include "engine/core/signal.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/scene/node.h"
#include "engine/scene/tween.h"
#include "game/board/actors/bucket_grade.h"
#include "game/board/actors/static_actor_body.h"
#include "game/items/bucket_actor.h"
#include "game/items/bucket_item.h"

namespace game {

class Ball;
class BucketCardPanel;
class BucketDivider;
class BucketLabel;
class FlatSprite;
class StatModifierRegistry;

/// One slot of the bucket row along the bottom of the board: an area that reports balls
/// entering it, decides which bucket of the row the ball lands in (the one under its centre),
/// lets each ball land once per drop, queues the "bucket_land" action and announces the landing
/// with `ball_landed`. It shows its BucketItem as a card with a label, a grade and the
/// top-reward triangle. Children of the board's bucket container in slot order, made by
/// BucketAutoLayout; BucketFieldController deals their items.
///
/// Children: "VisualContainer" (holding "CardOutline", "CardFace", "SlotTriangle" and "Label";
/// the card animations move, scale and fade only it) and the dividers "LeftDivider" /
/// "RightDivider". The face and the triangle each have a material of their own on the card
/// shader (content/shaders/board/slot_block) that grades them by score; when the shader cannot
/// be read the grade is mixed into their colour instead.
class Bucket : public eng::Node, public BucketActor {
public:
    static constexpr double LANDING_TOP_PADDING = 96.0;
    static constexpr double SCORE_FEEDBACK_TOP_OFFSET = 20.0;
    static constexpr double MONEY_FEEDBACK_GAP = 26.0;
    static constexpr double DIVIDER_HEIGHT_EXTRA = 40.0;
    static constexpr double DIVIDER_TOP_OVERHANG = 38.0;
    static constexpr double CARD_OUTLINE_HEIGHT_RATIO = 1.18;
    static constexpr double CARD_OUTLINE_WIDTH = 4.0;
    static constexpr int CARD_PATCH_MARGIN = 14;
    static constexpr int LABEL_FONT_SIZE = 28;
    static constexpr int LABEL_OUTLINE_SIZE = 2;
    static constexpr double LABEL_SIDE_MARGIN = 2.0;
    static constexpr double TRIANGLE_VISUAL_SCALE = 0.7;
    static constexpr double TRIANGLE_TOP_GAP = 52.0;
    static constexpr double TRIANGLE_WAVE_AMPLITUDE = 6.0;
    static constexpr double TRIANGLE_WAVE_PERIOD = 1.15;
    static constexpr eng::Vector2 ENTRY_START_OFFSET{0.0, 54.0};
    static constexpr double ENTRY_START_SCALE = 0.94;
    static constexpr eng::Vector2 EXIT_END_OFFSET{0.0, 54.0};
    static constexpr double EXIT_END_SCALE = 0.96;
    static constexpr eng::Vector2 HIT_FEEDBACK_OFFSET{0.0, -34.0};
    static constexpr int HIT_TRIANGLE_FLIPS = 3;
    static constexpr eng::Color CARD_SHADER_OUTLINE_COLOR{0.05f, 0.05f, 0.07f, 1.0f};
    static constexpr double FACE_OUTLINE_PX = 0.0;
    static constexpr double TRIANGLE_OUTLINE_PX = 2.0;
    static constexpr const char* CARD_SHADER_PATH = "shaders/board/slot_block";

    explicit Bucket(std::string name = "Bucket");

    // ---- BucketActor ------------------------------------------------------------------------------
    std::shared_ptr<BucketItem> bucket_item() const override { return _bucket_item; }
    const BucketItem* bucket_item_ptr() const override { return _bucket_item.get(); }
    /// Moves on whenever any bucket is given another card: while it stays the same, a bucket
    /// shows the card it was last seen with.
    static uint64_t item_writes() { return _item_writes; }
    eng::Vector2 get_global_position() const override { return Node::get_global_position(); }
    bool has_reward_item() const override { return _has_reward; }
    eng::Vector2 get_score_feedback_position() const override;
    eng::Vector2 get_money_feedback_position() const override;

    // ---- settings ----------------------------------------------------------------------------
    eng::Vector2 bucket_size() const { return _bucket_size; }
    /// Re-applies the geometry once on screen.
    void set_bucket_size(eng::Vector2 size);
    eng::Color tint_color{1.0f, 0.3f, 0.2f, 1.0f};
    void set_tint_color(eng::Color color);

    // ---- operations ----------------------------------------------------------------------------
    /// Deals an item; an empty bucket item makes an empty bucket (and never pulses).
    void assign_bucket_item(std::shared_ptr<BucketItem> item, bool animate_refresh = true);
    void clear_bucket_item();
    void set_top_reward_triangle_visible(bool visible);
    bool is_top_reward_triangle_wanted() const { return _shows_top_triangle; }
    /// The triangle is shown: the bucket has a reward and the triangle is wanted.
    bool is_triangle_visible() const { return _has_reward && _shows_top_triangle; }
    void refresh_label();
    void refresh_label_with_registry(const StatModifierRegistry* registry);
    const std::string& label_text() const { return _label_text; }
    /// White on the purple card, near black on the yellow one.
    eng::Color label_color() const { return _label_color; }
    const BucketGrade& grade() const { return _grade; }
    bool uses_negative_card() const { return _negative_card; }
    bool card_visible() const { return _card_visible; }
    /// The face's and the triangle's materials of the current look, shared with every bucket of
    /// the same look; null when the card shader could not be read.
    const eng::MaterialRef& face_material() const { return _face_material; }
    const eng::MaterialRef& triangle_material() const { return _triangle_material; }
    /// The card shader shared by every bucket (read once per process), or null.
    static eng::ShaderRef card_shader();
    void set_dividers(bool left, bool right);
    BucketDivider* left_divider() const;
    BucketDivider* right_divider() const;
    /// Puts the area and the dividers where the node now is (after a move in the tree).
    void sync_bodies();
    /// The text of a label for a score and cash ("0", "x2", "x2\n$+3", "x-1\n$-2").
    static std::string label_for(double score, double cash);

    // Card animations; each adds parallel tracks to the caller's tween.
    void prepare_entry_card_visual();
    void tween_entry_card_visual(eng::Tween& tween, double delay, double duration);
    void tween_home_card_visual(eng::Tween& tween, double duration);
    void tween_exit_card_visual(eng::Tween& tween, double duration);
    void tween_hit_card_visual(eng::Tween& tween, double duration);

    /// Landing handling for a body entering the area (the world calls it after its step).
    void handle_body_entered(eng::BodyId other);
    /// The bucket of the row under the ball's centre (this one without a parent).
    Bucket* find_landing_bucket(const Ball& ball);
    /// The landing bucket's own processing; true when the landing was taken with its action.
    bool process_landing(Ball& ball);

    eng::Node* visual_container() const;
    FlatSprite* triangle() const;
    BucketCardPanel* card_outline() const;
    BucketCardPanel* card_face() const;
    BucketLabel* label() const;
    /// The width the label's lines may take: the card face, which lies inside the dividers, less
    /// a margin on each side so a digit never touches the face's edge.
    double label_room_width() const;
    eng::BodyId area() const { return _area.id(); }

    /// Once per ball and drop, right after the landing's action was queued.
    eng::Signal<Ball*, Bucket*> ball_landed;

    void update(double delta) override;

protected:
    void on_enter_tree() override;
    void on_ready() override;

private:
    void _apply_geometry();
    void _apply_reward_look();
    void _apply_triangle_visibility();
    void _make_empty(std::shared_ptr<BucketItem> item);
    void _ensure_materials();
    /// Takes the shared materials of a grade for the face and the triangle.
    void _use_graded_materials(eng::Color tint, double saturation, double brightness, double tint_strength);
    /// Shows a grade through both materials, or through the face's and triangle's colour without them.
    void _apply_grade(eng::Color tint, double saturation, double brightness, double tint_strength);
    void _set_card_shown(bool shown);

    std::shared_ptr<BucketItem> _bucket_item;
    inline static uint64_t _item_writes = 1;
    eng::Vector2 _bucket_size{118.0, 86.0};
    eng::ObjectId _left_divider;
    eng::ObjectId _right_divider;
    eng::Vector2 _home_position;
    eng::Vector2 _home_scale{1.0, 1.0};
    bool _has_reward = true;
    bool _shows_top_triangle = false;
    eng::Vector2 _triangle_home;
    double _triangle_wave_time = 0.0;
    std::string _label_text;
    eng::Color _label_color{0.05f, 0.05f, 0.07f, 1.0f};
    BucketGrade _grade;
    bool _negative_card = false;
    bool _card_visible = true;

    eng::ObjectId _visual_container;
    eng::ObjectId _triangle;
    eng::ObjectId _card_outline;
    eng::ObjectId _card_face;
    eng::ObjectId _label;
    eng::MaterialRef _face_material;
    eng::MaterialRef _triangle_material;
    StaticActorBody _area;
};

}  // namespace game
