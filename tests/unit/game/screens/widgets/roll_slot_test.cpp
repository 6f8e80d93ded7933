/*
 * Drives a roll slot through dealing, flipping, tapping and long-pressing on virtual time, and
 * checks both its state and the order of its signals. The fixture connects the signals to a text
 * log and moves the clock only through update(), so timings are exact to one frame. A slot goes
 * through prepare_for_deal, deal_in and spin_to before it takes touches, and reveal() packs that
 * path for tests that start from a face-up card. The later tests cover title shrinking per locale,
 * the rarity colours and fitting the description into a small card.
 */
#include "game/screens/widgets/roll_slot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/input_event.h"
#include "engine/core/translation.h"
#include "engine/scene/stage.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/theme.h"
#include "game/items/item.h"
#include "tests/support/fixed_advance_metrics.h"

namespace {

using game::RollSlot;

// Times found by run() are multiples of this step, so a measured moment can come up to one frame
// late; the tolerances below allow for that.
constexpr double FRAME = 0.005;

/// Drives a slot frame by frame and records its signals in order.
class RollSlotTest : public ::testing::Test {
protected:
    // Index 2 shows up in the logged signals and also sets how long the flip waits, so the times
    // expected below hold for this index only.
    void SetUp() override {
        slot.index = 2;
        slot.set_size({200, 300});
        slot.selection_changed.connect(
            [this](int i, bool on) { log.push_back("sel " + std::to_string(i) + (on ? " on" : " off")); });
        slot.picked.connect([this](int i) { log.push_back("picked " + std::to_string(i)); });
        slot.flip_revealed.connect([this] { log.push_back("revealed"); });
        slot.deal_started.connect([this] { log.push_back("deal"); });
        item->display_name = "Test Ball";
    }

    /// Advances `seconds` of virtual time; returns the time at which `until` first held, or -1.
    template <class F>
    double run(double seconds, F until) {
        // The slack of 1e-9 keeps rounding in the repeated additions from dropping the last frame.
        // The condition is tested after each update, so one that already holds gives 0.005, not 0.
        for (double t = FRAME; t <= seconds + 1e-9; t += FRAME) {
            slot.update(FRAME);
            if (until())
                return t;
        }
        return -1.0;
    }
    void run(double seconds) {
        // A condition that never holds makes the loop use up the whole time.
        run(seconds, [] { return false; });
    }

    // Brings the slot to a face-up, enabled card. The order matters: the deal has to end before
    // spin_to, and 1.2 s covers the wait for index 2 (face shown at 0.94 s) plus the second half
    // of the flip. Clearing the log last leaves only the signals a test causes itself.
    void reveal() {
        slot.prepare_for_deal();
        slot.deal_in({100, 900}, 0.0);
        run(RollSlot::DEAL_DURATION + 0.01);
        slot.spin_to(item);
        run(1.2);
        log.clear();
    }

    static eng::InputEvent touch(bool down) {
        eng::InputEvent event;
        event.type = down ? eng::InputEventType::TOUCH_DOWN : eng::InputEventType::TOUCH_UP;
        event.position = {50, 50};
        return event;
    }

