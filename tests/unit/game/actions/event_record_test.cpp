/*
 * Checks how a gameplay event is recorded and later read back into an action payload. A record is
 * made from a payload or straight from the actors of a hit, keeps ids and plain values beside its
 * links to actors and items, and on hydration attaches only what still matches. The tests change
 * the world between the two steps by freeing a ball, swapping its item or renaming an item, then
 * look at what the payload and its rebuilt hit contain. Others follow ownership between an action,
 * its record and its hit through use counts and weak pointers. The last test covers which board
 * objects take part in an action, and in what role and order.
 */
#include "game/actions/event_record.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/actions/action_participants.h"
#include "game/actions/gameplay_action.h"
#include "game/items/ball_item.h"
#include "game/items/destroy_payout_event.h"
#include "game/items/hit_event.h"
#include "game/items/peg_item.h"
#include "game/items/rules/action_role.h"
#include "tests/support/resolver_fake_board.h"

namespace {

// One ball and one peg, each carrying an item. Payloads and records point at these members
// directly, so a test decides when an actor disappears or its item changes.
class EventRecordTest : public ::testing::Test {
protected:
    // Some tests call this again inside a loop to get fresh items. It writes through the optional
    // ball, so the ball must exist by then.
    void SetUp() override {
        ball_item = std::make_shared<game::BallItem>();
        ball_item->catalog_id = "ball.standard";
        ball->carried_item = ball_item;
        ball->position = {1.0f, 2.0f};
        ball->velocity = {3.0f, 4.0f};
        ball->bumps = 6;
        peg_item = std::make_shared<game::PegItem>();
        peg.item = peg_item;
        peg.position = {7.0f, 8.0f};
    }

    // The hit stands at (9, 9), the ball at (1, 2) and the peg at (7, 8), so a recorded position
    // tells where it was read from. The note is an extra entry that no field of the record stands
    // for.
    game::ActionPayload hit_payload() {
        auto hit = game::HitEvent::make(&*ball, &peg, true);
        hit->position = {9.0f, 9.0f};
        hit->effect_chain_depth = 2;
        return {{"peg", game::ActionValue(&peg)},
                {"peg_item", peg_item},
                {"ball", game::ActionValue(&*ball)},
                {"ball_item", ball_item},
                {"hit_event", hit},
                {game::PayloadKey::unchecked("note"), "kept"}};
    }

