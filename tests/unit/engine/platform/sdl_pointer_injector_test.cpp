#include "engine/platform/sdl_pointer_injector.h"

#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/input_mapper.h"

namespace {

// What a player-path test pushes must come back through the App's own mapping at the design
// point it aimed at, whatever the letterbox does to the window.
TEST(SdlPointerInjector, APressMoveAndLiftComeBackAtTheirDesignPoints) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // A wide window: the design area is scaled by half and centred with bars at the sides.
    const eng::Letterbox letterbox(eng::Vector2(1000, 640));
    eng::InputMapper mapper;
    mapper.set_letterbox(letterbox);
    eng::SdlPointerInjector pointer(letterbox);

    pointer.press({100, 200});
    pointer.move({300, 600});
    pointer.release({300, 600});
    std::vector<eng::InputEvent> seen;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (std::optional<eng::InputEvent> input = mapper.map(event)) {
            seen.push_back(*input);
        }
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);

    // Each press and lift comes after a move to its point, as a real pointer's would.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_TRUE(seen[1].is_pointer_press());
    EXPECT_EQ(seen[1].position, eng::Vector2(100, 200));
    EXPECT_TRUE(seen[2].is_pointer_motion());
    EXPECT_EQ(seen[2].position, eng::Vector2(300, 600));
    EXPECT_NE(seen[2].button_mask, 0u) << "the move is a drag";
    EXPECT_TRUE(seen[4].is_pointer_release());
    EXPECT_EQ(seen[4].position, eng::Vector2(300, 600));
}

}  // namespace
