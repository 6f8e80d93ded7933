/*
 * Shows the home screen and warms up the game behind it before a run can start. The constructor
 * builds the widget tree, on_ready applies the saved language, wires the buttons and defers
 * run_prewarm, which walks through its stages as a coroutine and feeds one unit counter that
 * drives the loading bar. Start and Continue stay locked until the READY stage, after which either
 * one plays the exit and asks the navigator for the game. Work that resumes after a wait finds
 * scene objects again by id, since they may be gone by then.
 */
#include "game/screens/main_menu.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/config_file.h"
#include "engine/core/deferred_calls.h"
#include "engine/core/project_settings.h"
#include "engine/core/translation.h"
#include "engine/render/draw_list.h"
#include "engine/scene/stage.h"
#include "engine/scene/tween.h"
#include "engine/time/wait.h"
#include "engine/ui/box_style.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "game/board/actors/ball.h"
#include "game/board/actors/ball_pool.h"
#include "game/board/actors/physics_host.h"
#include "game/board/board_scene.h"
#include "game/board/gameplay_controller.h"
#include "game/board/hud/gear_icon.h"
#include "game/board/runtime/board_ball_controller.h"
#include "game/board/widgets/item_visual.h"
#include "game/fx/screen/overlay_popup_motion.h"
#include "game/fx/world/framework/world_vfx_layer.h"
#include "game/items/ball_item.h"
#include "game/items/peg_item.h"
#include "game/run/game_context.h"
#include "game/run/game_state.h"
#include "game/run/items_database.h"
#include "game/run/run_save_service.h"
#include "game/screens/button_press_feedback.h"
#include "game/screens/collection/collection_panel.h"
#include "game/screens/home_ball_demo.h"
#include "game/screens/home_board.h"
#include "game/screens/home_screen_navigator.h"
#include "game/screens/settings_panel.h"
#include "game/screens/settings_store.h"
#include "game/screens/ticket_card.h"
#include "game/screens/widgets/screen_style.h"