    std::shared_ptr<game::BallItem> ball_item;
    std::shared_ptr<game::PegItem> peg_item;
    // Optional so that a test can destroy the ball with reset and build another one in the same
    // storage with emplace.
    std::optional<test::ResolverFakeBall> ball{std::in_place};
    test::ResolverFakePeg peg;
};

TEST_F(EventRecordTest, RecordsIdentitiesAndTheHitEventWinsThePosition) {
    auto record =
        game::EventRecord::make("peg_hit", game::ActionSource::from_system("physics"), hit_payload(), 42);
    EXPECT_EQ(record->physics_frame, 42);
    EXPECT_EQ(record->ball_item_id, ball_item->id());
    EXPECT_EQ(record->peg_item_id, peg_item->id());
    // The position comes from the hit and not from the ball at (1, 2), while the velocity is the
    // ball's own.
    EXPECT_EQ(record->position, eng::Vector2(9.0f, 9.0f));
    EXPECT_EQ(record->velocity, eng::Vector2(3.0f, 4.0f));
    EXPECT_EQ(record->effect_chain_depth, 2);
    // The extra entry stays in the record's payload, but the live ball does not: it is reached
    // through the record's own link and id.
    EXPECT_TRUE(record->payload.has(game::PayloadKey::unchecked("note")));
    EXPECT_FALSE(record->payload.has("ball"));
    EXPECT_EQ(record->action_source->system_label, "physics");

    // With no hit in the payload, an explicit position still goes before the ball's (1, 2).
    game::ActionPayload explicit_position{{"ball", game::ActionValue(&*ball)},
                                          {"position", eng::Vector2(5.0f, 5.0f)}};
    EXPECT_EQ(game::EventRecord::make("ball_dropped", nullptr, explicit_position)->position,
              eng::Vector2(5.0f, 5.0f));

    // With neither a hit, an explicit position nor a ball, the bucket's own position is used.
    test::ResolverFakeBucket bucket;
    bucket.item = std::make_shared<game::BucketItem>();
    bucket.position = {300.0f, 1200.0f};
    EXPECT_EQ(
        game::EventRecord::make("bucket_land", nullptr, {{"bucket", game::ActionValue(&bucket)}})->position,
        bucket.position);
}

TEST_F(EventRecordTest, HydrationFindsObjectsAgainByIdentityAndInstanceId) {
    game::ActionPayload payload = hit_payload();
    auto record = game::EventRecord::make("peg_hit", nullptr, payload);
    // Stripping the payload first proves that the ball and hit found after hydration were put
    // there by the record.
    game::EventRecord::compact_action_payload(payload);
    EXPECT_FALSE(payload.has("ball"));
    EXPECT_FALSE(payload.has("hit_event"));

    record->hydrate_action_payload(payload);
    EXPECT_EQ(payload.get("ball").actor<game::BallActor>(), &*ball);
    EXPECT_EQ(payload.get("peg_item").item(), peg_item);
    auto hit = payload.get("hit_event").object<game::HitEvent>();
    ASSERT_NE(hit, nullptr);
    // The hit was stripped too, so this one is filled from the record, with the ball linked and
    // the depth of 2 carried over.
    EXPECT_EQ(hit->ball.get(), &*ball);
    EXPECT_EQ(hit->effect_chain_depth, 2);

    // The pooled body now carries another ball: it is not attached, the recorded item still is.
    auto other = std::make_shared<game::BallItem>();
    // The ball object is still alive, but the id of its item no longer equals the recorded one,
    // and that is enough to leave it out.
    ball->carried_item = other;
    game::ActionPayload reused;
    record->hydrate_action_payload(reused);
    EXPECT_FALSE(reused.has("ball"));
    EXPECT_EQ(reused.get("ball_item").item(), ball_item);

    // A freed ball whose item is gone too is found again by instance id in the catalogue.
    ball.reset();
    const std::string id = ball_item->id();
    // A second owner, so the item outlives the reset of the fixture's pointer and the lookup has
    // something to return.
    auto kept = ball_item;
    ball_item.reset();
    game::ActionPayload freed;
    int lookups = 0;
    record->hydrate_action_payload(freed, [&](std::string_view item_id) -> game::ItemRef {
        ++lookups;
        return item_id == id ? kept : nullptr;
    });
    EXPECT_FALSE(freed.has("ball"));
    EXPECT_EQ(freed.get("ball_item").item(), kept);
    // A missing ball does not prevent the hit from being built; its ball link is simply null, so
    // readers must check it.
    auto rebuilt = freed.get("hit_event").object<game::HitEvent>();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->ball.get(), nullptr);
}

// The record keeps the actors it linked: one freed and made again at the same address (the
// optional reuses its storage) is another object and must not be taken for the recorded one.
TEST_F(EventRecordTest, AFreedActorIsNotFoundInABodyMadeAgainWhereItWas) {
    // Runs once for a record made alone and once for one made with its action, as the two are
    // built by different calls. Each pass ends with a ball in place, which the next SetUp needs.
    for (const bool with_action : {false, true}) {
        SCOPED_TRACE(with_action ? "made with its action" : "made alone");
        SetUp();
        // Kept to prove below that the new ball really sits where the old one was; otherwise the
        // test would pass without trying the case.
        test::ResolverFakeBall* const address = &*ball;
        game::GameplayActionRef action =
            with_action ? game::EventRecord::make_hit_action(nullptr, &peg, &*ball, nullptr) : nullptr;
        auto record = with_action ? action->payload.get("event_record").object<game::EventRecord>()
                                  : game::EventRecord::make_hit(nullptr, &peg, &*ball, nullptr);
        ASSERT_NE(record, nullptr);
        ball.reset();
        ball.emplace();
        // The new ball carries the very item that was recorded, so address and item id both match.
        // Only the identity of the object itself can tell the two balls apart.
        ball->carried_item = ball_item;
        ASSERT_EQ(&*ball, address);

        game::ActionPayload scratch;
        // A record made with its action is read back into that action's payload, and a lone record
        // into an empty one.
        game::ActionPayload& payload = with_action ? action->payload : scratch;
        record->hydrate_action_payload(payload, {}, record);
        EXPECT_FALSE(payload.has("ball"));
        EXPECT_EQ(payload.get("ball_item").item(), ball_item);
        // The peg was never freed, so it is still attached: losing one actor must not drop the
        // other.
        EXPECT_EQ(payload.get("peg").actor<game::PegActor>(), &peg);
        auto hit = payload.get("hit_event").object<game::HitEvent>();
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->ball.get(), nullptr);
        EXPECT_EQ(hit->peg.get(), &peg);
    }
}

