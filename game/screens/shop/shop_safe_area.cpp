/*
 * Tells the shop's layouts which part of the stage they may use, and fits a panel of the design's
 * proportions into such an area. `current` asks a replaceable source first, then the registered
 * navigator, then takes the whole visible stage. Both settings are static and shared by every
 * caller.
 */
#include "game/screens/shop/shop_safe_area.h"

#include <algorithm>
#include <utility>

#include "engine/scene/stage.h"
#include "game/screens/home_screen_navigator.h"

namespace game {

namespace {

ShopSafeArea::Source& source_slot() {
    static ShopSafeArea::Source source;
    return source;
}

const HomeScreenNavigator*& scene_flow_slot() {
    static const HomeScreenNavigator* flow = nullptr;
    return flow;
}

}  // namespace

eng::Rect ShopSafeArea::current(const eng::Stage* stage) {
    // Without a stage there is nothing to measure, so the design size stands in.
    if (stage == nullptr) {
        return eng::Rect(0.0, 0.0, DESIGN_WIDTH, DESIGN_HEIGHT);
    }
    if (source_slot()) {
        return source_slot()(*stage);
    }
    if (const HomeScreenNavigator* flow = scene_flow_slot()) {
        return flow->safe_area_rect(*stage);
    }
    return eng::Rect(eng::Vector2(), stage->get_visible_size());
}

void ShopSafeArea::set_source(Source source) {
    // An empty function takes the source out again.
    source_slot() = std::move(source);
}

void ShopSafeArea::set_scene_flow(const HomeScreenNavigator* flow) {
    scene_flow_slot() = flow;
}

void ShopSafeArea::clear_scene_flow(const HomeScreenNavigator* flow) {
    // A navigator can remove only itself: if another has registered since, that one stays.
    if (scene_flow_slot() == flow) {
        scene_flow_slot() = nullptr;
    }
}

eng::Rect ShopSafeArea::fit_design_panel(const eng::Rect& safe, eng::Vector2 viewport, double margin) {
    const double left = safe.position.x;
    const double top = safe.position.y;
    // Right and bottom are insets, not coordinates: 720 wide, with a safe area from 20 to 700,
    // gives 20.
    const double right = viewport.x - (safe.position.x + safe.size.x);
    const double bottom = viewport.y - (safe.position.y + safe.size.y);
    const double usable_w = viewport.x - left - right - 2.0 * margin;
    const double usable_h = viewport.y - top - bottom - 2.0 * margin;
    // The tighter side decides. For a 1:2 design in 600 by 1000, the width is min(600, 500) = 500
    // and 50 is left on each side.
    const double width = std::max(0.0, std::min(usable_w, usable_h * DESIGN_WIDTH / DESIGN_HEIGHT));
    const double height = width * DESIGN_HEIGHT / DESIGN_WIDTH;
    const double spare_w = std::max(0.0, usable_w - width);
    const double spare_h = std::max(0.0, usable_h - height);
    return eng::Rect(left + margin + spare_w * 0.5, top + margin + spare_h * 0.5, width, height);
}

}  // namespace game
