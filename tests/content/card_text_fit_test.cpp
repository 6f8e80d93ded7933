// Every shipped item on every card the game shows it on, in English and in Chinese, laid out with
// the real fonts on the real screens: every text keeps to its box, no word is cut for want of
// room, no text runs into another, over the card's edge or under its picture. A failure names the
// locale, the item, the card and the text.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/csv_reader.h"
#include "engine/core/deferred_calls.h"
#include "engine/core/files.h"
#include "engine/core/translation.h"
#include "engine/render/font_library.h"
#include "engine/scene/stage.h"
#include "engine/ui/font_library_metrics.h"
#include "engine/ui/hbox.h"
#include "engine/ui/panel.h"
#include "engine/ui/tab_view.h"
#include "engine/ui/theme.h"
#include "game/board/actors/bucket.h"
#include "game/board/actors/bucket_divider.h"
#include "game/board/actors/bucket_label.h"
#include "game/board/board_scene.h"
#include "game/board/hud/bottom_actions.h"
#include "game/board/hud/early_finish_button.h"
#include "game/board/hud/retry_overlay.h"
#include "game/board/hud/round_feedback.h"
#include "game/board/hud/shot_countdown_overlay.h"
#include "game/board/layout/bucket_auto_layout.h"
#include "game/board/widgets/item_visual.h"
#include "game/flow/pause_menu_link.h"
#include "game/flow/reward_choice_overlay.h"
#include "game/flow/start_roll_overlay.h"
#include "game/fx/screen/floating_text_layer.h"
#include "game/items/ball_item.h"
#include "game/items/bucket_item.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"
#include "game/items/run_state.h"
#include "game/itemtext/feedback_text.h"
#include "game/run/collection_progress_service.h"
#include "game/run/game_context.h"
#include "game/run/game_event_bus.h"
#include "game/run/game_state.h"
#include "game/run/items_database.h"
#include "game/run/run_save_service.h"
#include "game/run/shop_session.h"
#include "game/screens/collection/collection_item_card.h"
#include "game/screens/collection/collection_panel.h"
#include "game/screens/main_menu.h"
#include "game/screens/settings_menu_popup.h"
#include "game/screens/settings_panel.h"
#include "game/screens/settings_store.h"
#include "game/screens/shop/bag_scene.h"
#include "game/screens/shop/edit_scene.h"
#include "game/screens/shop/inventory_panel.h"
#include "game/screens/shop/sell_drop_zone.h"
#include "game/screens/shop/shop_main_scene.h"
#include "game/screens/shop/shop_panel.h"
#include "game/screens/shop/shop_scene.h"
#include "game/screens/tutorial/intro_tutorial_card.h"
#include "game/screens/widgets/item_detail_popover.h"
#include "game/screens/widgets/keyword_strip.h"
#include "game/screens/widgets/rarity_stars.h"
#include "game/screens/widgets/roll_slot.h"
#include "game/screens/widgets/shop_item_token.h"
#include "game/screens/widgets/shop_offer_button.h"
#include "tests/support/game_state_run_driver.h"
#include "tests/support/missing_facility.h"
#include "tests/support/scoped_user_dir.h"
#include "tests/support/shipped_content_fixture.h"
#include "tests/support/text_fit.h"