TEST_F(EventRecordTest, AnActorIsFoundAgainOnlyWhileItsItemStillHasTheRecordedId) {
    // Forty equal letters, so that a comparison stopping short of the end would miss a change in
    // the last one.
    const std::string long_id(40, 'p');
    struct Case {
        const char* label;
        std::string recorded;
        std::string by_then;
        bool found;
    };
    const std::string id = peg_item->id();
    std::string other_text = id;
    // Gives a text of the same length that surely differs: an id ending in x gets y, and one
    // ending in anything else gets x.
    other_text.back() = other_text.back() == 'x' ? 'y' : 'x';
    // The changed ids cover equal length with other text, one character more and one less, so
    // neither a length check nor a prefix check alone would pass. The last case keeps 39 letters
    // and swaps the fortieth.
    for (const Case& c :
         {Case{"unchanged", id, id, true}, Case{"as long, other text", id, other_text, false},
          Case{"longer", id, id + "0", false}, Case{"shorter", id, id.substr(0, id.size() - 1), false},
          Case{"a long id, unchanged", long_id, long_id, true},
          Case{"a long id, its last letter changed", long_id, long_id.substr(0, 39) + "q", false}}) {
        SCOPED_TRACE(c.label);
        peg_item->item_instance_id = c.recorded;
        auto record = game::EventRecord::make_hit(nullptr, &peg, &*ball, nullptr);
        // The item object stays the same and only its id changes after recording, so a difference
        // can come from nothing but the id comparison.
        peg_item->item_instance_id = c.by_then;
        game::ActionPayload payload;
        record->hydrate_action_payload(payload);
        EXPECT_EQ(payload.has("peg"), c.found);
        auto hit = payload.get("hit_event").object<game::HitEvent>();
        ASSERT_NE(hit, nullptr);
        // The hit's link follows the same decision as the payload entry: a peg that is left out
        // there is null here.
        EXPECT_EQ(hit->peg.get(), c.found ? &peg : nullptr);
        // Nor is a renamed item the recorded one, though its handle still finds it.
        EXPECT_EQ(payload.get("peg_item").item(), c.found ? peg_item : nullptr);
    }
}

TEST_F(EventRecordTest, TheFirstHitOfASharedRecordLivesWithItAndLaterReadsGetTheirOwn) {
    game::ActionPayload payload = hit_payload();
    auto record = game::EventRecord::make("peg_hit", nullptr, payload);
    game::EventRecord::compact_action_payload(payload);
    // The first read of a shared record; its hit shares the record's lifetime. The read into a
    // second payload below must give a separate object with equal contents.
    record->hydrate_action_payload(payload);
    game::ActionPayload again;
    record->hydrate_action_payload(again);
    auto first = payload.get("hit_event").object<game::HitEvent>();
    auto second = again.get("hit_event").object<game::HitEvent>();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(second->ball.get(), &*ball);
    EXPECT_EQ(second->effect_chain_depth, 2);

    // Held alone, the first hit keeps its record, and so what it was given, alive.
    std::weak_ptr<game::EventRecord> watched = record;
    // Drops the other holders one by one: the test's pointer, both payloads and the second hit.
    // After that only the first hit can be keeping the record alive.
    record.reset();
    payload.clear();
    again.clear();
    second.reset();
    ASSERT_FALSE(watched.expired());
    EXPECT_EQ(first->ball.get(), &*ball);
    EXPECT_EQ(first->peg_item, peg_item);
    EXPECT_EQ(first->effect_chain_depth, 2);
    // Letting go of the hit must free the record as well, which shows that the two do not hold
    // each other in a cycle.
    first.reset();
    EXPECT_TRUE(watched.expired());

    // A record nobody shares makes its hit apart.
    game::EventRecord plain;
    // Filled in place as a local object, so no shared pointer owns it and a hit has no ownership
    // of the record to join.
    plain.setup_from_action("peg_hit", nullptr, hit_payload());
    game::ActionPayload from_plain;
    plain.hydrate_action_payload(from_plain);
    auto apart = from_plain.get("hit_event").object<game::HitEvent>();
    ASSERT_NE(apart, nullptr);
    EXPECT_EQ(apart->ball.get(), &*ball);
}

