// Painting item pictures, which are drawn in code the first time a kind is shown: a shop visit
// paints up to six card icons in one frame, a round's entry the board pictures of its peg kinds
// and balls, and the collection every shipped item's icon when it first opens.
// Budgets: a card icon under 3 ms, a board picture under 1 ms (averages over the catalogue): a
// shop visit then pays a frame or two for its six new cards.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/core/paths.h"
#include "game/board/actors/ball_pictures.h"
#include "game/board/actors/bucket_pictures.h"
#include "game/board/actors/item_picture.h"
#include "game/board/actors/peg_pictures.h"
#include "game/board/actors/relic_pictures.h"
#include "game/items/ball_item.h"
#include "game/items/bucket_item.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"
#include "game/run/items_database.h"

namespace {

const std::vector<game::ItemRef>& shipped_items() {
    static const std::vector<game::ItemRef> items = [] {
        eng::Paths::set_content_dir(BRIMWOLD_TEST_CONTENT_DIR);
        std::vector<game::ItemRef> list;
        for (const auto* entries :
             {&game::ItemsDatabase::get_ball_entries(), &game::ItemsDatabase::get_peg_entries(),
              &game::ItemsDatabase::get_relic_entries(), &game::ItemsDatabase::get_bucket_entries()}) {
            for (const auto& entry : *entries) {
                if (game::ItemRef item = game::ItemsDatabase::load_definition(entry.path)) {
                    list.push_back(item);
                }
            }
        }
        return list;
    }();
    return items;
}

/// Paints the item's picture afresh at `pixels`, past the cache `ItemPicture` keeps.
eng::TextureRef paint(const game::Item& item, int pixels) {
    if (dynamic_cast<const game::BallItem*>(&item) != nullptr) {
        return game::BallPictures::face(item.catalog_id, pixels);
    }
    if (dynamic_cast<const game::PegItem*>(&item) != nullptr) {
        return game::PegPictures::draw(item.catalog_id, pixels);
    }
    if (dynamic_cast<const game::RelicItem*>(&item) != nullptr) {
        return game::RelicPictures::draw(item.catalog_id, pixels);
    }
    if (const auto* bucket = dynamic_cast<const game::BucketItem*>(&item)) {
        return game::BucketPictures::draw(game::BucketPictures::card_for(*bucket), pixels);
    }
    return nullptr;
}

void paint_catalogue(benchmark::State& state, int pixels, double budget_ms) {
    const std::vector<game::ItemRef>& items = shipped_items();
    if (items.empty()) {
        state.SkipWithError("no shipped items were found");
        return;
    }
    double total_ms = 0.0;
    int64_t painted = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (const game::ItemRef& item : items) {
            benchmark::DoNotOptimize(paint(*item, pixels));
        }
        total_ms +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        painted += static_cast<int64_t>(items.size());
    }
    const double ms_per_picture = painted > 0 ? total_ms / static_cast<double>(painted) : 0.0;
    state.SetItemsProcessed(painted);
    state.counters["ms_per_picture"] = ms_per_picture;
    state.counters["budget_ms"] = budget_ms;
    if (ms_per_picture > budget_ms) {
        state.SkipWithError("painting an item picture went over its budget");
    }
}

void BM_PaintEveryCardIcon(benchmark::State& state) {
    paint_catalogue(state, game::ItemPicture::CARD_PIXELS, 3.0);
}
BENCHMARK(BM_PaintEveryCardIcon)->Unit(benchmark::kMillisecond);

void BM_PaintEveryBoardPicture(benchmark::State& state) {
    paint_catalogue(state, game::ItemPicture::BOARD_PIXELS, 1.0);
}
BENCHMARK(BM_PaintEveryBoardPicture)->Unit(benchmark::kMillisecond);

}  // namespace
