// Rolling the six shop offers of one visit from the shipped catalogue.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/bench_budget.h"
#include "engine/core/paths.h"
#include "game/items/run_state.h"
#include "game/run/items_database.h"
#include "game/run/offer_pool_service.h"
#include "game/run/shop_session.h"

namespace {

constexpr bench::Budget ROLL_US{"roll_us", 50.0};

void BM_RollSixShopOffers(benchmark::State& state) {
    static const bool ready = [] {
        eng::Paths::set_content_dir(BRIMWOLD_TEST_CONTENT_DIR);
        return true;
    }();
    (void)ready;
    std::unique_ptr<game::RunState> run = game::RunState::generate_new_run();
    run->current_level = 3;
    game::ItemsDatabase database(run.get());
    game::OfferPoolService pools(run.get(), &database);
    game::ShopSession shop(run.get(), &pools);
    // Definitions are loaded once per process, at start-up; the budget is for the roll itself. A
    // definition left to load on its first pick would be timed in the short sizing runs.
    if (!game::ItemsDatabase::catalogue_ready()) {
        state.SkipWithError("the catalogue did not load");
        return;
    }
    shop.generate_offers(game::ShopSession::SHOP_OFFER_COUNT, nullptr);
    uint64_t seed = 1;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        eng::Rng rng(seed++);
        shop.generate_offers(game::ShopSession::SHOP_OFFER_COUNT, &rng);
        benchmark::DoNotOptimize(shop.offer_items.data());
        // Keep the once-offer record from shrinking the pool over the iterations.
        run->seen_once_offer_item_counts.clear();
    }
    bench::check_budget(state, ROLL_US, bench::seconds_per_iteration(state, start) * 1.0e6);
}
// A fixed count: a sizing run of one iteration would time the loop's own start with it and fail
// the budget on its own.
BENCHMARK(BM_RollSixShopOffers)->Iterations(2000);

}  // namespace