// The board queues a hit by reading the record straight from its actors: that record must be
// the one its payload would have given, field for field and once hydrated, entry for entry.
TEST_F(EventRecordTest, AHitRecordedFromItsActorsReadsAsOneRecordedFromItsPayload) {
    struct Case {
        const char* label;
        bool with_hit;
        bool valid;
        const char* ball_id;
    };
    // The cases vary whether a hit is given, whether it is valid and how long the ball's id is.
    // Without a hit the record is still expected to read as valid.
    for (const Case& c : {Case{"a hit", true, true, ""}, Case{"an invalid hit", true, false, ""},
                          Case{"no hit record", false, true, ""},
                          Case{"an id past the in-place room", true, true,
                               "a_ball_instance_id_well_past_thirty_two_characters_7"}}) {
        SCOPED_TRACE(c.label);
        if (*c.ball_id != '\0') {
            // Must come before either record is made, because a record keeps the id the item had
            // at that moment.
            ball_item->item_instance_id = c.ball_id;
        }
        // Stays null in the case without a hit, so the payload then carries an empty hit entry and
        // the direct call gets a null pointer.
        std::shared_ptr<game::HitEvent> hit;
        if (c.with_hit) {
            hit = game::HitEvent::make(&*ball, &peg, c.valid);
            // These values differ from the ball's, such as position (9, 9) against (1, 2), so
            // reading from the wrong object would show.
            hit->position = {9.0f, 9.0f};
            hit->bumps_this_round = 4;
            hit->is_chain_hit = true;
            hit->effect_chain_depth = 2;
        }
        game::ActionPayload payload{{"peg", game::ActionValue(&peg)},
                                    {"peg_item", peg_item},
                                    {"ball", game::ActionValue(&*ball)},
                                    {"ball_item", ball_item},
                                    {"hit_event", hit}};
        const auto source = game::ActionSource::from_system("physics");
        // Both records are made from the same objects in the same state, so a field that differs
        // is due to the way it was read.
        auto from_payload = game::EventRecord::make("peg_hit", source, payload, 42);
        auto from_actors = game::EventRecord::make_hit(source, &peg, &*ball, hit.get(), 42);

        EXPECT_EQ(from_actors->event_type, from_payload->event_type);
        EXPECT_EQ(from_actors->physics_frame, 42);
        EXPECT_EQ(from_actors->action_source, source);
        EXPECT_EQ(from_actors->ball_instance_id, from_payload->ball_instance_id);
        EXPECT_EQ(from_actors->peg_instance_id, from_payload->peg_instance_id);
        EXPECT_EQ(from_actors->ball_item_id, ball_item->id());
        EXPECT_EQ(from_actors->ball_item_id, from_payload->ball_item_id.view());
        EXPECT_EQ(from_actors->peg_item_id, from_payload->peg_item_id.view());
        EXPECT_EQ(from_actors->position, from_payload->position);
        EXPECT_EQ(from_actors->velocity, from_payload->velocity);
        EXPECT_EQ(from_actors->bumps_this_fire, from_payload->bumps_this_fire);
        EXPECT_EQ(from_actors->bumps_this_round, from_payload->bumps_this_round);
        EXPECT_EQ(from_actors->hit_valid, from_payload->hit_valid);
        EXPECT_EQ(from_actors->is_chain_hit, from_payload->is_chain_hit);
        EXPECT_EQ(from_actors->effect_chain_depth, from_payload->effect_chain_depth);
        // A hit read from its actors has no extra entries to carry along, so its own payload stays
        // empty.
        EXPECT_TRUE(from_actors->payload.empty());

        game::ActionPayload read_back;
        game::ActionPayload expected;
        from_actors->hydrate_action_payload(read_back);
        from_payload->hydrate_action_payload(expected);
        // The keys are gathered in iteration order and compared as lists, so a different order
        // fails just as a missing entry does.
        std::vector<std::string> keys;
        std::vector<std::string> expected_keys;
        for (const auto& entry : read_back) {
            keys.emplace_back(entry.key());
        }
        for (const auto& entry : expected) {
            expected_keys.emplace_back(entry.key());
        }
        EXPECT_EQ(keys, expected_keys);
        EXPECT_EQ(read_back.get("ball").actor<game::BallActor>(), &*ball);
        EXPECT_EQ(read_back.get("ball_item").item(), ball_item);
        EXPECT_EQ(read_back.get("peg_item").item(), peg_item);
        auto read_hit = read_back.get("hit_event").object<game::HitEvent>();
        // Reading back gives a hit even in the case where none was recorded, built from the
        // record's plain values.
        ASSERT_NE(read_hit, nullptr);
        EXPECT_EQ(read_hit->valid, c.valid);
        EXPECT_EQ(read_hit->position, from_payload->position);
        EXPECT_EQ(read_hit->ball_item, ball_item);

        // The long id is held whole: an item given another id since is looked for by the old one.
        if (*c.ball_id != '\0') {
            // With the ball detached and the item renamed, neither leads to the recorded id any
            // more, so the lookup is asked. This is the last case, so the changed fixture disturbs
            // no other.
            ball->carried_item = nullptr;
            ball_item->item_instance_id = "renamed";
            game::ActionPayload by_id;
            std::string asked;
            from_actors->hydrate_action_payload(by_id, [&](std::string_view item_id) -> game::ItemRef {
                asked = std::string(item_id);
                return nullptr;
            });
            EXPECT_EQ(asked, c.ball_id);
        }
    }
}