namespace {

using game::ItemRef;

/// The checks below that lay out the fixed labels of the ui table.
enum class LabelCheck {
    SCREENS,
    SHOP_CARDS,
    OVERLAYS,
    COLLECTION,
    UNDISCOVERED,
    BAG,
    STANDALONE_SHOP,
    TUTORIAL,
};

struct FixedLabel {
    const char* key;
    LabelCheck check;
};

/// Every key of the ui table (but the board's floating words, which their own check takes key by
/// key) and the check that lays it out on its own screen and holds it to its box: a label added to
/// the table without a place here fails the coverage test, and a check fails when a label it
/// claims was not shown (every piece of the text between its "%d" and "%s").
constexpr FixedLabel FIXED_LABELS[] = {
    {"START_GAME", LabelCheck::SCREENS},
    {"CONTINUE", LabelCheck::SCREENS},
    {"SETTINGS", LabelCheck::SCREENS},
    {"COLLECTION", LabelCheck::SCREENS},
    {"HOME_TAGLINE", LabelCheck::SCREENS},
    {"LOADING", LabelCheck::SCREENS},
    {"SFX_VOLUME", LabelCheck::SCREENS},
    {"VIBRATION", LabelCheck::SCREENS},
    {"SCREEN_SHAKE", LabelCheck::SCREENS},
    {"LANGUAGE", LabelCheck::SCREENS},
    {"RESET", LabelCheck::SCREENS},
    {"CLOSE", LabelCheck::SCREENS},
    {"ON", LabelCheck::SCREENS},
    {"OFF", LabelCheck::SCREENS},
    {"PAUSED", LabelCheck::SCREENS},
    {"RETURN_TO_GAME", LabelCheck::SCREENS},
    {"RETURN_HOME", LabelCheck::SCREENS},
    {"Score", LabelCheck::SCREENS},
    {"过关分数", LabelCheck::SCREENS},
    {"本回合失败", LabelCheck::SCREENS},
    {"当前得分", LabelCheck::SCREENS},
    {"免费重试", LabelCheck::SCREENS},
    {"重新开始", LabelCheck::SCREENS},
    {"已过关", LabelCheck::SCREENS},
    {"shot.countdown.final", LabelCheck::SCREENS},
    {"HOLD_TO_SKIP_CONTINUE", LabelCheck::SCREENS},
    {"EARLY_FINISH_HINT_TITLE", LabelCheck::SCREENS},
    {"EARLY_FINISH_HINT_ACTION", LabelCheck::SCREENS},
    {"EARLY_FINISH_HINT_DETAIL", LabelCheck::SCREENS},
    {"Edit Balls", LabelCheck::SCREENS},
    {"Edit Pegs", LabelCheck::SCREENS},
    {"Edit Relics", LabelCheck::SCREENS},
    {"Shop", LabelCheck::SCREENS},
    {"Done", LabelCheck::SCREENS},
    {"HINT_DRAG_BALLS", LabelCheck::SCREENS},
    {"HINT_DRAG_PEGS", LabelCheck::SCREENS},
    {"HINT_DRAG_RELICS", LabelCheck::SCREENS},
    {"HINT_SHOP", LabelCheck::SCREENS},
    {"HINT_SHOP_LOOK_ONLY", LabelCheck::SCREENS},
    {"SHOP_NO_OFFERS_YET", LabelCheck::SCREENS},
    {"SELL", LabelCheck::SCREENS},
    {"HINT_DROP_TO_SELL", LabelCheck::SCREENS},
    {"ACTIVE BALLS", LabelCheck::SCREENS},
    {"BALLS", LabelCheck::SCREENS},
    {"RELIC SLOTS", LabelCheck::SCREENS},
    {"RELICS", LabelCheck::SCREENS},
    {"$%d", LabelCheck::SHOP_CARDS},
    {"Sold", LabelCheck::SHOP_CARDS},
    {"Free", LabelCheck::SHOP_CARDS},
    {"Skip +$%d", LabelCheck::OVERLAYS},
    {"Confirm", LabelCheck::OVERLAYS},
    {"COLLECTION_TAB_BALLS", LabelCheck::COLLECTION},
    {"COLLECTION_TAB_PEGS", LabelCheck::COLLECTION},
    {"COLLECTION_TAB_RELICS", LabelCheck::COLLECTION},
    {"COLLECTION_BALL_PROGRESS", LabelCheck::COLLECTION},
    {"COLLECTION_PEG_PROGRESS", LabelCheck::COLLECTION},
    {"COLLECTION_RELIC_PROGRESS", LabelCheck::COLLECTION},
    {"BACK", LabelCheck::COLLECTION},
    {"Price", LabelCheck::COLLECTION},
    {"Mult", LabelCheck::COLLECTION},
    {"NOT_DISCOVERED", LabelCheck::UNDISCOVERED},
    {"Bag", LabelCheck::BAG},
    {"Balls", LabelCheck::BAG},
    {"Pegs", LabelCheck::BAG},
    {"Relics", LabelCheck::BAG},
    {"Balls %d | Pegs %d | Relics %d", LabelCheck::BAG},
    {"SHOP", LabelCheck::STANDALONE_SHOP},
    {"CASH", LabelCheck::STANDALONE_SHOP},
    {"REFRESH", LabelCheck::STANDALONE_SHOP},
    {"BAG", LabelCheck::STANDALONE_SHOP},
    {"NEXT_ROUND", LabelCheck::STANDALONE_SHOP},
    {"TUTORIAL_AIM_TITLE", LabelCheck::TUTORIAL},
    {"TUTORIAL_AIM_BODY", LabelCheck::TUTORIAL},
    {"TUTORIAL_AIM_HINT", LabelCheck::TUTORIAL},
    {"TUTORIAL_DROP_TITLE", LabelCheck::TUTORIAL},
    {"TUTORIAL_DROP_BODY", LabelCheck::TUTORIAL},
    {"TUTORIAL_DROP_HINT", LabelCheck::TUTORIAL},
    {"TUTORIAL_BAG_TITLE", LabelCheck::TUTORIAL},
    {"TUTORIAL_BAG_BODY", LabelCheck::TUTORIAL},
    {"TUTORIAL_BAG_HINT", LabelCheck::TUTORIAL},
    {"TUTORIAL_PEGS_TAB_TITLE", LabelCheck::TUTORIAL},
    {"TUTORIAL_PEGS_TAB_BODY", LabelCheck::TUTORIAL},
    {"TUTORIAL_PEGS_TAB_HINT", LabelCheck::TUTORIAL},
    {"TUTORIAL_PEGS_TITLE", LabelCheck::TUTORIAL},
    {"TUTORIAL_PEGS_BODY", LabelCheck::TUTORIAL},
    {"TUTORIAL_PEGS_HINT", LabelCheck::TUTORIAL},
    {"TUTORIAL_BALLS_TAB_TITLE", LabelCheck::TUTORIAL},
    {"TUTORIAL_BALLS_TAB_BODY", LabelCheck::TUTORIAL},
    {"TUTORIAL_BALLS_TAB_HINT", LabelCheck::TUTORIAL},
    {"TUTORIAL_BALLS_TITLE", LabelCheck::TUTORIAL},
    {"TUTORIAL_BALLS_BODY", LabelCheck::TUTORIAL},
    {"TUTORIAL_BALLS_HINT", LabelCheck::TUTORIAL},
    {"TUTORIAL_DONE_TITLE", LabelCheck::TUTORIAL},
    {"TUTORIAL_DONE_BODY", LabelCheck::TUTORIAL},
    {"TUTORIAL_DONE_HINT", LabelCheck::TUTORIAL},
};

/// The pieces of a translated text between its "%d" and "%s" slots, each shown as written.
std::vector<std::string> fixed_pieces(const std::string& text) {
    std::vector<std::string> pieces;
    size_t from = 0;
    for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1)) {
        if (at + 1 < text.size() && (text[at + 1] == 'd' || text[at + 1] == 's')) {
            pieces.push_back(text.substr(from, at - from));
            from = at + 2;
            at = from - 1;
        }
    }
    pieces.push_back(text.substr(from));
    std::erase_if(pieces, [](const std::string& piece) { return piece.empty(); });
    return pieces;
}

