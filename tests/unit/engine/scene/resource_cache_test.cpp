/*
 * Exercises a cache keyed by path and typed at lookup. One counter is shared by both loaders, so
 * its value shows when a lookup was served from the cache and when it ran a loader again.
 */
#include "engine/scene/resource_cache.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ResourceCache, TypedLookupLoadsOnceAndDoesNotCacheFailures) {
    eng::ResourceCache cache;
    int loads = 0;
    const std::function<std::shared_ptr<std::string>()> loader = [&] {
        ++loads;
        return std::make_shared<std::string>("definition");
    };
    auto first = cache.get_or_load<std::string>("items/balls/comet", loader);
    auto second = cache.get_or_load<std::string>("items/balls/comet", loader);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(first, second);
    // Asking for the stored string as int gives null.
    EXPECT_EQ(cache.get<int>("items/balls/comet"), nullptr) << "another type is not handed out";

    const std::function<std::shared_ptr<int>()> failing = [&] {
        ++loads;
        return std::shared_ptr<int>();
    };
    EXPECT_EQ(cache.get_or_load<int>("broken", failing), nullptr);
    EXPECT_EQ(cache.get_or_load<int>("broken", failing), nullptr);
    // One successful load plus two failed ones makes 3.
    EXPECT_EQ(loads, 3) << "a failed load is tried again";
    EXPECT_FALSE(cache.has("broken"));

    // Storing null under an existing path removes its entry.
    cache.put<std::string>("items/balls/comet", nullptr);
    EXPECT_FALSE(cache.has("items/balls/comet"));
}

}  // namespace