// A hit's action reads its record back into its own payload by a way of its own: what it gives
// must be what a record made alone gives a fresh payload, whatever was found of the actors, and a
// payload that holds more than the record by then is written as any other.
TEST_F(EventRecordTest, AHitActionReadsItsRecordBackAsARecordMadeAloneDoes) {
    struct Case {
        const char* label;
        bool ball_freed;
        bool peg_item_renamed;
        bool payload_holds_peg;
    };
    for (const Case& c : {Case{"all found", false, false, false}, Case{"the ball freed", true, false, false},
                          Case{"the peg's item renamed", false, true, false},
                          Case{"the payload holds the peg already", false, false, true}}) {
        SCOPED_TRACE(c.label);
        // An earlier case may have freed the ball, and SetUp writes through it, so it has to be
        // put back first.
        if (!ball) {
            ball.emplace();
        }
        SetUp();
        // A fixed id, so that the later change to peg_8 is a rename of equal length that differs
        // in one character.
        peg_item->item_instance_id = "peg_7";
        auto hit = game::HitEvent::make(&*ball, &peg, true);
        hit->bumps_this_round = 4;
        hit->effect_chain_depth = 1;
        game::GameplayActionRef action =
            game::EventRecord::make_hit_action(nullptr, &peg, &*ball, hit.get(), 3);
        // The lone record is made from the same actors and hit before anything is freed or
        // renamed, so the change below meets both records alike.
        auto alone = game::EventRecord::make_hit(nullptr, &peg, &*ball, hit.get(), 3);
        if (c.ball_freed) {
            ball.reset();
        }
        if (c.peg_item_renamed) {
            peg_item->item_instance_id = "peg_8";
        }
        game::ActionPayload expected;
        if (c.payload_holds_peg) {
            // The key is present but its value is empty. The action's payload then holds more than
            // its record, and the expected payload gets the same entry for a fair comparison.
            action->payload.set("peg", game::ActionValue());
            expected.set("peg", game::ActionValue());
        }
        alone->hydrate_action_payload(expected, {}, alone);
        auto record = action->payload.get("event_record").object<game::EventRecord>();
        ASSERT_NE(record, nullptr);
        record->hydrate_action_payload(action->payload, {}, record);

        std::vector<std::string> keys;
        std::vector<std::string> expected_keys;
        for (const auto& entry : action->payload) {
            // Skipped because only the action's payload holds the record itself; the remaining
            // keys must agree in content and order.
            if (entry.key() != "event_record") {
                keys.emplace_back(entry.key());
            }
        }
        for (const auto& entry : expected) {
            expected_keys.emplace_back(entry.key());
        }
        EXPECT_EQ(keys, expected_keys);
        for (game::PayloadKey key : {game::PayloadKey("ball"), game::PayloadKey("peg")}) {
            // Comparing with the lone record's result covers the freed ball too, where both sides
            // have to agree that it is absent.
            EXPECT_EQ(action->payload.get(key).actor_id(), expected.get(key).actor_id()) << key.name();
        }
        for (game::PayloadKey key : {game::PayloadKey("ball_item"), game::PayloadKey("peg_item")}) {
            EXPECT_EQ(action->payload.get(key).item(), expected.get(key).item()) << key.name();
        }
        auto read = action->payload.get("hit_event").object<game::HitEvent>();
        auto wanted = expected.get("hit_event").object<game::HitEvent>();
        ASSERT_NE(read, nullptr);
        ASSERT_NE(wanted, nullptr);
        EXPECT_EQ(read->ball.get(), wanted->ball.get());
        EXPECT_EQ(read->ball_item, wanted->ball_item);
        EXPECT_EQ(read->peg.get(), wanted->peg.get());
        EXPECT_EQ(read->peg_item, wanted->peg_item);
        EXPECT_EQ(read->position, wanted->position);
        EXPECT_EQ(read->bumps_this_fire, wanted->bumps_this_fire);
        // Fixed numbers here and for the depth, so two hits that lost the same value in the same
        // way would not pass as equal.
        EXPECT_EQ(read->bumps_this_round, 4);
        EXPECT_EQ(read->effect_chain_depth, 1);
        EXPECT_EQ(read->is_chain_hit, wanted->is_chain_hit);
        EXPECT_EQ(read->valid, wanted->valid);
    }
}