class CardTextFitTest : public test::ShippedContentTest {
protected:
    void SetUp() override {
        test::ShippedContentTest::SetUp();
        if (!_fonts.init()) {
            SKIP_WITHOUT_FACILITY("the game's font family is not installed");
        }
        _metrics = std::make_unique<eng::FontLibraryMetrics>(_fonts);
        _theme = std::make_shared<eng::Theme>();
        _theme->metrics = _metrics.get();
        eng::Theme::set_default(_theme);
        game::CollectionProgressService::reset_cache();
    }

    void TearDown() override {
        shown_texts().clear();
        _stage.reset();
        eng::DeferredCalls::clear();
        eng::Theme::set_default(nullptr);
        game::CollectionProgressService::reset_cache();
        eng::Translation::instance().set_locale("en");
        _fonts.shutdown();
        test::ShippedContentTest::TearDown();
    }

    eng::Stage& fresh_stage() {
        _stage = std::make_unique<eng::Stage>();
        return *_stage;
    }

    void run_frames(int count) {
        for (int i = 0; i < count; ++i) {
            _stage->process_physics(eng::Stage::PHYSICS_STEP);
            _stage->process_frame(1.0 / 60.0);
        }
    }

    /// Every shipped definition, in catalogue order.
    static std::vector<ItemRef> shipped_items() {
        std::vector<ItemRef> items;
        for (const game::ItemManifestEntry& entry : manifest().entries) {
            if (ItemRef item = game::ItemsDatabase::load_definition(entry.path)) {
                items.push_back(item);
            }
        }
        return items;
    }

    template <class Kind>
    static std::vector<ItemRef> of_kind(const std::vector<ItemRef>& items) {
        std::vector<ItemRef> out;
        for (const ItemRef& item : items) {
            if (dynamic_cast<Kind*>(item.get()) != nullptr) {
                out.push_back(item);
            }
        }
        return out;
    }

    /// Notes every text shown under `root`, for `expect_labels_shown`.
    static void note_shown(const eng::Node& root) {
        std::vector<test::ShownText> texts;
        test::collect_shown_texts(root, texts);
        for (const test::ShownText& text : texts) {
            shown_texts().push_back(text.text);
        }
    }

    static std::vector<std::string>& shown_texts() {
        static std::vector<std::string> texts;
        return texts;
    }

    /// Every fixed label `check` claims in FIXED_LABELS was among the texts checked since the last
    /// call, in the current language; then starts a new note.
    static void expect_labels_shown(LabelCheck check, const std::string& locale) {
        const eng::Translation& catalogue = eng::Translation::instance();
        for (const FixedLabel& label : FIXED_LABELS) {
            if (label.check != check) {
                continue;
            }
            EXPECT_TRUE(catalogue.has(label.key)) << "[" << locale << "] " << label.key << " has no text";
            for (const std::string& piece : fixed_pieces(catalogue.tr(label.key))) {
                const bool shown = std::any_of(
                    shown_texts().begin(), shown_texts().end(),
                    [&](const std::string& text) { return text.find(piece) != std::string::npos; });
                EXPECT_TRUE(shown) << "[" << locale << "] the label " << label.key << " (\"" << piece
                                   << "\") was not laid out by the check that claims it";
            }
        }
        shown_texts().clear();
    }

    /// Reports every misfit under `root`, naming the locale, the item and the card.
    static void expect_fits(const eng::Node& root, const test::TextFitRules& rules, const std::string& locale,
                            const game::Item* item, const std::string& card) {
        note_shown(root);
        for (const test::TextMisfit& misfit : test::find_text_misfits(root, rules)) {
            ADD_FAILURE() << "[" << locale << "] " << (item != nullptr ? item->catalog_id : "?") << " on the "
                          << card << ": \"" << misfit.text << "\" " << misfit.problem << "  (" << misfit.path
                          << ")";
        }
    }

    /// The face-up cards an overlay dealt, one per item of `group`.
    template <class Overlay>
    static void expect_dealt_cards_fit(Overlay& overlay, const std::vector<ItemRef>& group,
                                       const std::string& locale, const std::string& card_kind) {
        for (size_t i = 0; i < group.size(); ++i) {
            game::RollSlot* card = overlay.slot(static_cast<int>(i));
            ASSERT_TRUE(card != nullptr && card->is_face_up()) << group[i]->catalog_id;
            test::TextFitRules rules;
            rules.bounds = inset(card->get_global_rect(), 5.0);
            rules.obstacles = {card->icon()};
            expect_fits(*card, rules, locale, group[i].get(), card_kind);
        }
    }

