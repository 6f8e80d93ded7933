/*
 * Children are tested in index order and the first hit wins; the section's own rectangle is asked
 * only after all of them miss.
 */
#include "game/screens/loadout/loadout_slot_lookup.h"

#include "engine/ui/widget.h"

namespace game {

int LoadoutSlotLookup::slot_at(const eng::Widget* grid, const eng::Widget* section,
                               eng::Vector2 screen_position) {
    if (grid == nullptr || section == nullptr) {
        return -1;
    }
    const int count = grid->get_child_count();
    for (int i = 0; i < count; ++i) {
        // A child that is not a widget is skipped but still counts in the index.
        const auto* child = dynamic_cast<const eng::Widget*>(grid->get_child(i));
        if (child != nullptr && child->get_global_rect().has_point(screen_position)) {
            return i;
        }
    }
    if (section->get_global_rect().has_point(screen_position)) {
        return count;
    }
    return -1;
}

eng::Vector2 LoadoutSlotLookup::global_center(const eng::Widget& widget) {
    return widget.get_global_rect().center();
}

}  // namespace game