// The board's hit action holds its record in its own allocation: the payload must not keep the
// action alive by itself, while whatever a rule copies out of it must.
TEST_F(EventRecordTest, AHitActionMadeWithItsRecordFreesItselfYetWhatIsCopiedOutKeepsIt) {
    const auto source = game::ActionSource::from_system("physics");
    auto hit = game::HitEvent::make(&*ball, &peg, true);
    hit->effect_chain_depth = 2;
    // A separately allocated record that serves as the reference, so comparing against it adds no
    // hold on the action under test.
    auto from_actors = game::EventRecord::make_hit(source, &peg, &*ball, hit.get(), 42);

    struct Case {
        const char* label;
        bool keep_hit;
        bool keep_payload_copy;
    };
    for (const Case& c : {Case{"nothing kept", false, false}, Case{"the hit kept", true, false},
                          Case{"a copy of the payload kept", false, true}}) {
        SCOPED_TRACE(c.label);
        game::GameplayActionRef action =
            game::EventRecord::make_hit_action(source, &peg, &*ball, hit.get(), 42);
        EXPECT_EQ(action->action_type, "peg_hit");
        EXPECT_EQ(action->source, source);
        // A new hit action carries nothing but its record; the other entries appear once the
        // record is hydrated.
        ASSERT_EQ(action->payload.size(), 1u);
        auto record = action->payload.get("event_record").object<game::EventRecord>();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->peg_instance_id, from_actors->peg_instance_id);
        EXPECT_EQ(record->ball_item_id, from_actors->ball_item_id.view());
        EXPECT_EQ(record->position, from_actors->position);
        record->hydrate_action_payload(action->payload, {}, record);
        // The pointer read from the payload shares ownership of the action, so it has to go before
        // the use count is checked.
        record.reset();

        game::ActionPayload expected;
        from_actors->hydrate_action_payload(expected);
        std::vector<std::string> keys;
        // Starts with the record's key, because hydration adds its entries after the one already
        // in the action's payload.
        std::vector<std::string> expected_keys = {"event_record"};
        for (const auto& entry : action->payload) {
            keys.emplace_back(entry.key());
        }
        for (const auto& entry : expected) {
            expected_keys.emplace_back(entry.key());
        }
        EXPECT_EQ(keys, expected_keys);
        // Looks at the stored value without taking a share. The hit counts as present although the
        // entry does not own it.
        EXPECT_TRUE(action->payload.lookup("hit_event")->as_bool());

        std::shared_ptr<game::HitEvent> kept_hit;
        std::optional<game::ActionPayload> kept_payload;
        if (c.keep_hit) {
            kept_hit = action->payload.get("hit_event").object<game::HitEvent>();
        }
        if (c.keep_payload_copy) {
            // Copying turns the two entries that own nothing, record and hit, into owning ones.
            // The expected use counts are therefore 1 with nothing kept, 2 with the hit and 3 with
            // the payload copy.
            kept_payload = action->payload;
        }
        // The payload's own entries hold nobody: the queue's reference is the only one. A copy
        // owns both its record and its hit.
        EXPECT_EQ(action.use_count(), 1 + (c.keep_hit ? 1 : 0) + (c.keep_payload_copy ? 2 : 0));
        std::weak_ptr<game::GameplayAction> watched = action;
        action.reset();
        EXPECT_EQ(watched.expired(), !c.keep_hit && !c.keep_payload_copy);
        if (kept_payload) {
            // The queue's reference is gone by now, so what is read here lives only through the
            // copy.
            kept_hit = kept_payload->get("hit_event").object<game::HitEvent>();
            EXPECT_NE(kept_payload->get("event_record").object<game::EventRecord>(), nullptr);
        }
        if (kept_hit) {
            EXPECT_EQ(kept_hit->ball.get(), &*ball);
            EXPECT_EQ(kept_hit->peg_item, peg_item);
            EXPECT_EQ(kept_hit->effect_chain_depth, 2);
        }
        // In the copy's case the hit taken from it holds a share of its own, so both have to be
        // released before the action can be freed.
        kept_hit.reset();
        kept_payload.reset();
        EXPECT_TRUE(watched.expired());
    }
}

