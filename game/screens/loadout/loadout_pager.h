#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"
#include "game/screens/loadout/pager_arrow.h"

namespace game {

class LoadoutPaging;

/// The pager under a paged loadout grid: a previous button, the page label ("1 / 2") and a next
/// button, each button carrying an arrow glyph coloured by its state. It only shows a paging
/// state; the panel that owns it listens to the buttons' `pressed` and does the paging.
class LoadoutPager : public eng::Widget {
public:
    static constexpr eng::Color PAGER_ARROW_ENABLED{0.18f, 0.10f, 0.02f, 1.0f};
    static constexpr eng::Color PAGER_ARROW_DISABLED{0.34f, 0.31f, 0.26f, 1.0f};
    static constexpr double BUTTON_SIZE = 56.0;
    static constexpr double LABEL_WIDTH = 120.0;

    explicit LoadoutPager(std::string name = "Pager");

    /// Visibility, button states, arrow colours and the label, all from `paging`.
    void show_paging(const LoadoutPaging& paging);

    eng::Button* previous_button = nullptr;
    eng::Button* next_button = nullptr;
    eng::Label* page_label = nullptr;
    PagerArrow* previous_arrow = nullptr;
    PagerArrow* next_arrow = nullptr;

    eng::Vector2 get_content_min_size() const override;

protected:
    void on_resized() override;

private:
    void _layout_parts();
};

}  // namespace game
