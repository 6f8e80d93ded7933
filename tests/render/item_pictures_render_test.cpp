// Offscreen sheets of every shipped item's picture, checked by eye: PNGs in
// <temp>/brimwold_render_tests/.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "engine/render/draw_list.h"
#include "engine/ui/label.h"
#include "game/board/widgets/item_visual.h"
#include "game/items/item_type.h"
#include "game/run/item_manifest.h"
#include "game/run/items_database.h"
#include "tests/support/frame_pixels.h"
#include "tests/support/front_door_screen_shot.h"

namespace {

/// The cards' cream paper and the board's night blue, cell by cell: a picture must read on both.
class SheetBackdrop : public eng::Widget {
public:
    void draw(eng::DrawList& list) override {
        list.draw_rect(eng::Rect(0, 0, 720, 1280), eng::Color::from_html("#fcf2db"));
        for (int cell = 0; cell < 60; ++cell) {
            if ((cell % 6 + cell / 6) % 2 == 1) {
                list.draw_rect(eng::Rect(cell % 6 * 120.0, cell / 6 * 132.0, 120, 104 + 8),
                               eng::Color(0.13f, 0.15f, 0.24f, 1.0f));
            }
        }
    }
};

class ItemPicturesShot : public test::FrontDoorScreenShotTest {
protected:
    std::vector<game::ItemRef> shipped(game::ItemType::Type type) {
        std::vector<game::ItemRef> items;
        const game::ItemManifest manifest = game::ItemManifest::from_dictionary(eng::Json::read_file(
            BRIMWOLD_SOURCE_DIR "/content/" + std::string(game::ItemsDatabase::MANIFEST_PATH)));
        for (const game::ItemManifestEntry& entry : manifest.entries) {
            if (entry.is_kind(type)) {
                if (game::ItemRef item = game::ItemsDatabase::load_definition(entry.path)) {
                    items.push_back(item->clone_item());
                }
            }
        }
        return items;
    }

    /// Six to a row, each at card size over the half-cream, half-night cell, named underneath.
    void sheet(const std::vector<game::ItemRef>& items, const std::string& name) {
        _stage.reset();
        auto* root = stage().get_root()->make_child<SheetBackdrop>();
        root->set_rect(eng::Rect(0, 0, 720, 1280));
        std::vector<game::ItemVisual*> visuals;
        for (size_t i = 0; i < items.size(); ++i) {
            const double x = static_cast<double>(i % 6) * 120.0;
            const double y = static_cast<double>(i / 6) * 132.0 + 8.0;
            auto* visual = root->make_child<game::ItemVisual>();
            visual->set_rect(eng::Rect(x + 8, y, 104, 104));
            visual->set_item(items[i]);
            visuals.push_back(visual);
            auto* label = root->make_child<eng::Label>();
            label->set_rect(eng::Rect(x, y + 104, 120, 20));
            label->set_font_size(12);
            label->set_font_color(eng::Color(0.1f, 0.1f, 0.1f, 1.0f));
            label->set_horizontal_alignment(eng::HorizontalAlignment::CENTER);
            label->set_text(items[i]->catalog_id.substr(items[i]->catalog_id.find('.') + 1));
        }
        run_frames(2);
        capture(name);
        for (size_t i = 0; i < visuals.size(); ++i) {
            EXPECT_NE(visuals[i]->picture(), nullptr) << items[i]->catalog_id;
        }
    }

    void SetUp() override {
        FrontDoorScreenShotTest::SetUp();
        game::ItemsDatabase::reset_process_caches();
    }
    void TearDown() override {
        game::ItemsDatabase::reset_process_caches();
        FrontDoorScreenShotTest::TearDown();
    }
};

// Look at item_pictures_relics.png, _pegs.png, _balls.png and _buckets.png after a change: every
// shipped item's icon as the cards show it, on paper and on the board's blue.
TEST_F(ItemPicturesShot, EveryShippedItemOnItsCard) {
    if (IsSkipped()) {
        return;
    }
    sheet(shipped(game::ItemType::Type::RELIC), "item_pictures_relics");
    sheet(shipped(game::ItemType::Type::PEG), "item_pictures_pegs");
    sheet(shipped(game::ItemType::Type::BALL), "item_pictures_balls");
    sheet(shipped(game::ItemType::Type::BUCKET), "item_pictures_buckets");
}

}  // namespace