    /// Every text shown on a whole screen keeps to its own box and cuts no word; texts of layers
    /// lying over one another (a menu over the board) may cross.
    static void expect_screen_fits(const eng::Node& root, const std::string& locale,
                                   const std::string& screen) {
        note_shown(root);
        test::TextFitRules rules;
        rules.texts_apart = false;
        for (const test::TextMisfit& misfit : test::find_text_misfits(root, rules)) {
            ADD_FAILURE() << "[" << locale << "] the " << screen << ": \"" << misfit.text << "\" "
                          << misfit.problem << "  (" << misfit.path << ")";
        }
    }

    using Category = game::CollectionPanel::Category;
    static constexpr Category CATEGORIES[] = {Category::BALL, Category::PEG, Category::RELIC};

    /// The collection on a fresh stage, open.
    game::CollectionPanel* open_collection(std::shared_ptr<game::GameContext> context) {
        fresh_stage();
        auto* panel = _stage->get_root()->make_child<game::CollectionPanel>();
        panel->bind(std::move(context), false);
        run_frames(1);
        panel->show_panel();
        return panel;
    }

    /// Shows a tab of the collection and checks its own labels.
    void show_tab(game::CollectionPanel& panel, Category category, const std::string& locale) {
        panel.show_category(category);
        run_frames(2);
        expect_screen_fits(panel, locale, "collection, tab " + std::to_string(static_cast<int>(category)));
    }

    /// A rectangle less `inset` on every side.
    static eng::Rect inset(const eng::Rect& rect, double by) {
        return eng::Rect(rect.position.x + by, rect.position.y + by, std::max(0.0, rect.size.x - 2 * by),
                         std::max(0.0, rect.size.y - 2 * by));
    }

    static std::vector<std::vector<ItemRef>> in_groups(const std::vector<ItemRef>& items, size_t size) {
        std::vector<std::vector<ItemRef>> groups;
        for (size_t i = 0; i < items.size(); i += size) {
            groups.emplace_back(
                items.begin() + static_cast<std::ptrdiff_t>(i),
                items.begin() + static_cast<std::ptrdiff_t>(std::min(items.size(), i + size)));
        }
        return groups;
    }

    static constexpr const char* LOCALES[] = {"en", "zh"};

    test::ScopedUserDir _user_dir;
    eng::FontLibrary _fonts;
    std::unique_ptr<eng::FontLibraryMetrics> _metrics;
    std::shared_ptr<eng::Theme> _theme;
    std::unique_ptr<eng::Stage> _stage;
};

// The shop's offer cards, six at a time on the real shop screen.
TEST_F(CardTextFitTest, EveryItemFitsTheShopOfferCard) {
    const std::vector<ItemRef> items = shipped_items();
    for (const char* locale : LOCALES) {
        eng::Translation::instance().set_locale(locale);
        fresh_stage();
        std::shared_ptr<game::GameContext> context = game::GameContext::create_debug_default();
        auto wrapper = std::make_unique<game::ShopScene>();
        wrapper->bind(context);
        game::ShopScene* shop = _stage->get_root()->add(std::move(wrapper));
        run_frames(2);
        shop->show_main();
        run_frames(2);
        game::ShopPanel* panel = shop->edit_scene()->shop_panel();
        for (const std::vector<ItemRef>& group : in_groups(items, game::ShopSession::SHOP_OFFER_COUNT)) {
            context->state->shop_session->offer_items = group;
            context->state->shop_session->offer_sold.assign(group.size(), false);
            context->state->shop_session->offer_sold[0] = true;  // its price reads "Sold"
            context->state->shop_session->free_offer_index = 1;  // and this one "Free"
            shop->refresh_current_view();
            run_frames(2);
            for (size_t i = 0; i < group.size(); ++i) {
                game::ShopOfferButton* card = panel->get_card(static_cast<int>(i));
                ASSERT_NE(card, nullptr);
                test::TextFitRules rules;
                rules.bounds = inset(card->get_global_rect(), 3.0);
                rules.obstacles = {card->item_visual(), card->rarity_stars(), card->buy_button()};
                expect_fits(*card, rules, locale, group[i].get(), "shop offer card");
                // The stars stand side by side, each a star of its own.
                const game::RarityStars* stars = card->rarity_stars();
                if (stars->get_star_count() > 1) {
                    EXPECT_GE(stars->get_overlap_offset(), stars->get_star_size().x * 0.85)
                        << group[i]->catalog_id << ": the rarity stars pile onto each other";
                }
            }
        }
        expect_labels_shown(LabelCheck::SHOP_CARDS, locale);
    }
}