// The resolver reads a hit's record and hit with the hit's action in hand: the share it copies
// from the action must be the very share the payload's weak handle would lock to.
TEST_F(EventRecordTest, AHitActionsRecordsAreSharedFromTheActionAsTheirWeakHandlesWouldBe) {
    auto hit = game::HitEvent::make(&*ball, &peg, true);
    game::GameplayActionRef action = game::EventRecord::make_hit_action(nullptr, &peg, &*ball, hit.get(), 3);
    // A second action of the same kind, used below as an owner that the stored values do not
    // belong to.
    game::GameplayActionRef other = game::EventRecord::make_hit_action(nullptr, &peg, &*ball, hit.get(), 4);
    const game::ActionValue& stored_record = *action->payload.lookup("event_record");
    auto locked_record = stored_record.object<game::EventRecord>();
    // Only this step puts a hit into the payload, so the stored hit can be looked up only
    // afterwards.
    locked_record->hydrate_action_payload(action->payload, {}, locked_record);
    const game::ActionValue& stored_hit = *action->payload.lookup("hit_event");
    auto locked_hit = stored_hit.object<game::HitEvent>();
    ASSERT_NE(locked_hit, nullptr);
    // The in-place read gives a plain pointer to the same object and takes no share, so it is
    // valid only while something else owns it.
    EXPECT_EQ(stored_hit.object_in_place<game::HitEvent>(), locked_hit.get());
    EXPECT_EQ(stored_record.object_in_place<game::EventRecord>(), locked_record.get());

    // Neither ordered before the other means one common control block. Equal addresses alone would
    // not show that two pointers keep the same thing alive.
    auto same_owner = [](const auto& a, const auto& b) { return !a.owner_before(b) && !b.owner_before(a); };
    // Taken while the two locked pointers are held, so the baseline includes them and only the
    // shares made in the loop change it.
    const long shares = action.use_count();
    // Handing over the wrong action must make no difference: the result still has to share the
    // action that really contains the object.
    for (const game::GameplayActionRef* owner : {&action, &other}) {
        SCOPED_TRACE(owner == &action ? "its own action" : "another action");
        auto shared_hit = stored_hit.object_sharing<game::HitEvent>(*owner);
        auto shared_record = stored_record.object_sharing<game::EventRecord>(*owner);
        EXPECT_EQ(shared_hit, locked_hit);
        EXPECT_EQ(shared_record, locked_record);
        EXPECT_TRUE(same_owner(shared_hit, locked_hit));
        EXPECT_TRUE(same_owner(shared_record, action));
        // Two more shares, one for the hit and one for the record, and both on the containing
        // action even when the other one was passed in.
        EXPECT_EQ(action.use_count(), shares + 2);
        // Another type is none, whoever asks.
        EXPECT_EQ(stored_hit.object_sharing<game::EventRecord>(*owner), nullptr);
        EXPECT_EQ(stored_record.object_in_place<game::HitEvent>(), nullptr);
    }
    // The shares made in each pass end with it, so the count returns to the baseline.
    EXPECT_EQ(action.use_count(), shares);

    // Read with no hold of any action, it is still the locked share.
    EXPECT_EQ(stored_hit.object_sharing<game::HitEvent>(std::shared_ptr<void>()), locked_hit);
}

