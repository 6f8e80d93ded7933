#include "engine/core/object_id.h"
#include "engine/core/object_watch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <unordered_set>
#include <vector>

namespace {

class Thing : public eng::Object {};
class OtherThing : public eng::Object {};

TEST(ObjectId, DefaultIsInvalidAndResolvesToNothing) {
    const eng::ObjectId id;
    EXPECT_FALSE(id.is_valid());
    EXPECT_EQ(id.to_int(), 0);
    EXPECT_FALSE(eng::is_alive(id));
    EXPECT_EQ(eng::object_from_id(id), nullptr);
    // An id that was never handed out (index far past the table) must not crash the lookup.
    EXPECT_EQ(eng::object_from_id(eng::ObjectId(0x7fffffffu, 1)), nullptr);
}

// Made before main, while other statics may still be uninitialised: the table readers look into
// must already be there.
const Thing made_before_main;

TEST(Object, AnObjectMadeBeforeMainIsFoundByItsId) {
    EXPECT_TRUE(eng::is_alive(made_before_main.id()));
    EXPECT_EQ(eng::object_cast<Thing>(made_before_main.id()), &made_before_main);
}

TEST(ObjectId, IntFormRoundTripsAndIdsHash) {
    const eng::ObjectId id(7, 0xfffffff0u);
    EXPECT_EQ(eng::ObjectId::from_int(id.to_int()), id);
    std::unordered_set<eng::ObjectId> set{id, eng::ObjectId(7, 1), eng::ObjectId(8, 1)};
    EXPECT_EQ(set.size(), 3u);
    EXPECT_TRUE(set.contains(eng::ObjectId(7, 1)));
}

TEST(Object, LookupAndCastFollowTheLifetime) {
    auto thing = std::make_unique<Thing>();
    const eng::ObjectId id = thing->id();
    EXPECT_TRUE(id.is_valid());
    EXPECT_TRUE(eng::is_alive(id));
    EXPECT_EQ(eng::object_from_id(id), thing.get());
    EXPECT_EQ(eng::object_cast<Thing>(id), thing.get());
    EXPECT_EQ(eng::object_cast<OtherThing>(id), nullptr);

    const size_t live = eng::live_object_count();
    thing.reset();
    EXPECT_EQ(eng::live_object_count(), live - 1);
    EXPECT_FALSE(eng::is_alive(id));
    EXPECT_EQ(eng::object_cast<Thing>(id), nullptr);
}

TEST(Object, StaleIdNeverResolvesToTheObjectThatReusedItsSlot) {
    // Enough churn that freed slots are certainly handed out again.
    std::vector<eng::ObjectId> stale;
    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<Thing>> things;
        for (int i = 0; i < 1500; ++i) {
            things.push_back(std::make_unique<Thing>());
        }
        for (const auto& t : things) {
            stale.push_back(t->id());
        }
    }
    std::vector<std::unique_ptr<Thing>> fresh;
    std::unordered_set<uint32_t> fresh_indices;
    for (int i = 0; i < 1500; ++i) {
        fresh.push_back(std::make_unique<Thing>());
        fresh_indices.insert(fresh.back()->id().index());
    }
    size_t reused = 0;
    for (const eng::ObjectId id : stale) {
        EXPECT_FALSE(eng::is_alive(id));
        reused += fresh_indices.contains(id.index()) ? 1 : 0;
    }
    EXPECT_GT(reused, 0u) << "the test must exercise slot reuse";
}

TEST(ObjectWatch, AnswersAsIsAliveThroughTheLifetimeAndAfterTheSlotIsTakenAgain) {
    EXPECT_FALSE(eng::ObjectWatch().alive());
    EXPECT_FALSE(eng::ObjectWatch(eng::ObjectId(0x7fffffffu, 1)).alive()) << "never handed out";
    {
        const Thing gone_first;
        const eng::ObjectWatch watch(gone_first.id());
        EXPECT_TRUE(watch.alive());
        EXPECT_EQ(watch.id(), gone_first.id());
    }
    // Watches kept past their objects, with enough churn after that every slot is handed out
    // again: none reads the newer object as its own, and a watch of a newer one reads it alive.
    std::vector<eng::ObjectWatch> stale;
    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<Thing>> things;
        for (int i = 0; i < 1500; ++i) {
            things.push_back(std::make_unique<Thing>());
            stale.emplace_back(things.back()->id());
        }
        EXPECT_TRUE(stale.back().alive());
    }
    std::vector<std::unique_ptr<Thing>> fresh;
    std::unordered_set<uint32_t> fresh_indices;
    for (int i = 0; i < 1500; ++i) {
        fresh.push_back(std::make_unique<Thing>());
        fresh_indices.insert(fresh.back()->id().index());
        EXPECT_TRUE(eng::ObjectWatch(fresh.back()->id()).alive());
    }
    size_t reused = 0;
    for (const eng::ObjectWatch& watch : stale) {
        EXPECT_FALSE(watch.alive());
        reused += fresh_indices.contains(watch.id().index()) ? 1 : 0;
    }
    EXPECT_GT(reused, 0u) << "the test must exercise slot reuse";
}

TEST(Object, ReadsOnAnotherThreadStayRightWhileObjectsComeAndGo) {
    // Reads take no lock: they must still see a live object as alive and a freed one as gone
    // while this thread makes and frees objects, growing the table.
    auto kept = std::make_unique<Thing>();
    const eng::ObjectId live = kept->id();
    eng::ObjectId dead;
    {
        const Thing gone;
        dead = gone.id();
    }
    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::thread reader([&] {
        while (!done.load()) {
            if (eng::object_from_id(live) != kept.get() || eng::is_alive(dead)) {
                ++wrong;
            }
        }
    });
    for (int round = 0; round < 20; ++round) {
        std::vector<std::unique_ptr<Thing>> things;
        for (int i = 0; i < 2000; ++i) {
            things.push_back(std::make_unique<Thing>());
        }
    }
    done.store(true);
    reader.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