// The reward choice (three cards) and the starting roll (four balls) on their real overlays.
TEST_F(CardTextFitTest, EveryItemFitsTheRewardAndRollCards) {
    const std::vector<ItemRef> items = shipped_items();
    for (const char* locale : LOCALES) {
        eng::Translation::instance().set_locale(locale);
        for (const std::vector<ItemRef>& group : in_groups(items, game::RewardChoiceOverlay::SLOT_COUNT)) {
            fresh_stage();
            auto context = game::GameContext::create_debug_default();
            context->state->reward_roll_results = group;
            auto* area = _stage->get_root()->make_child<eng::Widget>("OverlayArea");
            area->set_rect(eng::Rect(0, 0, 720, 1280));
            auto overlay = std::make_unique<game::RewardChoiceOverlay>();
            overlay->bind(context);
            game::RewardChoiceOverlay* reward = area->add(std::move(overlay));
            reward->start_task(reward->open());
            run_frames(200);
            expect_dealt_cards_fit(*reward, group, locale, "reward card");
            expect_screen_fits(*reward, locale, "reward choice");
        }
        for (const std::vector<ItemRef>& group :
             in_groups(of_kind<game::BallItem>(items), game::StartBallRollOverlay::SLOT_COUNT)) {
            fresh_stage();
            auto context = game::GameContext::create_debug_default();
            context->state->start_roll_results.clear();
            for (const ItemRef& ball : group) {
                context->state->start_roll_results.push_back(std::dynamic_pointer_cast<game::BallItem>(ball));
            }
            auto overlay = std::make_unique<game::StartBallRollOverlay>();
            overlay->bind(context);
            game::StartBallRollOverlay* roll = _stage->get_root()->add(std::move(overlay));
            roll->start_task(roll->open());
            run_frames(200);
            expect_dealt_cards_fit(*roll, group, locale, "starting roll card");
            expect_screen_fits(*roll, locale, "starting roll");
        }
        expect_labels_shown(LabelCheck::OVERLAYS, locale);
    }
}

// The collection's cards, every tab with everything discovered, and each item's detail popover
// with its keyword cards as the collection opens it.
TEST_F(CardTextFitTest, EveryItemFitsTheCollectionCardThePopoverAndItsKeywordCards) {
    for (const game::ItemManifestEntry& entry : manifest().entries) {
        game::CollectionProgressService::record_discovery(entry.catalog_id);
    }
    for (const char* locale : LOCALES) {
        eng::Translation::instance().set_locale(locale);
        auto context = game::GameContext::create_debug_default();
        game::CollectionPanel* panel = open_collection(context);
        for (Category category : CATEGORIES) {
            show_tab(*panel, category, locale);
            for (game::CollectionItemCard* card : panel->cards()) {
                ASSERT_TRUE(card->is_discovered());
                test::TextFitRules rules;
                rules.bounds = inset(card->get_global_rect(), 3.0);
                rules.obstacles = {card->item_visual(), card->discovery_star()};
                expect_fits(*card, rules, locale, card->item().get(), "collection card");

                game::ItemDetailPopover* popover = panel->popover();
                const eng::Rect page = panel->get_node_as<eng::Widget>("Root/Page")->get_global_rect();
                popover->show_for(card->item(), card->get_global_rect(), page,
                                  context->state->run_state.get());
                run_frames(1);
                const auto* details = popover->get_node_as<eng::Widget>("Stack/Panel");
                ASSERT_NE(details, nullptr);
                test::TextFitRules panel_rules;
                panel_rules.bounds = inset(details->get_global_rect(), 1.0);
                expect_fits(*details, panel_rules, locale, card->item().get(), "detail popover");
                EXPECT_TRUE(test::inside(popover->get_global_rect(), page))
                    << "[" << locale << "] " << card->item()->catalog_id << ": the popover leaves the page";
                for (const auto& child : popover->keyword_row()->get_children()) {
                    const auto* keyword = dynamic_cast<const eng::Widget*>(child.get());
                    if (keyword == nullptr || !keyword->is_visible()) {
                        continue;
                    }
                    test::TextFitRules keyword_rules;
                    keyword_rules.bounds = inset(keyword->get_global_rect(), 1.0);
                    expect_fits(*keyword, keyword_rules, locale, card->item().get(), "keyword card");
                }
                popover->hide_popover();
            }
        }
        expect_labels_shown(LabelCheck::COLLECTION, locale);
    }
}

// With nothing found yet every card shows its placeholder ("???" and the not-discovered line).
TEST_F(CardTextFitTest, UndiscoveredCollectionCardsFit) {
    for (const char* locale : LOCALES) {
        eng::Translation::instance().set_locale(locale);
        game::CollectionPanel* panel = open_collection(game::GameContext::create_debug_default());
        for (Category category : CATEGORIES) {
            show_tab(*panel, category, locale);
            const std::vector<game::CollectionItemCard*> cards = panel->cards();
            ASSERT_FALSE(cards.empty());
            ASSERT_FALSE(cards.front()->is_discovered());
            test::TextFitRules rules;
            rules.bounds = inset(cards.front()->get_global_rect(), 3.0);
            expect_fits(*cards.front(), rules, locale, cards.front()->item().get(),
                        "undiscovered collection card");
        }
        expect_labels_shown(LabelCheck::UNDISCOVERED, locale);
    }
}