TEST_F(EventRecordTest, ParticipantsOfAPegHitAndALanding) {
    test::ResolverFakeBoard board;
    test::ResolverFakePeg other;
    other.item = std::make_shared<game::PegItem>();
    test::ResolverFakePeg empty_slot;
    empty_slot.item = std::make_shared<game::PegItem>();
    // Marks the slot as vacant, so this peg must appear in none of the results although the board
    // lists it.
    empty_slot.item->board_slot_empty = true;
    board.peg_container = {&peg, &other, &empty_slot};
    test::ResolverFakeBucket landed;
    landed.item = std::make_shared<game::BucketItem>();
    test::ResolverFakeBucket neighbour;
    neighbour.item = std::make_shared<game::BucketItem>();
    board.bucket_container = {&landed, &neighbour};
    auto relic = std::make_shared<game::RelicItem>();
    board.relics_equipped = {relic};
    // The relic is both equipped and in the bag: three entries for two distinct relics. Every
    // collection below expects two relic targets, not three.
    board.relics_in_bag = {relic, std::make_shared<game::RelicItem>()};
    game::ParticipantCollector collector;
    collector.setup(&board, &board);

    // Keeps the roles in the order collected, so the comparisons below check the order as well as
    // the set.
    auto roles = [](const std::vector<game::ActionTargetRef>& targets) {
        std::vector<std::string> out;
        for (const auto& target : targets) {
            out.push_back(target->role);
        }
        return out;
    };
    // The hit peg is listed as the target and not again as a board peg, which leaves one board
    // peg, the other one. Both buckets are plain field buckets here.
    auto hit = game::GameplayAction::make("peg_hit", hit_payload());
    EXPECT_EQ(roles(collector.collect(*hit)),
              (std::vector<std::string>{"target_peg", "source_ball", "board_peg", "field_bucket",
                                        "field_bucket", "equipped_relic", "equipped_relic"}));

    // No peg is the target of a landing, so both occupied pegs count as board pegs, and the landed
    // bucket moves out of the field buckets into its own role.
    auto land = game::GameplayAction::make(
        "bucket_land", {{"bucket", game::ActionValue(&landed)}, {"ball", game::ActionValue(&*ball)}});
    auto targets = collector.collect(*land);
    EXPECT_EQ(roles(targets),
              (std::vector<std::string>{"landed_bucket", "source_ball", "board_peg", "board_peg",
                                        "field_bucket", "equipped_relic", "equipped_relic"}));
    // Index 4 follows the landed bucket, the ball and the two board pegs, so the one remaining
    // field bucket must be the neighbour.
    EXPECT_EQ(targets[4]->bucket.get(), &neighbour);

    // Target and source are the same peg here, and it must be listed once. Unlike the hit and the
    // landing, a destroyed peg brings in no field buckets.
    auto destroy = game::GameplayAction::make(
        "peg_destroy", {{"peg", game::ActionValue(&peg)}, {"source_peg", game::ActionValue(&peg)}});
    EXPECT_EQ(roles(collector.collect(*destroy)),
              (std::vector<std::string>{"target_peg", "board_peg", "equipped_relic", "equipped_relic"}));
}

}  // namespace
