#include "game/board/gameplay_controller.h"

#include <typeinfo>

#include "engine/scene/node.h"
#include "engine/scene/stage.h"
#include "game/board/actors/ball_pool.h"
#include "game/board/actors/bucket.h"
#include "game/board/actors/peg.h"
#include "game/core/test_logger.h"
#include "game/items/ball_item.h"
#include "game/items/relic_item.h"
#include "game/items/run_state.h"
#include "game/items/stat_modifier_registry.h"
#include "game/run/game_state.h"
#include "game/run/items_database.h"
#include "game/run/run_loadout_service.h"

namespace game {
namespace {

eng::ObjectId id_of(const eng::Node* node) {
    return node ? node->id() : eng::ObjectId();
}

}  // namespace

GameplayController::GameplayController() = default;

GameplayController::~GameplayController() {
    // The buckets may outlive the controller (the screen tears its tree down later); their
    // landings must not reach a runtime that is gone.
    _disconnect_bucket_landings();
    if (_game_state != nullptr && _game_state->event_board == this) {
        _game_state->event_board = nullptr;
    }
    if (eng::Node* node = _node(_board_node); node != nullptr && node->get_stage() != nullptr) {
        node->get_stage()->pause_changed.disconnect(_pause_connection);
    }
    // Tasks still waiting on the private scheduler capture the runtimes; end them first.
    _stageless_tasks.cancel_all();
}

void GameplayController::setup(RunState* run_state, ItemsDatabase* database, RunLoadoutService* loadout,
                               ShopSession* shop_session, eng::Node* board_node, eng::Node* pegs_container,
                               eng::Node* balls_container, eng::Node* buckets_container, eng::Node* drop_area,
                               BallPool* ball_pool, eng::Node* world_vfx_layer, GameEventBus* event_bus) {
    _run_state = run_state;
    _database = database;
    _loadout = loadout;
    _shop_session = shop_session;
    _board_node = id_of(board_node);
    _pegs_container = id_of(pegs_container);
    _balls_container = id_of(balls_container);
    _buckets_container = id_of(buckets_container);
    _drop_area = id_of(drop_area);
    _ball_pool = id_of(ball_pool);
    _world_vfx_layer = id_of(world_vfx_layer);
    _event_bus = event_bus;
    // What was read from the containers and the run named before is theirs: `members_stamp`
    // trusts a kept list to be of the containers named now.
    _peg_nodes = {};
    _bucket_nodes = {};
    _members_standing = {};
    _members_stamp = 0;

    _shot_budget = std::make_shared<ShotBudget>();
    _physics_step.setup(board_node);

    _score = std::make_shared<RoundScore>();
    _score->setup(_run_state);

    _feedback = std::make_shared<BoardFeedbackPresenter>();
    _feedback->setup(&_events);

    _rounds = std::make_shared<BoardRoundRuntime>();
    _rounds->setup(_run_state, _database, buckets_container);

    _score_breakdown = std::make_shared<RoundScoreBreakdownTracker>();
    _score_breakdown->setup(_database);

    _ensure_ball_controller();
    _ensure_peg_field_controller();

    _buckets = std::make_shared<BucketFieldController>();
    _buckets->setup(
        _run_state, _database, buckets_container, [this] { return get_stat_modifier_registry(); }, &_events);
    _buckets->participants_changed.connect([this] { _on_participants_changed(); });

    _queries = std::make_shared<BoardRuleQueries>();
    _queries->setup(_run_state, _database, pegs_container);

    _destroy = std::make_shared<BoardDestroyController>();
    _destroy->setup(_run_state, _database, _loadout);

    _ensure_action_runtime();

    if (_game_state != nullptr) {
        _game_state->event_board = this;
    }

    _ensure_command_runtime(false);
    _commands->setup_command_dispatcher();

    _actions->setup_action_resolver();

    _connect_bucket_landings();

    // A shot must not run out of time while the pause menu is open: the whole tree is paused
    // then, physics frames stop, but the wall clock goes on.
    if (board_node != nullptr && board_node->get_stage() != nullptr) {
        _pause_connection = board_node->get_stage()->pause_changed.connect(
            board_node->id(), [this](bool paused) { set_screen_paused(paused); });
        if (board_node->get_stage()->is_paused()) {
            set_screen_paused(true);
        }
    }
}

void GameplayController::set_game_state(GameState* state) {
    _game_state = state;
    if (_game_state != nullptr && _actions != nullptr) {
        _game_state->event_board = this;
    }
}

void GameplayController::_disconnect_bucket_landings() {
    for (const BucketConnection& link : _bucket_connections) {
        if (auto* bucket = eng::object_cast<Bucket>(link.bucket)) {
            bucket->ball_landed.disconnect(link.connection);
        }
    }
    _bucket_connections.clear();
}

void GameplayController::_connect_bucket_landings() {
    // The bucket row builds its buckets when it enters the tree, which can be after setup, and
    // rules may replace buckets between rounds: connect to whatever the row holds now, once each.
    _disconnect_bucket_landings();
    auto* container = eng::object_cast<eng::Node>(_buckets_container);
    if (container == nullptr) {
        return;
    }
    for (const auto& child : container->get_children()) {
        auto* bucket = dynamic_cast<Bucket*>(child.get());
        if (bucket == nullptr) {
            continue;
        }
        // Deferred: the landing is finished after the physics callback that noticed it returns.
        const eng::Connection connection = bucket->ball_landed.connect(
            bucket->id(),
            [this](Ball* ball, Bucket* landed) {
                _events.bucket_landed.emit(landed);
                if (_rounds) {
                    _rounds->on_bucket_ball_landed(ball, landed);
                }
            },
            eng::ConnectFlags::DEFERRED);
        _bucket_connections.push_back({bucket->id(), connection});
    }
}

void GameplayController::_ensure_ball_controller() {
    if (!_balls) {
        _balls = std::make_shared<BoardBallController>();
    }
    _balls->setup({.board = _node(_board_node),
                   .balls_container = _node(_balls_container),
                   .drop_area = _node(_drop_area),
                   .buckets_container = _node(_buckets_container),
                   .ball_pool = eng::object_cast<BallPool>(_ball_pool)});
    _link_runtimes();
}

void GameplayController::_ensure_peg_field_controller() {
    if (_pegs) {
        _pegs->setup(this, _run_state, _database, _loadout, pegs_container(), _node(_world_vfx_layer));
        return;
    }
    _pegs = std::make_shared<PegFieldController>();
    _pegs->setup(this, _run_state, _database, _loadout, pegs_container(), _node(_world_vfx_layer));
    _pegs->participants_changed.connect([this] { _on_participants_changed(); });
    _pegs->set_impact_handler([this] { _on_peg_impacted(); });
    _link_runtimes();
    _pegs->bind_peg_nodes();
}

void GameplayController::_ensure_action_runtime() {
    if (!_actions) {
        _actions = std::make_shared<BoardActionRuntime>();
    }
    // Set up and linked again on every setup: the parts a setup makes anew (the buckets, the
    // queries, the score) replace the last ones, which the runtimes must not read any more.
    _actions->setup(_run_state, _database, pegs_container());
    _link_runtimes();
}

void GameplayController::_ensure_command_runtime(bool create_dispatcher) {
    if (!_commands) {
        _commands = std::make_shared<BoardCommandRuntime>();
        _link_runtimes();
    }
    if (create_dispatcher) {
        _commands->ensure_command_dispatcher();
    }
}

void GameplayController::_link_runtimes() {
    BoardActionRuntime* actions = _actions.get();
    BoardCommandRuntime* commands = _commands.get();
    BoardRoundRuntime* rounds = _rounds.get();
    BoardBallController* balls = _balls.get();
    BoardFeedbackPresenter* feedback = _feedback.get();
    ShotBudget* budget = _shot_budget.get();
    _physics_step.link({.shot_budget = budget,
                        .actions = actions,
                        .commands = commands,
                        .stageless_tasks = &_stageless_tasks});
    if (_score) {
        _score->link({.host = this, .rules = actions, .breakdown = _score_breakdown.get()});
    }
    if (_feedback) {
        _feedback->link({.host = this, .event_bus = _event_bus, .pegs = _pegs.get(), .catalog = this});
    }
    if (_rounds) {
        _rounds->link({.host = this,
                       .score_breakdown = _score_breakdown.get(),
                       .shot_budget = budget,
                       .actions = actions,
                       .commands = commands,
                       .feedback = feedback,
                       .balls = balls});
    }
    if (_balls) {
        _balls->link({.rule_board = this,
                      .host = this,
                      .run_state = _run_state,
                      .shot_budget = budget,
                      .actions = actions,
                      .rounds = rounds,
                      .commands = commands,
                      .feedback = feedback});
    }
    if (_queries) {
        _queries->link({.rule_board = this, .commands = commands});
    }
    if (_destroy) {
        _destroy->link({.host = this,
                        .actions = actions,
                        .pegs = _pegs.get(),
                        .balls = balls,
                        .rounds = rounds,
                        .feedback = feedback});
    }
    if (_actions) {
        _actions->link({.rule_board = this,
                        .host = this,
                        .commands = commands,
                        .rounds = rounds,
                        .shot_budget = budget,
                        .balls = balls,
                        .buckets = _buckets.get(),
                        .pegs = _pegs.get(),
                        .feedback = feedback,
                        .queries = _queries.get()});
    }
    if (_commands) {
        _commands->link({.rule_board = this,
                         .host = this,
                         .database = _database,
                         .shot_budget = budget,
                         .actions = actions,
                         .balls = balls,
                         .rounds = rounds,
                         .feedback = feedback});
    }
}

void GameplayController::_on_participants_changed() {
    if (_actions) {
        _actions->notify_rule_participants_changed();
    }
}

void GameplayController::_on_peg_impacted() {
    if (_rounds) {
        _rounds->on_peg_impacted();
    }
    _events.peg_impact.emit();
}

void GameplayController::reset_round_runtime() {
    _connect_bucket_landings();
    if (_shot_budget) {
        _shot_budget->reset_round();
    }
    _ensure_command_runtime(true);
    _commands->reset_round_runtime();
    _ensure_ball_controller();
    _balls->reset_round_runtime();
    _ensure_peg_field_controller();
    _pegs->reset_round_runtime();
    if (_actions) {
        _actions->reset_round_runtime();
    }
    if (_buckets) {
        _buckets->clear_marked_bucket_multiplier();
    }
    if (_score_breakdown) {
        _score_breakdown->reset();
    }
    if (_rounds) {
        _rounds->reset_round_runtime();
    }
}

void GameplayController::set_screen_paused(bool paused) {
    if (!_shot_budget) {
        return;
    }
    if (paused) {
        _shot_budget->pause_clock();
    } else {
        _shot_budget->resume_clock();
    }
}

TestLogger* GameplayController::test_logger() {
    return _test_logger != nullptr ? _test_logger : &TestLogger::instance();
}

std::vector<std::shared_ptr<RelicItem>> GameplayController::event_relics() {
    std::vector<std::shared_ptr<RelicItem>> relics;
    if (_database == nullptr) {
        return relics;
    }
    relics = _database->get_equipped_relics();
    for (const auto& relic : relics) {
        if (relic) {
            relic->board = this;
        }
    }
    return relics;
}

bool GameplayController::append_event_and_bag_relics(std::vector<std::shared_ptr<RelicItem>>& out) {
    if (_database == nullptr) {
        return true;
    }
    const size_t first = out.size();
    const size_t equipped_end = first + _database->append_equipped_then_bag_relics(out);
    // As event_relics tells them; the bag's relics are not told.
    for (size_t at = first; at < equipped_end; ++at) {
        if (out[at]) {
            out[at]->board = this;
        }
    }
    return true;
}

eng::TaskId GameplayController::start_board_task(eng::Task task, eng::CancelWatch watch) {
    eng::Node* node = _node(_board_node);
    if (node != nullptr && node->get_stage() != nullptr) {
        return node->start_task(std::move(task), watch);
    }
    return _stageless_tasks.start(std::move(task), {}, watch);
}

void GameplayController::drop_runtime_for_test(const std::string& name) {
    if (name == "commands") {
        _commands.reset();
    } else if (name == "balls") {
        _balls.reset();
    } else if (name == "pegs") {
        _pegs.reset();
    } else if (name == "actions") {
        _actions.reset();
    } else if (name == "buckets") {
        _buckets.reset();
    } else if (name == "score_breakdown") {
        _score_breakdown.reset();
    } else if (name == "rounds") {
        _rounds.reset();
    } else if (name == "shot_budget") {
        _shot_budget.reset();
    }
    _link_runtimes();
}

// ---- nodes --------------------------------------------------------------------------------------

eng::Node* GameplayController::_node(eng::ObjectId id) const {
    return eng::object_cast<eng::Node>(id);
}
eng::Node* GameplayController::pegs_container() {
    return _node(_pegs_container);
}
eng::Node* GameplayController::balls_container() {
    return _node(_balls_container);
}

// ---- ActionRuntime --------------------------------------------------------------------------------

StatModifierRegistry* GameplayController::get_stat_modifier_registry() {
    return _run_state ? &_run_state->ensure_stat_modifier_registry() : nullptr;
}

ItemRef GameplayController::find_item_by_id(std::string_view item_id) {
    return _database ? _database->get_item_by_id(item_id) : nullptr;
}

ItemRef GameplayController::get_item_template(std::string_view catalog_id) {
    return _database ? _database->get_template_by_catalog_id(catalog_id) : nullptr;
}

std::vector<std::shared_ptr<BallItem>> GameplayController::equipped_balls() {
    return _database ? _database->get_equipped_balls() : std::vector<std::shared_ptr<BallItem>>{};
}

std::vector<std::shared_ptr<RelicItem>> GameplayController::equipped_relics() {
    return _database ? _database->get_equipped_relics() : std::vector<std::shared_ptr<RelicItem>>{};
}

std::vector<std::shared_ptr<RelicItem>> GameplayController::active_bag_relics() {
    return _database ? _database->get_active_bag_relics() : std::vector<std::shared_ptr<RelicItem>>{};
}

eng::Dictionary GameplayController::unavailable_unique_peg_catalog_ids(
    const std::vector<ItemRef>& definitions) {
    return _queries ? _queries->get_unavailable_unique_peg_catalog_ids(definitions) : eng::Dictionary{};
}

int64_t GameplayController::shot_sequence() {
    return _shot_budget ? _shot_budget->shot_sequence : -1;
}

namespace {

// Every action asks for the board's pegs and buckets: the board's own actor classes are known by
// their type at once, where a cast across to the actor interface searches the class graph.
template <class Board, class Actor>
[[gnu::noinline]] void read_actors(const eng::Node* container,
                                   GameplayController::ActorListCache<Actor>& cache) {
    cache.container = container;
    cache.container_watch = eng::ObjectWatch(container != nullptr ? container->id() : eng::ObjectId());
    cache.children_stamp = container != nullptr ? container->children_stamp() : 0;
    cache.actors.clear();
    if (container == nullptr) {
        return;
    }
    for (const auto& child : container->get_children()) {
        eng::Node* node = child.get();
        if (node != nullptr && typeid(*node) == typeid(Board)) {
            cache.actors.push_back(static_cast<Board*>(node));
        } else if (auto* actor = dynamic_cast<Actor*>(node)) {
            cache.actors.push_back(actor);
        }
    }
}

/// The container's actors, read again only when its children are not the ones last read. The
/// children stamp moves on with every added, removed or moved child and is never handed out
/// twice, so a child freed and another made at its address is told apart without a walk.
template <class Board, class Actor>
[[gnu::always_inline]] inline const std::vector<Actor*>& actors_in(
    const eng::Node* container, GameplayController::ActorListCache<Actor>& cache) {
    const bool same = container == cache.container &&
                      (container == nullptr || (container->id() == cache.container_watch.id() &&
                                                container->children_stamp() == cache.children_stamp));
    if (!same) {
        read_actors<Board, Actor>(container, cache);
    }
    return cache.actors;
}

/// Fills `out` unless `stamp` is the stamp of the list it already holds; the list's stamp.
template <class Actor>
uint64_t actors_since(const std::vector<Actor*>& actors, uint64_t now, std::vector<Actor*>& out,
                      uint64_t stamp) {
    if (now == 0 || now != stamp) {
        out.assign(actors.begin(), actors.end());
    }
    return now;
}

}  // namespace

template <class Actor>
[[gnu::always_inline]] inline const eng::Node* GameplayController::_container_of(
    eng::ObjectId id, const ActorListCache<Actor>& cache) const {
    // The container read last time, while its id is alive: an id names one object for good.
    if (cache.container != nullptr && cache.container_watch.id() == id && cache.container_watch.alive()) {
        return cache.container;
    }
    return _node(id);
}

std::vector<PegActor*> GameplayController::peg_container_nodes() {
    return actors_in<Peg, PegActor>(_container_of(_pegs_container, _peg_nodes), _peg_nodes);
}

std::vector<BucketActor*> GameplayController::bucket_container_nodes() {
    return actors_in<Bucket, BucketActor>(_container_of(_buckets_container, _bucket_nodes), _bucket_nodes);
}

void GameplayController::peg_container_nodes_into(std::vector<PegActor*>& out) {
    const std::vector<PegActor*>& actors =
        actors_in<Peg, PegActor>(_container_of(_pegs_container, _peg_nodes), _peg_nodes);
    out.assign(actors.begin(), actors.end());
}

void GameplayController::bucket_container_nodes_into(std::vector<BucketActor*>& out) {
    const std::vector<BucketActor*>& actors =
        actors_in<Bucket, BucketActor>(_container_of(_buckets_container, _bucket_nodes), _bucket_nodes);
    out.assign(actors.begin(), actors.end());
}

uint64_t GameplayController::peg_container_nodes_since(std::vector<PegActor*>& out, uint64_t stamp) {
    // The auras of the board's pegs ask on every hit, holding the list of the stamp they give:
    // while the container last read (of the one named now: `setup` forgets the list) is alive
    // and its children stamp is still that one, there is nothing to read nor to copy.
    if (stamp != 0 && stamp == _peg_nodes.children_stamp && _peg_nodes.container != nullptr &&
        _peg_nodes.container_watch.alive() && _peg_nodes.container->children_stamp() == stamp) {
        return stamp;
    }
    // Apart, so that the answer above saves and restores nothing for it.
    const auto read = [&]() __attribute__((noinline)) {
        const std::vector<PegActor*>& actors =
            actors_in<Peg, PegActor>(_container_of(_pegs_container, _peg_nodes), _peg_nodes);
        return actors_since(actors, _peg_nodes.children_stamp, out, stamp);
    };
    return read();
}

uint64_t GameplayController::bucket_container_nodes_since(std::vector<BucketActor*>& out, uint64_t stamp) {
    const std::vector<BucketActor*>& actors =
        actors_in<Bucket, BucketActor>(_container_of(_buckets_container, _bucket_nodes), _bucket_nodes);
    return actors_since(actors, _bucket_nodes.children_stamp, out, stamp);
}

uint64_t GameplayController::peg_items_stamp() {
    return Peg::item_writes();
}

uint64_t GameplayController::bucket_items_stamp() {
    return Bucket::item_writes();
}

uint64_t GameplayController::members_stamp() {
    // Every hit asks, and between two hits nothing the stamp is made from moves: each of its
    // sources is checked against the standing it was made from, on the containers last read
    // while their ids live (an id names one object for good, and `setup`, which names the
    // containers and the database, forgets the lists and the stamp), before anything is put
    // together. A standing is kept only with its relics known, so equal relics are known ones.
    const MembersStanding& was = _members_standing;
    if (_members_stamp != 0 && _database != nullptr && _peg_nodes.container != nullptr &&
        _bucket_nodes.container != nullptr && _peg_nodes.container_watch.alive() &&
        _bucket_nodes.container_watch.alive() && _peg_nodes.container->children_stamp() == was.pegs &&
        _bucket_nodes.container->children_stamp() == was.buckets && Peg::item_writes() == was.peg_items &&
        Bucket::item_writes() == was.bucket_items && _database->relics_stamp() == was.relics) {
        return _members_stamp;
    }
    return _read_members_stamp();
}

uint64_t GameplayController::_read_members_stamp() {
    const eng::Node* pegs = _container_of(_pegs_container, _peg_nodes);
    const eng::Node* buckets = _container_of(_buckets_container, _bucket_nodes);
    if (pegs == nullptr || buckets == nullptr) {
        return 0;
    }
    // Children stamps are never handed out twice, nor are the run's relic stamps: equal parts
    // are the same containers and relics as they stood.
    const MembersStanding now{pegs->children_stamp(),
                              buckets->children_stamp(),
                              Peg::item_writes(),
                              Bucket::item_writes(),
                              _database != nullptr ? _database->relics_stamp() : 1,
                              _database};
    if (now.relics == 0) {
        return 0;
    }
    if (_members_stamp == 0 || !(now == _members_standing)) {
        static uint64_t next_stamp = 0;
        _members_standing = now;
        _members_stamp = ++next_stamp;
    }
    return _members_stamp;
}

int64_t GameplayController::physics_frame_counter() {
    return _physics_step.physics_frame_counter();
}

void GameplayController::add_item_to_run(ItemRef item) {
    if (_database != nullptr && item) {
        _database->add_item(item, false);
    }
}

void GameplayController::emit_item_fly_to_bag_requested(const ItemRef& item, eng::Vector2 position) {
    _events.item_fly_to_bag.emit(item, position);
}

bool GameplayController::remove_relic_from_run(const std::string& relic_id) {
    if (_loadout == nullptr) {
        return false;
    }
    _loadout->remove_relic_from_run(relic_id);
    return true;
}

}  // namespace game