// The bag's list tokens: the picture, the name and the refund of every owned ball, peg and relic.
TEST_F(CardTextFitTest, EveryItemFitsTheBagToken) {
    const std::vector<ItemRef> items = shipped_items();
    for (const char* locale : LOCALES) {
        eng::Translation::instance().set_locale(locale);
        fresh_stage();
        auto context = game::GameContext::create_debug_default();
        for (const ItemRef& item : items) {
            if (dynamic_cast<game::BucketItem*>(item.get()) == nullptr) {
                context->state->database->add_item(item->clone_item(), false);
            }
        }
        auto bag = std::make_unique<game::BagScene>();
        bag->bind(context);
        game::BagScene* scene = _stage->get_root()->add(std::move(bag));
        run_frames(3);
        eng::TabView* pages = scene->inventory_panel()->pages();
        size_t checked = 0;
        for (int page = 0; page < pages->get_tab_count(); ++page) {
            pages->set_current_tab(page);
            run_frames(2);
            expect_screen_fits(*scene, locale, "bag, page " + std::to_string(page));
            std::vector<const eng::Node*> open{scene};
            while (!open.empty()) {
                const eng::Node* node = open.back();
                open.pop_back();
                if (!node->is_visible()) {
                    continue;
                }
                const auto* token = dynamic_cast<const game::ShopItemToken*>(node);
                if (token != nullptr && !token->visual_only && token->item != nullptr) {
                    test::TextFitRules rules;
                    rules.bounds = token->get_global_rect();
                    rules.obstacles = {token->item_visual};
                    expect_fits(*token, rules, locale, token->item.get(), "bag token");
                    ++checked;
                }
                for (const auto& child : node->get_children()) {
                    open.push_back(child.get());
                }
            }
        }
        EXPECT_GT(checked, items.size() / 2) << "every owned ball, peg and relic has its token";
        expect_labels_shown(LabelCheck::BAG, locale);
    }
}

// Every bucket's card label ("x100", "x2" over "$+3") within its slot of the shipped row,
// clear of the dividers on either side.
TEST_F(CardTextFitTest, EveryBucketLabelFitsBetweenItsDividers) {
    fresh_stage();
    const std::vector<ItemRef> buckets = of_kind<game::BucketItem>(shipped_items());
    ASSERT_FALSE(buckets.empty());
    auto* row = _stage->get_root()->make_child<game::BucketAutoLayout>();
    run_frames(1);
    auto* bucket = row->get_node_as<game::Bucket>("Bucket9");
    ASSERT_NE(bucket, nullptr);
    ASSERT_NE(bucket->right_divider(), nullptr);
    // The face between the dividers, which stand on the slot's edges.
    const double divider_room = bucket->bucket_size().x - 2.0 * bucket->right_divider()->capsule_radius();
    EXPECT_LE(bucket->label_room_width(), divider_room);
    for (const ItemRef& item : buckets) {
        auto* card = dynamic_cast<game::BucketItem*>(item.get());
        bucket->assign_bucket_item(std::dynamic_pointer_cast<game::BucketItem>(item->clone_item()), false);
        const game::BucketLabel* label = bucket->label();
        ASSERT_NE(label, nullptr);
        const double room = bucket->label_room_width();
        for (const game::BucketLabel::Line& line : label->layout()) {
            EXPECT_LE(line.width + 2.0 * label->outline_size, room + test::TEXT_FIT_SLACK)
                << card->catalog_id << ": \"" << line.text << "\" at size " << label->fitted_font_size()
                << " is wider than the " << room << " between the dividers";
        }
    }
}