    RollSlot slot;
    std::shared_ptr<game::Item> item = std::make_shared<game::Item>();
    std::vector<std::string> log;
};

TEST_F(RollSlotTest, FlipOfIndexTwoStartsAfterPointEightyFourAndRevealsAtPointNinetyFour) {
    slot.prepare_for_deal();
    EXPECT_FALSE(slot.is_enabled());
    EXPECT_DOUBLE_EQ(slot.body_opacity(), 0.0);
    slot.deal_in({100, 900}, 0.0);
    // With no delay the deal signal comes from deal_in itself, before any update has run.
    EXPECT_EQ(log, std::vector<std::string>{"deal"});
    const double dealt_at = run(1.0, [this] { return slot.is_dealt(); });
    EXPECT_NEAR(dealt_at, RollSlot::DEAL_DURATION, FRAME);
    EXPECT_DOUBLE_EQ(slot.body_scale().x, 1.0);

    slot.spin_to(item);
    // The card flips by narrowing its body, so the first x scale below 1 marks the start of the
    // flip.
    const double flip_start = run(2.0, [this] { return slot.body_scale().x < 1.0; });
    EXPECT_NEAR(flip_start, 0.84, FRAME + 1e-6);
    EXPECT_FALSE(slot.is_face_up());
    // Each run counts from zero, so the two times are added to get the reveal measured from
    // spin_to: about 0.84 + 0.10 = 0.94.
    const double revealed = flip_start + run(2.0, [this] { return slot.is_face_up(); });
    EXPECT_NEAR(revealed, 0.94, FRAME + 1e-6);
    EXPECT_EQ(log.back(), "revealed");
    // Being face up is not enough to accept input: the card is enabled only after it has widened
    // again, FLIP_REVEAL_DURATION later.
    EXPECT_FALSE(slot.is_enabled());
    EXPECT_EQ(slot.title_text(), "Test Ball");
    run(RollSlot::FLIP_REVEAL_DURATION + 0.01);
    EXPECT_TRUE(slot.is_enabled());
    EXPECT_DOUBLE_EQ(slot.body_scale().x, 1.0);
}

TEST_F(RollSlotTest, StartingRollStaysDisabledAndUndealtCardsFlipFaceDownFirst) {
    slot.prepare_for_deal();
    slot.index = 0;
    // No deal_in came before, so the slot is still undealt here and must show its back until the
    // flip turns it. The false argument keeps it disabled even when face up.
    slot.spin_to(item, false);
    EXPECT_FALSE(slot.is_face_up());
    run(1.0);
    EXPECT_TRUE(slot.is_face_up());
    EXPECT_FALSE(slot.is_enabled());
}

TEST_F(RollSlotTest, TapsToggleSelectionAndPressesBeforeRevealAreIgnored) {
    // A prepared slot is disabled until its reveal, so a full press and release must leave no
    // signal.
    slot.prepare_for_deal();
    slot.handle_pointer_input(touch(true));
    slot.handle_pointer_input(touch(false));
    EXPECT_TRUE(log.empty());

    reveal();
    slot.handle_pointer_input(touch(true));
    // A hold of 0.1 s is shorter than the long press and still counts as a tap.
    run(0.1);
    slot.handle_pointer_input(touch(false));
    slot.handle_pointer_input(touch(true));
    slot.handle_pointer_input(touch(false));
    // A release reports the new selection first and the pick second, and the pick is sent when the
    // tap deselects too.
    EXPECT_EQ(log, (std::vector<std::string>{"sel 2 on", "picked 2", "sel 2 off", "picked 2"}));
}

TEST_F(RollSlotTest, LongPressAsksForDetailOnceWithAListenerAndFallsBackToATapWithout) {
    reveal();
    // Without a listener the hold does nothing and the release selects.
    slot.handle_pointer_input(touch(true));
    // Half a second is past the long-press time, so only the lack of a listener keeps this a tap.
    run(0.5);
    slot.handle_pointer_input(touch(false));
    EXPECT_EQ(log, (std::vector<std::string>{"sel 2 on", "picked 2"}));

    log.clear();
    slot.detail_requested.connect([this](int i) { log.push_back("detail " + std::to_string(i)); });
    slot.handle_pointer_input(touch(true));
    const double fired = run(1.0, [this] { return !log.empty(); });
    EXPECT_NEAR(fired, RollSlot::DETAIL_LONG_PRESS_SECONDS, FRAME + 1e-6);
    // Holding on for another second shows that the request is not repeated within one press.
    run(1.0);
    slot.handle_pointer_input(touch(false));
    EXPECT_EQ(log, std::vector<std::string>{"detail 2"});
    // The card was selected by the first tap. It stays selected, because a release after a detail
    // request no longer toggles.
    EXPECT_TRUE(slot.is_selected());
}

// A release has to end the wait of its own press. If the first wait lived on, it would fire during
// the second hold, less than 0.6 s after the first press.
TEST_F(RollSlotTest, AnEarlierPressesWaitIsStale) {
    reveal();
    slot.detail_requested.connect([this](int) { log.push_back("detail"); });
    slot.handle_pointer_input(touch(true));
    run(0.3);
    slot.handle_pointer_input(touch(false));
    slot.handle_pointer_input(touch(true));
    run(0.3);  // 0.6 s after the first press, 0.3 s after the second
    EXPECT_EQ(log, (std::vector<std::string>{"sel 2 on", "picked 2"}));
    // Now 0.3 + 0.13 = 0.43 s after the second press, just past the long-press time.
    run(0.13);
    EXPECT_EQ(log.back(), "detail");
}

TEST_F(RollSlotTest, PrepareForDealCancelsAPendingLongPressAndDeselectsSilently) {
    reveal();
    slot.set_selected(true);
    slot.detail_requested.connect([this](int) { log.push_back("detail"); });
    slot.handle_pointer_input(touch(true));
    run(0.2);
    // Drops anything set_selected and the press have logged, so the empty log below speaks only
    // for prepare_for_deal and what follows it.
    log.clear();
    slot.prepare_for_deal();
    // The press would now be 0.2 + 0.5 = 0.7 s old, long enough for a detail request had it not
    // been cancelled.
    run(0.5);
    slot.handle_pointer_input(touch(false));
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(slot.is_selected());
    EXPECT_FALSE(slot.is_face_up());
}

TEST(RollSlotTitle, LatinTitlesShrinkPointByPointOtherLocalesKeepTheirSize) {
    eng::Translation& translation = eng::Translation::instance();
    // The translation object is shared by the whole process, so the locale is put back at the end
    // to keep other tests unaffected.
    const std::string previous = translation.get_locale();
    eng::Stage stage;
    auto* slot = stage.get_root()->add(std::make_unique<RollSlot>());
    slot->set_size({200, 300});  // a 172 px title column
    struct Case {
        const char* locale;
        const char* title;
        int size;
    };
    // The default theme measures a Latin letter as 0.55 of the font size.
    const Case cases[] = {
        {"en", "ABCDEFGHIJKLMN", 22},        // 169.4 px at 22, 177.1 px at 23
        {"en", "ABCDEFGHIJKLMNOPQRST", 16},  // still too wide at 16: clipped there
        {"en", "ABC", 24},
        {"zh", "ABCDEFGHIJKLMNOPQRST", 24},  // wraps instead
    };
    // Twenty letters at size 16 take 20 * 8.8 = 176 px, more than the 172 px column, which shows
    // that 16 is the lower limit.
    for (const Case& c : cases) {
        translation.set_locale(c.locale);
        auto item = std::make_shared<game::Item>();
        item->display_name = c.title;
        slot->prepare_for_deal();
        slot->index = 0;
        slot->spin_to(item);
        // One second of updates carries the flip of index 0 past its reveal.
        for (int i = 0; i < 100; ++i)
            slot->update(0.01);
        EXPECT_EQ(slot->title_font_size(), c.size) << c.locale << " " << c.title;
    }
    translation.set_locale(previous);
}

TEST(RollSlotColors, RarityTable) {
    // There are fewer colours than rarities: UNCOMMON shares the rare colour and GOD the mythic
    // one, and the cast value 9 falls back to common.
    EXPECT_EQ(RollSlot::rarity_color(game::Item::Rarity::COMMON), RollSlot::RARITY_COMMON_COLOR);
    EXPECT_EQ(RollSlot::rarity_color(game::Item::Rarity::UNCOMMON), RollSlot::RARITY_RARE_COLOR);
    EXPECT_EQ(RollSlot::rarity_color(game::Item::Rarity::EPIC), RollSlot::RARITY_EPIC_COLOR);
    EXPECT_EQ(RollSlot::rarity_color(game::Item::Rarity::GOD), RollSlot::RARITY_MYTHIC_COLOR);
    EXPECT_EQ(RollSlot::rarity_color(static_cast<game::Item::Rarity>(9)), RollSlot::RARITY_COMMON_COLOR);
}

// A long rule text on a narrow starting-roll card shrinks to fit the card rather than running off
// its bottom edge; a short one keeps its size.
TEST_F(RollSlotTest, ALongDescriptionShrinksToFitTheCard) {
    test::FixedAdvanceMetrics metrics;
    auto theme = std::make_shared<eng::Theme>();
    theme->metrics = &metrics;
    slot.set_theme(theme);
    slot.set_size({156, 232});
    item->description_key = "A hit adds 10 layers of hit score from the ball, every time it bounces.";
    reveal();
    auto* description = dynamic_cast<eng::RichText*>(slot.find_descendant("Description"));
    // The cast gives null when the child is absent or of another type, so the test stops here
    // instead of reading through it.
    ASSERT_NE(description, nullptr);
    // The card keeps its 12 px padding below the text.
    EXPECT_LE(description->get_position().y + description->get_content_height(), 232.0 - 12.0);
    EXPECT_LT(description->get_layout().font_size(), 20);
    EXPECT_GE(description->get_layout().font_size(), RollSlot::DESCRIPTION_MIN_FONT_SIZE);

    // The same label is filled again, so its size must start over from 20 rather than stay at the
    // shrunken value.
    item->description_key = "Short.";
    reveal();
    EXPECT_EQ(description->get_layout().font_size(), 20);
}

}  // namespace
