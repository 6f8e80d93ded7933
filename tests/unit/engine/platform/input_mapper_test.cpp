/*
 * Feeds hand-made SDL events to InputMapper and checks the engine events that come out. Positions
 * pass through the mapper's letterbox, from window pixels or SDL's touch fractions into the
 * 720x1280 design space. An event with no meaning as input, or one SDL made up from another
 * device, gives an empty optional, so callers must test the result before using it.
 */
#include "engine/platform/input_mapper.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

namespace {

using eng::InputEventType;
using eng::InputMapper;
using eng::Letterbox;
using eng::Vector2;

// The letterbox must match the window the events come from, as both the scale and the bar offset
// are taken from it.
InputMapper mapper_for(Vector2 window) {
    InputMapper mapper;
    mapper.set_letterbox(Letterbox(window));
    return mapper;
}

TEST(InputMapper, TouchesAreInDesignSpaceWithTheirIndex) {
    // A 1000x1280 window: the design area starts 140 px in.
    const InputMapper mapper = mapper_for({1000, 1280});
    SDL_Event event{};
    event.type = SDL_FINGERDOWN;
    event.tfinger.touchId = 7;
    event.tfinger.fingerId = 2;
    // SDL gives finger positions as fractions of the window. Here x is 0.5 * 1000 = 500 px, less
    // the 140 px bar, which makes 360; y is 0.25 * 1280 = 320. The scale is 1, and the tolerance
    // allows for the float fields.
    event.tfinger.x = 0.5f;
    event.tfinger.y = 0.25f;
    auto down = mapper.map(event);
    ASSERT_TRUE(down.has_value());
    EXPECT_EQ(down->type, InputEventType::TOUCH_DOWN);
    EXPECT_EQ(down->index, 2);
    EXPECT_NEAR(down->position.x, 360.0, 1e-3);
    EXPECT_NEAR(down->position.y, 320.0, 1e-3);
    EXPECT_TRUE(down->is_pointer_press());

    event.type = SDL_FINGERMOTION;
    event.tfinger.dx = 0.1f;
    auto drag = mapper.map(event);
    ASSERT_TRUE(drag.has_value());
    EXPECT_EQ(drag->type, InputEventType::TOUCH_DRAG);
    // A movement is scaled but not shifted by the bar: 0.1 * 1000 stays 100, not -40.
    EXPECT_NEAR(drag->relative.x, 100.0, 1e-3);

    event.type = SDL_FINGERUP;
    EXPECT_TRUE(mapper.map(event)->is_pointer_release());
}

TEST(InputMapper, MouseIsPointerMinusOneAndSynthesisedDuplicatesAreDropped) {
    const InputMapper mapper = mapper_for({405, 720});
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.which = 0;
    event.button.button = SDL_BUTTON_LEFT;
    // The scale of a 405x720 window is 0.5625, so 81 / 0.5625 = 144 and 144 / 0.5625 = 256.
    event.button.x = 81;
    event.button.y = 144;
    event.button.clicks = 2;
    auto press = mapper.map(event);
    ASSERT_TRUE(press.has_value());
    EXPECT_EQ(press->index, eng::MOUSE_POINTER_INDEX);
    EXPECT_EQ(press->position, Vector2(144, 256));
    EXPECT_TRUE(press->is_pointer_press());
    EXPECT_TRUE(press->double_click);

    // SDL can report one tap both as a touch and as a mouse event, and marks the made-up one with
    // this id. Dropping it keeps a tap from arriving twice; the opposite direction is covered
    // next.
    event.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(mapper.map(event).has_value()) << "a mouse event made from a touch";

    SDL_Event touch{};
    touch.type = SDL_FINGERDOWN;
    touch.tfinger.touchId = SDL_MOUSE_TOUCHID;
    EXPECT_FALSE(mapper.map(touch).has_value()) << "a touch made from the mouse";

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(mapper.map(motion).has_value());
    motion.motion.which = 0;
    // Mouse movement is in window pixels, so it is divided by the scale: 9 / 0.5625 = 16.
    motion.motion.xrel = 9;
    motion.motion.state = SDL_BUTTON_LMASK;
    auto moved = mapper.map(motion);
    ASSERT_TRUE(moved.has_value());
    EXPECT_TRUE(moved->is_pointer_motion());
    EXPECT_NEAR(moved->relative.x, 16.0, 1e-9);
    EXPECT_EQ(moved->button_mask, static_cast<uint32_t>(SDL_BUTTON_LMASK));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(mapper.map(quit).has_value());
}

TEST(InputMapper, KeysCarryEchoAndOurOwnCodes) {
    const InputMapper mapper = mapper_for({720, 1280});
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_F9;
    // A non-zero repeat marks a key that is being held. It still counts as pressed, and echo lets
    // the receiver tell it from the first press.
    event.key.repeat = 1;
    event.key.keysym.mod = KMOD_LSHIFT;
    auto key = mapper.map(event);
    ASSERT_TRUE(key.has_value());
    EXPECT_TRUE(key->is_key_pressed(eng::Key::F9));
    EXPECT_TRUE(key->echo);
    EXPECT_TRUE(key->shift);
    EXPECT_FALSE(key->is_pointer());

    struct Case {
        int32_t sdl;
        eng::Key key;
    };
    // The keypad's Enter gives the same code as the main one, and a key without an engine code,
    // such as Caps Lock, becomes UNKNOWN.
    const Case cases[] = {{SDLK_a, eng::Key::A},
                          {SDLK_z, eng::Key::Z},
                          {SDLK_0, eng::Key::NUM_0},
                          {SDLK_F12, eng::Key::F12},
                          {SDLK_ESCAPE, eng::Key::ESCAPE},
                          {SDLK_KP_ENTER, eng::Key::ENTER},
                          {SDLK_CAPSLOCK, eng::Key::UNKNOWN}};
    for (const Case& c : cases) {
        EXPECT_EQ(InputMapper::map_key(c.sdl), c.key) << c.sdl;
    }
}

}  // namespace