// The fixed labels of every screen a player meets, in both languages: the home screen and its
// settings, the play screen's HUD with its pause menu and failure pop-up, and the edit screen's
// four tabs.
TEST_F(CardTextFitTest, EveryScreensOwnLabelsFit) {
    for (const char* locale : LOCALES) {
        eng::Translation::instance().set_locale(locale);
        game::SettingsStore::write_value(game::SettingsStore::KEY_LOCALE, locale);
        // The first start of a build: the progress bar with its word while the effects warm up.
        game::SettingsStore::write_value(game::SettingsStore::KEY_VFX_PREWARM_CACHE_KEY, "");
        fresh_stage();
        auto* loading = _stage->get_root()->make_child<game::MainMenu>();
        run_frames(3);
        ASSERT_TRUE(loading->is_vfx_stage_planned());
        ASSERT_FALSE(loading->is_prewarm_ready());
        expect_screen_fits(*loading, locale, "home screen while it loads");
        // Then a later start with a run to continue and one setting off.
        game::SettingsStore::write_value(game::SettingsStore::KEY_VFX_PREWARM_CACHE_KEY,
                                         game::MainMenu::current_cache_key());
        game::SettingsStore::write_value(game::SettingsStore::KEY_VIBRATION, false);
        ASSERT_TRUE(eng::Files::make_dirs(eng::Paths::user_path(game::RunSaveService::SAVES_DIR)));
        ASSERT_TRUE(eng::Files::write_text_atomic(game::RunSaveService::file_path(), "{}"));
        fresh_stage();
        auto* menu = _stage->get_root()->make_child<game::MainMenu>();
        run_frames(30);
        expect_screen_fits(*menu, locale, "home screen");
        menu->press_settings();
        run_frames(2);
        ASSERT_TRUE(menu->settings_panel()->is_visible());
        expect_screen_fits(*menu->settings_panel(), locale, "settings panel");
        eng::Files::remove_file(game::RunSaveService::file_path());

        fresh_stage();
        test::GameStateRunDriver driver;
        driver.start();
        driver.confirm_start_balls();
        auto context =
            std::make_shared<game::GameContext>(driver.state, std::make_shared<game::GameEventBus>());
        auto screen = std::make_unique<game::BoardScene>();
        screen->bind(context);
        game::BoardScene* board = _stage->get_root()->add(std::move(screen));
        board->begin_round();
        for (int i = 0; i < 300 && board->turn_phase() != game::BoardTurnPhase::SHOT_READY; ++i) {
            run_frames(1);
        }
        ASSERT_EQ(board->turn_phase(), game::BoardTurnPhase::SHOT_READY);
        run_frames(30);
        expect_screen_fits(*board, locale, "play screen");
        // The last half minute of a shot's time: the countdown's opening words, whole on the
        // screen also at the top of their pop.
        game::ShotCountdownOverlay* countdown = board->shot_countdown();
        countdown->update_from_remaining(true, false, 90.0, 29.5);
        ASSERT_TRUE(countdown->is_intro_playing());
        expect_screen_fits(*countdown, locale, "play screen's shot countdown");
        for (const auto& child : countdown->get_children()) {
            if (const auto* label = dynamic_cast<const eng::Label*>(child.get())) {
                for (const eng::RichTextLineBox& line : label->get_layout().lines()) {
                    EXPECT_LE(line.width * game::ShotCountdownOverlay::INTRO_PEAK_SCALE,
                              720.0 - 2.0 * game::ShotCountdownOverlay::SIDE_MARGIN)
                        << "[" << locale << "] \"" << label->get_text()
                        << "\" is wider than the screen at its pop";
                }
            }
        }
        countdown->reset_countdown();
        game::SettingsMenuPopup* pause = game::PauseMenuLink::open_over(*board);
        ASSERT_NE(pause, nullptr);
        run_frames(2);
        ASSERT_TRUE(pause->is_visible());
        expect_screen_fits(*pause, locale, "pause menu");
        pause->hide_popup();
        board->retry_overlay()->show_failure(1250.0, 1500.0, true);
        run_frames(40);
        expect_screen_fits(*board->retry_overlay(), locale, "failure pop-up");
        board->retry_overlay()->show_failure(1250.0, 1500.0, false);
        run_frames(40);
        expect_screen_fits(*board->retry_overlay(), locale, "failure pop-up without a retry");
        board->retry_overlay()->set_visible(false);
        // The target reached mid-round: the early-finish button with its coachmark and its hold
        // hint, then the round-clear banner.
        driver.state->run_state->score = driver.state->target_score;
        board->launch_aimed_ball();
        run_frames(40);
        game::EarlyFinishButton* early = board->bottom_actions()->early_finish_button();
        ASSERT_TRUE(board->bottom_actions()->is_early_finish_mode());
        early->set_available(true, false);
        early->show_coachmark();
        run_frames(20);
        expect_screen_fits(*board, locale, "play screen's early-finish coachmark");
        early->press();
        run_frames(24);
        expect_screen_fits(*board, locale, "play screen's early-finish hold");
        early->release();
        auto clear = [](game::RoundFeedback* feedback) -> eng::Task {
            co_await feedback->show_round_clear_sequence();
        };
        board->start_task(clear(board->round_feedback()));
        run_frames(45);
        expect_screen_fits(*board, locale, "round-clear banner");

        fresh_stage();
        auto shop_context = game::GameContext::create_debug_default();
        auto wrapper = std::make_unique<game::ShopScene>();
        wrapper->bind(shop_context);
        game::ShopScene* shop = _stage->get_root()->add(std::move(wrapper));
        run_frames(2);
        shop->show_main();
        for (int tab = 0; tab < 4; ++tab) {
            shop->edit_scene()->show_tab(tab);
            run_frames(3);
            expect_screen_fits(*shop, locale, "edit screen, tab " + std::to_string(tab));
        }
        // The sell zone, shown in Done's place while an item is dragged.
        eng::Widget* sell = shop->edit_scene()->sell_drop_zone();
        sell->set_visible(true);
        run_frames(1);
        expect_screen_fits(*sell, locale, "edit screen's sell zone");
        // The editor over the board before the run's first shop: its shop tab can only be looked
        // at, and has nothing in it yet.
        fresh_stage();
        auto board_context = game::GameContext::create_debug_default();
        board_context->state->shop_session->offer_items.clear();
        auto over_board = std::make_unique<game::EditScene>(false);
        over_board->bind(board_context);
        game::EditScene* editor = _stage->get_root()->add(std::move(over_board));
        run_frames(2);
        editor->show_tab(static_cast<int>(game::GameState::EditTab::SHOP));
        run_frames(3);
        expect_screen_fits(*editor, locale, "edit screen over the board, shop tab");
        expect_labels_shown(LabelCheck::SCREENS, locale);
    }
}

// The standalone shop's own header, actions and cards.
TEST_F(CardTextFitTest, TheStandaloneShopsLabelsFit) {
    for (const char* locale : LOCALES) {
        eng::Translation::instance().set_locale(locale);
        fresh_stage();
        auto context = game::GameContext::create_debug_default();
        context->state->shop_session->offer_items = of_kind<game::RelicItem>(shipped_items());
        context->state->shop_session->offer_items.resize(game::ShopSession::SHOP_OFFER_COUNT);
        context->state->shop_session->offer_sold.assign(game::ShopSession::SHOP_OFFER_COUNT, false);
        auto scene = std::make_unique<game::ShopMainScene>();
        scene->bind(context);
        game::ShopMainScene* shop = _stage->get_root()->add(std::move(scene));
        run_frames(3);
        expect_screen_fits(*shop, locale, "standalone shop");
        expect_labels_shown(LabelCheck::STANDALONE_SHOP, locale);
    }
}