namespace game {

namespace {

constexpr eng::Color INK = ScreenStyle::INK;
constexpr eng::Color AMBER = ScreenStyle::AMBER;
constexpr eng::Color CREAM = ScreenStyle::CREAM;
const eng::Color FELT_TOP(0.09f, 0.20f, 0.14f, 1.0f);
const eng::Color FELT_BOTTOM(0.02f, 0.06f, 0.04f, 1.0f);
// Inside the perforation columns, so no dot peeks out beside a button.
constexpr double BUTTON_X = 96.0;
constexpr double BUTTON_WIDTH = 408.0;
constexpr double SETTINGS_BUTTON_WIDTH = 96.0;
constexpr double BAR_BALL_SIZE = 40.0;
// Measured inside the prewarm layer: the loading text covers 0 to 40, so the track starts 8 below
// it and ends at 70.
constexpr double TRACK_Y = 48.0;
constexpr double TRACK_HEIGHT = 22.0;

// The disabled look is a copy of the normal one, so style_button has to run before the copy is
// taken.
eng::Button* card_button(eng::Widget& parent, const char* name, eng::Color fill) {
    auto* button = parent.make_child<eng::Button>(name);
    ScreenStyle::style_button(*button, fill, INK, ScreenStyle::BUTTON_FONT_SIZE, 22.0, 4.0);
    // Start and Continue show their waiting state by their dimmed opacity, not a greyed fill.
    button->set_style(eng::Button::State::DISABLED, button->get_style(eng::Button::State::NORMAL));
    return button;
}

// The label covers the whole button and ignores the pointer, so a press on the text still reaches
// the button.
eng::Label* button_text(eng::Button& button, const char* name, int size, eng::Color color) {
    auto* label = button.make_child<eng::Label>(name);
    label->place_at_preset(eng::AnchorPreset::FILL_PARENT);
    label->set_horizontal_alignment(eng::HorizontalAlignment::CENTER);
    label->set_vertical_alignment(eng::VerticalAlignment::CENTER);
    label->set_font_size(size);
    label->set_bold(true);
    label->set_font_color(color);
    label->set_pointer_filter(eng::PointerFilter::IGNORE);
    return label;
}

}  // namespace

// Built on the first call and kept for the whole program, so the returned reference stays valid.
const std::vector<std::string>& MainMenu::supported_locales() {
    static const std::vector<std::string> locales = {"en", "zh"};
    return locales;
}

// Joins the version and the build key, so a change in either one makes the stored key differ and
// the VFX stage run again.
std::string MainMenu::current_cache_key() {
    return eng::ProjectSettings::get_string(VERSION_SETTING, "") + ":" +
           eng::ProjectSettings::get_string(BUILD_CACHE_KEY_SETTING, "");
}

// The project setting can switch the stage off altogether. Otherwise any doubt means yes: settings
// that cannot be loaded, a stored value that is not a string, or a key from another build.
bool MainMenu::is_vfx_prewarm_needed() {
    if (!eng::ProjectSettings::get_bool(VFX_PREWARM_ENABLED_SETTING, true)) {
        return false;
    }
    eng::ConfigFile config;
    if (!SettingsStore::load(config)) {
        return true;
    }
    const eng::Variant stored =
        config.get_value(SettingsStore::SECTION, SettingsStore::KEY_VFX_PREWARM_CACHE_KEY, "");
    return !stored.is_string() || stored.as_string() != current_cache_key();
}

// The navigator may be null; each use checks for it, and the screen then lays itself out and
// prewarms without it.
MainMenu::MainMenu(HomeScreenNavigator* navigator) : eng::Widget("MainMenu"), _navigator(navigator) {
    build();
}

// Called once, from the constructor, before there is a stage, so anything that needs the stage or
// the saved settings waits for on_ready. Later children are drawn over earlier ones, which is why
// the two panels are made last.
void MainMenu::build() {
    place_at_preset(eng::AnchorPreset::FILL_PARENT);

    // The board carries its own physics world so the demo's balls are the game's real balls.
    _board = make_child<PhysicsHost>("Board");
    _board->make_child<HomeBoard>();
    _ball_demo = _board->make_child<HomeBallDemo>();

    _prewarm_render_layer = make_child<eng::Node>("PrewarmRenderLayer");

    _logo = make_child<eng::Label>("Logo");
    // Stretched over the full width at a fixed height, from 236 to 356 below the top edge.
    _logo->set_anchor(eng::Side::LEFT, 0.0);
    _logo->set_anchor(eng::Side::RIGHT, 1.0);
    _logo->set_anchor(eng::Side::TOP, 0.0);
    _logo->set_anchor(eng::Side::BOTTOM, 0.0);
    _logo->set_offset(eng::Side::LEFT, 0.0);
    _logo->set_offset(eng::Side::RIGHT, 0.0);
    _logo->set_offset(eng::Side::TOP, 236.0);
    _logo->set_offset(eng::Side::BOTTOM, 356.0);
    _logo->set_horizontal_alignment(eng::HorizontalAlignment::CENTER);
    _logo->set_vertical_alignment(eng::VerticalAlignment::CENTER);
    _logo->set_font_size(104);
    _logo->set_bold(true);
    _logo->set_font_color(AMBER);
    _logo->set_outline_size(10);
    _logo->set_outline_color(INK);
    _logo->set_text("BRIMWOLD");

    _card = make_child<TicketCard>();
    _card->set_texture(TicketCard::make_default_texture());
    // Both side anchors sit in the middle and the offsets reach half the card's width each way.
    // The top and bottom offsets are left to layout_card_for_continue, because the height depends
    // on the rows shown.
    _card->set_anchor(eng::Side::LEFT, 0.5);
    _card->set_anchor(eng::Side::RIGHT, 0.5);
    _card->set_anchor(eng::Side::TOP, CARD_ANCHOR_Y);
    _card->set_anchor(eng::Side::BOTTOM, CARD_ANCHOR_Y);
    _card->set_offset(eng::Side::LEFT, -CARD_WIDTH / 2.0);
    _card->set_offset(eng::Side::RIGHT, CARD_WIDTH / 2.0);

    _tagline = _card->make_child<eng::Label>("Tagline");
    _tagline->set_rect(eng::Rect(BUTTON_X, 96.0, BUTTON_WIDTH, 56.0));
    _tagline->set_horizontal_alignment(eng::HorizontalAlignment::CENTER);
    _tagline->set_vertical_alignment(eng::VerticalAlignment::CENTER);
    _tagline->set_font_size(34);
    _tagline->set_bold(true);
    _tagline->set_font_color(INK);
    auto* rule = _card->make_child<eng::Panel>("TaglineRule");
    // Its centre, 180 + 240 / 2 = 300, is also that of the button column, 96 + 408 / 2.
    rule->set_rect(eng::Rect(180.0, 168.0, 240.0, 4.0));
    rule->set_style(eng::BoxStyle::filled(AMBER, 2.0));
    rule->set_pointer_filter(eng::PointerFilter::IGNORE);

    _start = card_button(*_card, "StartButton", AMBER);
    _start_text = button_text(*_start, "StartGameText", 40, INK);
    _continue = card_button(*_card, "ContinueButton", ScreenStyle::GREEN);
    _continue_text = button_text(*_continue, "ContinueGameText", 40, eng::Color(1.0f, 0.98f, 0.92f, 1.0f));

    _home_actions = _card->make_child<eng::Widget>("HomeActions");
    _collection = card_button(*_home_actions, "CollectionButton", CREAM);
    // This width, the gap and the settings button add up to BUTTON_WIDTH, so the row lines up with
    // the buttons above it.
    _collection->set_rect(
        eng::Rect(0.0, 0.0, BUTTON_WIDTH - SETTINGS_BUTTON_WIDTH - HOME_ACTIONS_GAP, HOME_ACTIONS_HEIGHT));
    _settings = card_button(*_home_actions, "SettingsButton", CREAM);
    _settings->set_rect(
        eng::Rect(BUTTON_WIDTH - SETTINGS_BUTTON_WIDTH, 0.0, SETTINGS_BUTTON_WIDTH, HOME_ACTIONS_HEIGHT));
    auto* gear = _settings->make_child<eng::ImageView>("Icon", GearIcon::texture());
    gear->set_tint_color(INK);
    gear->set_rect(
        eng::Rect((SETTINGS_BUTTON_WIDTH - 40.0) / 2.0, (HOME_ACTIONS_HEIGHT - 40.0) / 2.0, 40.0, 40.0));
    gear->set_pointer_filter(eng::PointerFilter::IGNORE);

    _prewarm_layer = _card->make_child<eng::Widget>("PrewarmLayer");
    _prewarm_layer->set_rect(eng::Rect(BUTTON_X, BUTTON_TOP_Y, BUTTON_WIDTH, BUTTON_HEIGHT));
    _loading_text = _prewarm_layer->make_child<eng::Label>("LoadingText");
    _loading_text->set_rect(eng::Rect(0.0, 0.0, BUTTON_WIDTH, 40.0));
    _loading_text->set_horizontal_alignment(eng::HorizontalAlignment::CENTER);
    _loading_text->set_font_size(26);
    _loading_text->set_bold(true);
    _loading_text->set_font_color(INK);
    // The track is a plain widget (a panel would stretch the fill over it); its groove and fill
    // are panels inside it, the border drawn last so the fill's ends stay tidy.
    _track = _prewarm_layer->make_child<eng::Widget>("Track");
    _track->set_rect(eng::Rect(0.0, TRACK_Y, BUTTON_WIDTH, TRACK_HEIGHT));
    auto* groove = _track->make_child<eng::Panel>("Groove");
    groove->place_at_preset(eng::AnchorPreset::FILL_PARENT);
    groove->set_style(eng::BoxStyle::filled(eng::Color(0.84f, 0.78f, 0.66f, 1.0f), TRACK_HEIGHT / 2.0));
    _fill = _track->make_child<eng::Panel>("Fill");
    // Starts empty; update_prewarm_bar sets the width.
    _fill->set_rect(eng::Rect(0.0, 0.0, 0.0, TRACK_HEIGHT));
    _fill->set_style(eng::BoxStyle::filled(AMBER, TRACK_HEIGHT / 2.0));
    auto* rim = _track->make_child<eng::Panel>("Rim");
    rim->place_at_preset(eng::AnchorPreset::FILL_PARENT);
    eng::BoxStyle rim_style = eng::BoxStyle::filled(INK, TRACK_HEIGHT / 2.0);
    rim_style.draw_center = false;
    rim_style.border_color = INK;
    rim_style.set_border_width_all(3.0);
    rim->set_style(rim_style);
    _bar_ball = _prewarm_layer->make_child<ItemVisual>();
    _bar_ball->set_name("Ball");
    _bar_ball->set_pointer_filter(eng::PointerFilter::IGNORE);
    _bar_ball->ball_padding = 0.0;
    _bar_ball->spin_velocity = get_prewarm_ball_spin();
    // Puts the ball's centre on the left end of the track, halfway down its height: x is -20 and y
    // is 48 + 11 - 20 = 39.
    _bar_ball->set_rect(eng::Rect(-BAR_BALL_SIZE / 2.0, TRACK_Y + TRACK_HEIGHT / 2.0 - BAR_BALL_SIZE / 2.0,
                                  BAR_BALL_SIZE, BAR_BALL_SIZE));

    _settings_panel = make_child<SettingsPanel>();
    _collection_panel = make_child<CollectionPanel>();
}

// The order matters: the language is set before the texts are filled, the card is laid out before
// the prewarm state hides parts of it, and the loading task is deferred until everything is
// connected.
void MainMenu::on_ready() {
    const eng::ObjectId self = id();
    if (eng::Stage* stage = get_stage()) {
        stage->size_changed.connect(self, [this] { layout_screen(); });
    }
    apply_saved_locale();
    layout_screen();
    layout_card_for_continue();
    _bar_ball->set_item(HomeBallDemo::standard_ball_copy());

    _vfx_needed = is_vfx_prewarm_needed();
    if (_vfx_needed) {
        // The preview is drawn for real during the prewarm, so its layer is moved out of sight
        // rather than hidden; a hidden node would not be drawn.
        _prewarm_render_layer->set_position(eng::Vector2(VFX_PREWARM_OFFSCREEN_X, 0.0));
        _prewarm_render_layer->set_tint(eng::Color());
    } else {
        _prewarm_render_layer->set_position(eng::Vector2());
        _prewarm_render_layer->set_tint(eng::Color(1.0f, 1.0f, 1.0f, 0.01f));
    }

    _prewarm_layer->set_visible(_vfx_needed);
    _start->set_visible(!_vfx_needed);
    if (_vfx_needed) {
        // Has to follow layout_card_for_continue, which shows the button when a save exists. The
        // same call at the end of run_prewarm brings it back.
        _continue->hide();
    }
    // Locked even when no VFX stage is due, because scenes and item templates are loaded in either
    // case.
    set_run_buttons_enabled(false);
    update_prewarm_bar();

    _start->pressed.connect(self, [this] { press_start(); });
    _continue->pressed.connect(self, [this] { press_continue(); });
    _collection->pressed.connect(self, [this] { press_collection(); });
    _settings->pressed.connect(self, [this] { press_settings(); });
    _settings_panel->close_requested.connect(self, [this] { _settings_panel->hide_panel(); });
    _collection_panel->close_requested.connect(self, [this] { _collection_panel->hide_panel(); });
    for (eng::Button* button : {_start, _continue, _collection, _settings}) {
        ButtonPressFeedback::attach(*button, BUTTON_PRESS_SCALE, BUTTON_PRESS_DURATION);
    }

    // The first frame is drawn before any loading starts.
    eng::DeferredCalls::push([self] {
        // The call keeps the id, not the pointer, because the menu may be destroyed or taken off
        // the stage before the deferred call runs.
        auto* menu = eng::object_cast<MainMenu>(self);
        if (menu != nullptr && menu->is_in_stage()) {
            menu->start_task(menu->run_prewarm());
        }
    });

    eng::Translation::instance().locale_changed.connect(self,
                                                        [this](const std::string&) { refresh_texts(); });
    // The saved language was set before the listener above was connected, so the first fill has to
    // be made by hand.
    refresh_texts();
}

// Leaves the current language alone when the settings do not load, the value is not a string, or
// the locale is not supported; a stored "fr" is ignored, for example.
void MainMenu::apply_saved_locale() {
    eng::ConfigFile config;
    if (!SettingsStore::load(config)) {
        return;
    }
    const eng::Variant locale = config.get_value(SettingsStore::SECTION, SettingsStore::KEY_LOCALE);
    if (!locale.is_string()) {
        return;
    }
    const auto& supported = supported_locales();
    if (std::find(supported.begin(), supported.end(), locale.as_string()) != supported.end()) {
        eng::Translation::instance().set_locale(locale.as_string());
    }
}

// Runs at start and after each language change, so a new translated text of this screen belongs
// here. The logo is set once in build and is not translated.
void MainMenu::refresh_texts() {
    const eng::Translation& texts = eng::Translation::instance();
    _start_text->set_text(texts.tr("START_GAME"));
    _continue_text->set_text(texts.tr("CONTINUE"));
    _collection->set_text(texts.tr("COLLECTION"));
    _tagline->set_text(texts.tr("HOME_TAGLINE"));
    _loading_text->set_text(texts.tr("LOADING"));
    _settings->set_tooltip_text(texts.tr("SETTINGS"));
}

// Does nothing without a stage. It runs again whenever the stage's size changes, and the card
// needs no part in it because its anchors follow the screen.
void MainMenu::layout_screen() {
    const eng::Stage* stage = get_stage();
    if (stage == nullptr) {
        return;
    }
    const eng::Rect safe = _navigator != nullptr ? _navigator->safe_area_rect(*stage)
                                                 : eng::Rect(eng::Vector2(), stage->get_visible_size());
    // Spare width is split evenly and spare height all goes above the board. A safe area 200 wider
    // and 200 taller than the design moves the board 100 right and 200 down; a smaller one moves
    // it by nothing.
    const eng::Vector2 offset(std::max((safe.size.x - DESIGN_WIDTH) * 0.5, 0.0),
                              std::max(safe.size.y - DESIGN_HEIGHT, 0.0));
    _board->set_position(safe.position + offset);
    if (_navigator != nullptr) {
        // The navigator gets the playfield's left edge with the same shift as the board, so the
        // two must be updated together.
        _navigator->set_playfield_x(safe.position.x + offset.x + PLAYFIELD_LEFT_X);
    }
    request_redraw();
}

// Asks for the save each time it is called, then stacks the rows from the top and derives the
// card's height from the last one. It may show Continue again, so a caller that wants it hidden
// has to hide it afterwards.
void MainMenu::layout_card_for_continue() {
    const bool with_continue = RunSaveService().has_save();
    _continue->set_visible(with_continue);
    double start_y = BUTTON_TOP_Y;
    if (with_continue) {
        _continue->set_rect(eng::Rect(BUTTON_X, BUTTON_TOP_Y, BUTTON_WIDTH, BUTTON_HEIGHT));
        // Continue takes the first row and pushes Start down by one button and one gap.
        start_y = BUTTON_TOP_Y + BUTTON_HEIGHT + BUTTON_GAP;
    }
    _start->set_rect(eng::Rect(BUTTON_X, start_y, BUTTON_WIDTH, BUTTON_HEIGHT));
    double height = start_y + BUTTON_HEIGHT + CARD_BOTTOM_PAD;
    // A hidden action row takes no space, so the card then ends below Start.
    if (_home_actions->is_visible()) {
        const double row_y = start_y + BUTTON_HEIGHT + HOME_ACTIONS_GAP;
        _home_actions->set_rect(eng::Rect(BUTTON_X, row_y, BUTTON_WIDTH, HOME_ACTIONS_HEIGHT));
        height = row_y + HOME_ACTIONS_HEIGHT + CARD_BOTTOM_PAD;
    }
    // The loading bar covers the first button row, the place Start takes when there is no save.
    _prewarm_layer->set_rect(eng::Rect(BUTTON_X, BUTTON_TOP_Y, BUTTON_WIDTH, BUTTON_HEIGHT));
    // The offsets are measured from the card's anchor line, so the card stays centred on it at any
    // height: 600 high gives -300 and 300.
    const double top = -height / 2.0;
    _card->set_offset(eng::Side::TOP, top);
    _card->set_offset(eng::Side::BOTTOM, top + height);
}

// Sets the flag that blocks presses and the opacity that shows it in one place, so the two cannot
// drift apart.
void MainMenu::set_run_buttons_enabled(bool enabled) {
    const eng::Color look(1.0f, 1.0f, 1.0f, enabled ? 1.0f : static_cast<float>(START_DISABLED_ALPHA));
    for (eng::Button* button : {_start, _continue}) {
        button->set_disabled(!enabled);
        button->set_tint(look);
    }
}

double MainMenu::get_prewarm_ratio() const {
    // A total of zero, before the work has been counted, is treated as one to avoid dividing by
    // zero.
    return std::clamp(
        static_cast<double>(_units_done) / static_cast<double>(std::max<int64_t>(_units_total, 1)), 0.0, 1.0);
}

// Grows in a straight line from 120 at an empty bar to 340 at a full one; half full gives 230.
eng::Vector2 MainMenu::get_prewarm_ball_spin() const {
    return eng::Vector2(120.0 + 220.0 * get_prewarm_ratio(), 0.0);
}

// Call it once per finished unit. The count stops at the total, so extra reports leave the bar
// full.
void MainMenu::report_prewarm_progress() {
    _units_done = std::min(_units_done + 1, _units_total);
    update_prewarm_bar();
}

void MainMenu::update_prewarm_bar() {
    const double ratio = get_prewarm_ratio();
    const double width = _track->get_size().x;
    _fill->set_rect(eng::Rect(0.0, 0.0, width * ratio, TRACK_HEIGHT));
    // It rolls faster as the bar fills.
    _bar_ball->spin_velocity = get_prewarm_ball_spin();
    // The ball's centre follows the end of the fill: at half of a 408 wide track the fill is 204
    // wide and the ball's left edge sits at 184.
    _bar_ball->set_position(eng::Vector2(_track->get_position().x + width * ratio - BAR_BALL_SIZE / 2.0,
                                         TRACK_Y + TRACK_HEIGHT / 2.0 - BAR_BALL_SIZE / 2.0));
}

void MainMenu::draw(eng::DrawList& list) {
    const eng::Vector2 size = get_size();
    const std::array<eng::Vector2, 4> points = {eng::Vector2(0.0, 0.0), eng::Vector2(size.x, 0.0),
                                                eng::Vector2(size.x, size.y), eng::Vector2(0.0, size.y)};
    // One colour per corner, in the order of the points: both top corners first, then both bottom
    // ones, which gives a vertical gradient.
    const std::array<eng::Color, 4> colors = {FELT_TOP, FELT_TOP, FELT_BOTTOM, FELT_BOTTOM};
    list.draw_polygon(points, colors);
}

// The stage is stored and recorded before the signal, so a listener that looks at the menu already
// sees the new stage.
void MainMenu::enter_stage(PrewarmStage stage) {
    _stage = stage;
    _stages_run.push_back(stage);
    prewarm_stage_changed.emit(stage);
}

// Runs the stages in a fixed order and gives frames back between the heavy steps so the bar can
// move. Each stage has to report as many units as the total below counts for it, or the bar ends
// short or fills too early.
eng::Task MainMenu::run_prewarm() {
    co_await eng::Wait::next_frame();
    // Asked again: the file may have changed since the screen became ready.
    _vfx_needed = is_vfx_prewarm_needed();

    enter_stage(PrewarmStage::MANIFEST);
    ItemsDatabase::prewarm_templates();
    const int64_t entries = static_cast<int64_t>(
        ItemsDatabase::get_ball_entries().size() + ItemsDatabase::get_peg_entries().size() +
        ItemsDatabase::get_relic_entries().size() + ItemsDatabase::get_bucket_entries().size());
    // The FX hub reports 3 units plus one per pooled score expression; counting what it really
    // reports (not a fixed 7) keeps the bar from filling while the hub is still warming.
    const int fx_units = _navigator != nullptr ? std::max(_navigator->fx_layer_prewarm_units(), 0) : 0;
    const int64_t vfx_units = _vfx_needed ? BOARD_RENDER_PREWARM_UNITS + fx_units +
                                                VFX_TEMPLATE_PREWARM_UNITS + WORLD_VFX_PREWARM_UNITS
                                          : 0;
    // The 5 stands for the units outside the lists: one for the manifest, two for the scene paths,
    // one for the game scene and one for the random pools. With 100 entries and no VFX stage the
    // total is 105.
    _units_total = std::max<int64_t>(5 + entries + vfx_units, 1);
    _units_done = 0;
    report_prewarm_progress();

    enter_stage(PrewarmStage::SCENES);
    for (const char* path : {BOARD_SCENE_PATH, START_ROLL_SCENE_PATH}) {
        // A scene that is not registered, or that has no preloader, is passed over but still
        // counts its unit, as the total already includes it.
        if (eng::Stage* stage = get_stage(); stage != nullptr && stage->scenes().has_scene(path)) {
            if (auto preload = stage->scenes().preloader(path)) {
                preload();
            }
        }
        report_prewarm_progress();
        co_await eng::Wait::next_frame();
    }

    enter_stage(PrewarmStage::GAME_SCENE);
    // Without a navigator there is nothing to preload, yet the unit below is reported all the
    // same.
    if (_navigator != nullptr) {
        _navigator->preload_game();
    }
    report_prewarm_progress();
    co_await eng::Wait::next_frame();

    enter_stage(PrewarmStage::RANDOM_POOLS);
    ItemsDatabase::prewarm_startup_random_pools();
    report_prewarm_progress();
    co_await eng::Wait::next_frame();

    enter_stage(PrewarmStage::ITEM_TEMPLATES);
    // Counts real loads only; cached entries cost almost nothing and never end a frame. A frame
    // ends when both limits are met, so quick loads run on past ITEM_LOADS_PER_FRAME until the
    // time budget is spent.
    int loads = 0;
    int64_t frame_start_usec = eng::Clock::monotonic_usec();
    for (const auto* list : {&ItemsDatabase::get_ball_entries(), &ItemsDatabase::get_peg_entries(),
                             &ItemsDatabase::get_relic_entries(), &ItemsDatabase::get_bucket_entries()}) {
        // A copy, because the loop below is suspended in the middle of the list and must not
        // depend on the database leaving it unchanged meanwhile.
        const std::vector<ItemManifestEntry> kind_entries = *list;
        for (const ItemManifestEntry& entry : kind_entries) {
            const bool cached = ItemsDatabase::is_template_cached(entry.path);
            if (!cached) {
                ItemsDatabase::load_entry(entry);
                ++loads;
            }
            report_prewarm_progress();
            // Headless the clock is virtual and stands still inside a frame, so there the loads
            // share frames alike on every machine.
            if (!cached && loads >= ITEM_LOADS_PER_FRAME &&
                eng::Clock::monotonic_usec() - frame_start_usec >= ITEM_LOAD_FRAME_BUDGET_USEC) {
                loads = 0;
                co_await eng::Wait::next_frame();
                // Taken after the wait, so the time spent waiting does not use up the new frame's
                // budget.
                frame_start_usec = eng::Clock::monotonic_usec();
            }
        }
    }

    if (_vfx_needed) {
        enter_stage(PrewarmStage::VFX);
        // The key is written only once the whole stage has finished, so a prewarm cut short by
        // leaving the game is repeated next time.
        co_await run_vfx_prewarm();
        // A failed save is logged by the store; the stage then simply runs again next visit.
        SettingsStore::write_value(SettingsStore::KEY_VFX_PREWARM_CACHE_KEY, current_cache_key());
    }

    enter_stage(PrewarmStage::READY);
    _prewarm_layer->hide();
    // Brings Continue back if there is a save and places Start to suit, before both are unlocked.
    layout_card_for_continue();
    _start->show();
    set_run_buttons_enabled(true);
}

// Draws a real board out of sight, with balls in motion, then throws it away. It reports four
// units whatever is missing on the way, and that number has to agree with
// BOARD_RENDER_PREWARM_UNITS in the total.
eng::Task MainMenu::run_board_render_prewarm() {
    eng::Stage* stage = get_stage();
    // A throwaway run gives the play screen something real to draw; nothing of it is saved.
    std::shared_ptr<GameContext> context = GameContext::create_runtime();
    if (context != nullptr && context->state != nullptr) {
        // The run goes through its opening steps in order, rolled, confirmed, then a round
        // prepared, before the board is bound to it.
        context->state->roll_starting_balls();
        context->state->confirm_starting_balls();
        context->state->prepare_round();
    }

    // Kept across the waits in place of a pointer; once the preview is gone, or was never made,
    // the lookups below give null and their steps are skipped.
    eng::ObjectId preview_id;
    if (stage != nullptr && stage->scenes().has_scene(BOARD_SCENE_PATH)) {
        std::unique_ptr<eng::Node> made = stage->scenes().instantiate(BOARD_SCENE_PATH);
        if (auto* board = dynamic_cast<BoardScene*>(made.get())) {
            // Host and context are handed over before the board joins the tree, so it enters the
            // stage with a run to show.
            board->set_host(_navigator != nullptr ? _navigator->board_scene_host() : nullptr);
            board->bind(context);
        }
        if (made != nullptr) {
            made->set_tint(eng::Color(1.0f, 1.0f, 1.0f, 1.0f));
            // The preview is live in the tree, so without this it could react to the player's
            // input.
            made->set_input_enabled(false);
            eng::Node* added = _prewarm_render_layer->add_child(std::move(made));
            preview_id = added->id();
            park_preview_offscreen(*added);
        }
    }
    co_await eng::Wait::next_frame();
    report_prewarm_progress();

    if (auto* board = eng::object_cast<BoardScene>(preview_id)) {
        board->prepare_board_entry_preview();
        // Parked a second time, so that layers added or moved by the preparation also end up out
        // of sight.
        park_preview_offscreen(*board);
    }
    if (stage != nullptr) {
        co_await eng::Wait::signal(stage->frame_drawn);
        co_await eng::Wait::signal(stage->frame_drawn);
    }
    report_prewarm_progress();

    const int launched = launch_prewarm_balls(preview_id, context);
    co_await eng::Wait::next_frame();
    // With no ball launched there is nothing new to draw, so the extra frame is not waited for.
    if (stage != nullptr && launched > 0) {
        co_await eng::Wait::signal(stage->frame_drawn);
    }
    // Has to come before the preview is freed, because the pool is part of the preview's board.
    return_prewarm_balls(preview_id);
    report_prewarm_progress();

    if (stage != nullptr) {
        co_await eng::Wait::signal(stage->frame_drawn);
        co_await eng::Wait::signal(stage->frame_drawn);
    }
    // Looked up again after the waits; a preview that has already left its parent is not freed a
    // second time.
    if (auto* live = eng::object_cast<eng::Node>(preview_id);
        live != nullptr && live->get_parent() != nullptr) {
        live->free_later();
    }
    co_await eng::Wait::next_frame();
    report_prewarm_progress();
}

// Walks the whole subtree with a stack of its own, going on below the layers too, so nested layers
// are moved as well.
void MainMenu::park_preview_offscreen(eng::Node& preview) {
    // Screen-space layers ignore their parents' position, so each is moved out of sight itself;
    // the board space follows the prewarm render area.
    std::vector<eng::Node*> pending = {&preview};
    while (!pending.empty()) {
        eng::Node* node = pending.back();
        pending.pop_back();
        if (node->is_layer()) {
            // Sets the position rather than adding to it, so parking the same preview twice gives
            // the same result.
            node->set_position(eng::Vector2(VFX_PREWARM_OFFSCREEN_X, 0.0));
        }
        for (const auto& child : node->get_children()) {
            pending.push_back(child.get());
        }
    }
}

// Picks the balls to draw: the equipped ones first, then others from the manifest until the limit
// is reached. Each catalog id is taken once, so equipped balls a, a, b yield a and b.
std::vector<std::shared_ptr<BallItem>> MainMenu::prewarm_ball_items(
    const std::shared_ptr<GameContext>& context) {
    std::vector<std::shared_ptr<BallItem>> items;
    std::vector<std::string> seen;
    // Every candidate passes through here; a null item, a full list or an id already taken is
    // quietly ignored, which lets the callers pass failed casts straight in.
    auto take = [&](const std::shared_ptr<BallItem>& item) {
        if (item == nullptr || static_cast<int>(items.size()) >= BOARD_PREWARM_BALL_TEXTURE_LIMIT ||
            std::find(seen.begin(), seen.end(), item->catalog_id) != seen.end()) {
            return;
        }
        seen.push_back(item->catalog_id);
        items.push_back(item);
    };
    if (context != nullptr && context->state != nullptr && context->state->database != nullptr) {
        for (const std::shared_ptr<BallItem>& ball : context->state->database->get_equipped_balls()) {
            take(ball);
        }
    }
    const std::vector<ItemManifestEntry> entries = ItemsDatabase::get_ball_entries();
    for (const ItemManifestEntry& entry : entries) {
        if (static_cast<int>(items.size()) >= BOARD_PREWARM_BALL_TEXTURE_LIMIT) {
            break;
        }
        // Checked before loading, so no definition is loaded and copied only to be turned down by
        // take.
        if (std::find(seen.begin(), seen.end(), entry.catalog_id) != seen.end()) {
            continue;
        }
        if (ItemRef definition = ItemsDatabase::load_entry(entry)) {
            // A copy: the prewarm's balls must not leave marks on the shared definition.
            take(std::dynamic_pointer_cast<BallItem>(definition->clone_item()));
        }
    }
    return items;
}

// Returns how many balls were really launched, and 0 when the preview, its board, the pool or the
// container is missing. The caller uses the number to decide whether a frame needs drawing.
int MainMenu::launch_prewarm_balls(eng::ObjectId preview_id, const std::shared_ptr<GameContext>& context) {
    auto* board = eng::object_cast<BoardScene>(preview_id);
    if (board == nullptr || board->board() == nullptr) {
        return 0;
    }
    auto* pool = dynamic_cast<BallPool*>(board->board()->find_child("BallPool"));
    eng::Node* container = board->board()->find_child("BallsContainer");
    GameplayController* gameplay = board->gameplay();
    if (pool == nullptr || container == nullptr) {
        return 0;
    }
    // Without a gameplay controller or its ball controller, the container's own position serves as
    // the launch point.
    const eng::Vector2 launch = gameplay != nullptr && gameplay->balls() != nullptr
                                    ? gameplay->balls()->get_board_launch_point()
                                    : container->get_global_position();
    const std::vector<std::shared_ptr<BallItem>> items = prewarm_ball_items(context);
    const int n = static_cast<int>(items.size());
    // The balls spread either side of the launch point, the one at the middle index on it.
    const int middle = n / 2;
    int launched = 0;
    for (int i = 0; i < n; ++i) {
        // When the pool has no ball to give, the item is skipped and its place in the row stays
        // empty, as the offset below uses the item's index.
        Ball* ball = pool->get_first_available(items[i]->catalog_id, "vfx_prewarm");
        if (ball == nullptr) {
            continue;
        }
        // Item, board, parent and position are all in place before setup and activation, so the
        // ball goes live with them and not with what it held in the pool.
        ball->set_item(items[i]);
        ball->set_board(gameplay);
        // The position is overwritten right after, so the one it had under its former parent does
        // not matter.
        if (ball->get_parent() != container) {
            ball->reparent(container, false);
        }
        // Balls stand 18 apart: five of them get offsets of -36, -18, 0, 18 and 36, four get -36,
        // -18, 0 and 18.
        ball->set_global_pos(launch + eng::Vector2((i - middle) * 18.0, 0.0));
        ball->setup();
        ball->activate_from_pool();
        ball->set_linear_velocity(eng::Vector2(120.0 + 12.0 * i, 240.0));
        ball->set_angular_velocity(8.0);
        ++launched;
    }
    // A running total over all calls; returning the balls does not lower it.
    _prewarm_balls_launched += launched;
    return launched;
}

// Finds the board and the pool afresh because frames have passed since the launch, and does
// nothing if either is gone. It hands back all balls the pool lists as active, not just those
// counted at launch.
void MainMenu::return_prewarm_balls(eng::ObjectId preview_id) {
    auto* board = eng::object_cast<BoardScene>(preview_id);
    if (board == nullptr || board->board() == nullptr) {
        return;
    }
    if (auto* pool = dynamic_cast<BallPool*>(board->board()->find_child("BallPool"))) {
        for (Ball* ball : pool->get_active_items()) {
            pool->return_item(ball);
        }
    }
}

// Warms up in order: the board preview, the navigator's FX layer, the peg templates, then the
// world VFX, which needs those templates. Without a navigator the FX part is skipped, just as the
// total counts no units for it.
eng::Task MainMenu::run_vfx_prewarm() {
    const eng::ObjectId self = id();
    // Holds the id because the callback is passed to other objects and may be called after the
    // menu is gone.
    auto progress = [self] {
        if (auto* menu = eng::object_cast<MainMenu>(self)) {
            menu->report_prewarm_progress();
        }
    };

    co_await run_board_render_prewarm();

    if (_navigator != nullptr) {
        // Read and clamped the same way as for the total in run_prewarm, so both start from the
        // same number.
        const int announced = std::max(_navigator->fx_layer_prewarm_units(), 0);
        // Shared, because the callback is copied into a std::function and all copies have to count
        // in the same number.
        auto counted = std::make_shared<int>(0);
        auto fx_progress = [self, announced, counted] {
            auto* menu = eng::object_cast<MainMenu>(self);
            if (menu == nullptr) {
                return;
            }
            // A hub that reports more than it announced grows the total instead of pinning the
            // bar at full while it is still working.
            if (++*counted > announced) {
                // With 7 announced and 9 reported, the eighth and ninth each raise the total by
                // one and then the count by one, so the units still to come are not used up.
                ++menu->_units_total;
            }
            menu->report_prewarm_progress();
        };
        // Built outside the co_await: GCC 12 mishandles temporaries with destructors in there.
        const std::function<void()> fx_callback = fx_progress;
        eng::Task fx_warmup =
            _navigator->prewarm_fx_layer(*_prewarm_render_layer, fx_callback, VFX_PREWARM_PLAYBACK_SPEED);
        co_await fx_warmup;
        co_await eng::Wait::next_frame();
    }

    std::vector<std::shared_ptr<PegItem>> pegs;
    const std::vector<ItemManifestEntry> peg_entries = ItemsDatabase::get_peg_entries();
    for (const ItemManifestEntry& entry : peg_entries) {
        // Entries that fail to load or are not pegs are left out, so the list holds no null.
        if (auto peg = std::dynamic_pointer_cast<PegItem>(ItemsDatabase::load_entry(entry))) {
            pegs.push_back(peg);
        }
    }
    // One unit for the whole list; the pegs were counted one by one in the item stage.
    progress();

    auto* layer = _prewarm_render_layer->make_child<WorldVfxLayer>();
    // The layer is found again by this id after each wait, in case it was freed in between.
    const eng::ObjectId layer_id = layer->id();
    co_await eng::Wait::next_frame();
    if (auto* live = eng::object_cast<WorldVfxLayer>(layer_id)) {
        const std::function<void()> world_callback = progress;
        eng::Task world_warmup = live->prewarm_all_vfx(pegs, world_callback);
        co_await world_warmup;
    }
    if (eng::Stage* stage = get_stage()) {
        co_await eng::Wait::signal(stage->frame_drawn);
        co_await eng::Wait::signal(stage->frame_drawn);
    }
    if (auto* live = eng::object_cast<WorldVfxLayer>(layer_id);
        live != nullptr && live->get_parent() != nullptr) {
        std::unique_ptr<eng::Node> detached = live->get_parent()->remove_child(live);
        // The detached node is the same object that the cast above confirmed as a WorldVfxLayer,
        // so the static cast holds, and release hands over ownership without destroying it.
        // Without a navigator the layer is destroyed at the end of this block.
        std::unique_ptr<WorldVfxLayer> kept(static_cast<WorldVfxLayer*>(detached.release()));
        if (_navigator != nullptr) {
            _navigator->store_prewarmed_world_vfx_layer(std::move(kept));
        }
    }
}

void MainMenu::press_start() {
    // The _leaving flag makes a second press, or a press on the other button during the exit, do
    // nothing.
    if (!is_prewarm_ready() || _leaving || _start->is_disabled()) {
        return;
    }
    start_task(leave(false));
}

void MainMenu::press_continue() {
    // Visibility is checked as well, because the button is hidden when there is no save to
    // continue.
    if (!is_prewarm_ready() || _leaving || _continue->is_disabled() || !_continue->is_visible()) {
        return;
    }
    start_task(leave(true));
}

void MainMenu::press_collection() {
    // Made on the first press and kept: the autosaved run when it loads, else a fresh run that is
    // never saved and whose random starting items must not count as discoveries.
    if (_collection_context == nullptr) {
        // A save that cannot be used is kept aside here, with its one line, as Continue would.
        std::shared_ptr<GameState> restored = RunSaveService().load_game_state();
        // Remembered beside the context, as the panel is given both on each opening and the save
        // is read only once.
        _collection_from_save = restored != nullptr;
        _collection_context =
            restored != nullptr ? std::make_shared<GameContext>(restored) : GameContext::create_runtime();
    }
    // Bound again on each opening, to the same context for as long as this menu lives.
    _collection_panel->bind(_collection_context, _collection_from_save);
    _collection_panel->show_panel();
}

void MainMenu::press_settings() {
    _settings_panel->show_panel();
}

// Plays the exit and then asks the navigator for the next screen: the saved run when from_save is
// true, a new one otherwise. Nothing here unlocks the buttons again.
eng::Task MainMenu::leave(bool from_save) {
    // Set before the first wait, so no press can start a second exit while this one is playing.
    _leaving = true;
    set_run_buttons_enabled(false);
    _ball_demo->stop();

    // Not awaited: the board fades while the card plays its exit.
    auto fade = create_tween();
    fade->tween_tint_alpha(_board, 0.0, 0.25);

    // The card leaves like every pop-up panel of the game: a short lift, then a drop with a fade.
    co_await OverlayPopupMotion::play_exit(_card);
    co_await eng::Wait::seconds(EXIT_ANIM_BREATH);

    // Copied to a local so the deferred call does not have to read it through a menu that may be
    // gone.
    HomeScreenNavigator* navigator = _navigator;
    const eng::ObjectId self = id();
    // Deferred, so the change of screen, which may destroy this menu, does not happen inside the
    // menu's own coroutine. If the menu died before the call runs, no game is loaded.
    eng::DeferredCalls::push([navigator, self, from_save] {
        if (navigator == nullptr || !eng::is_alive(self)) {
            return;
        }
        if (from_save) {
            navigator->load_game_from_save();
        } else {
            navigator->load_game();
        }
    });
}

}  // namespace game