// Every word that floats up on the board, filled with the widest values it meets, stays whole on
// the screen at the largest size its pop reaches.
TEST_F(CardTextFitTest, EveryFloatingFeedbackTextStaysOnTheScreen) {
    for (const char* locale : LOCALES) {
        eng::Translation::instance().set_locale(locale);
        // The longest name a ball that joins the board can have, and numbers as wide as they get.
        std::string longest_name;
        for (const ItemRef& ball : of_kind<game::BallItem>(shipped_items())) {
            const std::string name = eng::Translation::instance().tr(ball->display_name);
            if (game::FloatingTextLayer::measure_text(name).x >
                game::FloatingTextLayer::measure_text(longest_name).x) {
                longest_name = name;
            }
        }
        fresh_stage();
        auto* layer = _stage->get_root()->make_child<game::FloatingTextLayer>();
        run_frames(1);
        for (const char* key : game::FeedbackText::keys()) {
            const std::string raw = eng::Translation::instance().tr(key);
            eng::Array values;
            for (size_t at = raw.find('%'); at != std::string::npos; at = raw.find('%', at + 1)) {
                if (at + 1 < raw.size() && raw[at + 1] == 's') {
                    values.push_back(std::string(key) == game::FeedbackText::BALL_JOINED
                                         ? longest_name
                                         : std::string("888.8K"));
                } else if (at + 1 < raw.size() && raw[at + 1] == 'd') {
                    values.push_back(int64_t{888});
                }
            }
            const std::string text = game::FeedbackText::text(key, values);
            // At the left edge of the board, where the layer must pull the text in.
            const game::FloatingTextRecordRef record = layer->show_status(text, eng::Vector2(0.0, 640.0));
            ASSERT_NE(record, nullptr) << key;
            const double widest = record->base_size.x * record->size_scale * 1.5;
            for (const eng::Vector2 at : {record->position, record->target_position}) {
                EXPECT_GE(at.x - widest * 0.5, game::FloatingTextLayer::SCREEN_MARGIN - test::TEXT_FIT_SLACK)
                    << "[" << locale << "] " << key << ": \"" << text << "\" leaves the screen on the left";
                EXPECT_LE(at.x + widest * 0.5,
                          720.0 - game::FloatingTextLayer::SCREEN_MARGIN + test::TEXT_FIT_SLACK)
                    << "[" << locale << "] " << key << ": \"" << text << "\" leaves the screen on the right";
            }
            layer->clear_all();
        }
    }
}

// Every card of the first-run tutorial, at its fixed width: each text within the card, none over
// another.
TEST_F(CardTextFitTest, EveryTutorialCardFits) {
    static constexpr const char* STEPS[] = {"AIM",  "DROP",      "BAG",   "PEGS_TAB",
                                            "PEGS", "BALLS_TAB", "BALLS", "DONE"};
    for (const char* locale : LOCALES) {
        eng::Translation::instance().set_locale(locale);
        const eng::Translation& texts = eng::Translation::instance();
        for (const char* step : STEPS) {
            const std::string stem = std::string("TUTORIAL_") + step;
            fresh_stage();
            auto* card = _stage->get_root()->make_child<game::IntroTutorialCard>();
            card->set_texts(texts.tr(stem + "_TITLE"), texts.tr(stem + "_BODY"), texts.tr(stem + "_HINT"));
            run_frames(1);
            test::TextFitRules rules;
            rules.bounds = inset(card->get_global_rect(), 1.0);
            expect_fits(*card, rules, locale, nullptr, "tutorial card " + stem);
        }
        expect_labels_shown(LabelCheck::TUTORIAL, locale);
    }
}

// The table above holds every key of the ui table, so that a label added to a screen cannot skip
// these checks, and nothing that is no longer there.
TEST_F(CardTextFitTest, EveryFixedLabelOfTheUiTableIsLaidOutByACheck) {
    const std::optional<std::string> table = eng::Files::read_text(CONTENT_DIR + "localization/ui.csv.txt");
    ASSERT_TRUE(table.has_value());
    std::vector<std::string> keys;
    for (const std::vector<std::string>& row : eng::CsvReader::read_all(*table)) {
        if (!row.empty() && !row.front().empty() && row.front() != "key") {
            keys.push_back(row.front());
        }
    }
    ASSERT_FALSE(keys.empty());
    const auto in_table = [](const std::string& key) {
        return std::any_of(std::begin(FIXED_LABELS), std::end(FIXED_LABELS),
                           [&](const FixedLabel& label) { return key == label.key; });
    };
    for (const std::string& key : keys) {
        // The board's floating words are laid out by their own check, key by key.
        const bool floating =
            std::any_of(game::FeedbackText::keys().begin(), game::FeedbackText::keys().end(),
                        [&](const char* feedback) { return key == feedback; });
        EXPECT_TRUE(floating || in_table(key))
            << "the ui key " << key << " is laid out by no check of this test: give it one in FIXED_LABELS";
    }
    for (const FixedLabel& label : FIXED_LABELS) {
        EXPECT_NE(std::find(keys.begin(), keys.end(), label.key), keys.end())
            << label.key << " is in FIXED_LABELS but not in the ui table";
    }
}

}  // namespace
