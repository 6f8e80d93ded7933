/*
 * Runs the board's motions as coroutines: each sets nodes to a start pose, builds a parallel tween
 * on the owner node and awaits it. The two peg refresh phases share `_refresh_pegs`, recorded anew
 * at the start of each phase and used at its end to put the pegs back. Bucket card motions share
 * `_bucket_card_refresh_tween`, and starting a replacement or a single card's hit kills the tween
 * held there. Single card changes wait as object ids in a queue that one task drains. A reset
 * raises the epoch, which tells a suspended run that the queue and its flag no longer belong to
 * it.
 */
#include "game/board/presentation/board_refresh_animator.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/node.h"
#include "engine/scene/tween.h"
#include "engine/time/wait.h"
#include "game/board/actors/bucket.h"
#include "game/board/actors/peg.h"
#include "game/board/scene/board_scene_links.h"

namespace game {

namespace {

// The entry and refresh offsets are added to a node's resting position, so they are distances from
// home and not places on the board.
const eng::Vector2 BOARD_ENTRY_TOP_OFFSET(0.0, -180.0);
const eng::Vector2 BOARD_ENTRY_BOTTOM_OFFSET(0.0, 220.0);
constexpr double BOARD_ENTRY_SECTION_DURATION = 0.6;
constexpr double BOARD_ENTRY_PEG_DURATION = 0.3;
constexpr double BOARD_ENTRY_PEG_START_DELAY = 0.14;
constexpr double BOARD_ENTRY_PEG_START_SCALE = 0.88;
constexpr double BOARD_ENTRY_PEG_STAGGER = 0.018;
constexpr double PEG_REFRESH_EXIT_DURATION = 0.14;
constexpr double PEG_REFRESH_ENTRY_DURATION = 0.24;
constexpr double PEG_REFRESH_STAGGER = 0.016;
const eng::Vector2 PEG_REFRESH_ENTRY_OFFSET(0.0, 24.0);
const eng::Vector2 PEG_REFRESH_EXIT_OFFSET(0.0, -16.0);
constexpr double BOARD_ENTRY_BUCKET_CARD_DURATION = 0.34;
constexpr double BOARD_ENTRY_BUCKET_CARD_START_DELAY = 0.18;
constexpr double BOARD_ENTRY_BUCKET_CARD_STAGGER = 0.045;
constexpr double BUCKET_CARD_EXIT_DURATION = 0.2;
constexpr double BUCKET_CARD_HIT_DURATION = 0.78;
constexpr double BUCKET_CARD_HIT_EXIT_DURATION = 0.24;

}  // namespace

// `links` is kept by reference and must outlive this object. The node pointers are copied and
// later used without null checks, so all six must be set.
BoardRefreshAnimator::BoardRefreshAnimator(const BoardSceneLinks& links, const Nodes& nodes)
    : _links(links), _nodes(nodes) {}

// The order returned here is the stagger order: a peg's index sets its delay. Entry order compares
// global positions, refresh order compares positions local to the peg's parent.
std::vector<eng::Node*> BoardRefreshAnimator::_sorted_pegs(bool entry_order) const {
    std::vector<eng::Node*> pegs;
    for (const auto& child : _nodes.pegs->get_children()) {
        auto* peg = dynamic_cast<PegActor*>(child.get());
        // Empty board slots are left out. A child that is not a `PegActor` gives a null cast and
        // is kept.
        if (peg != nullptr && peg->is_board_empty_slot()) {
            continue;
        }
        pegs.push_back(child.get());
    }
    std::stable_sort(pegs.begin(), pegs.end(), [entry_order](const eng::Node* a, const eng::Node* b) {
        const eng::Vector2 pa = entry_order ? a->get_global_position() : a->get_position();
        const eng::Vector2 pb = entry_order ? b->get_global_position() : b->get_position();
        const bool same_row = entry_order ? eng::is_equal_approx(pa.y, pb.y) : std::abs(pa.y - pb.y) <= 1.0;
        return same_row ? pa.x < pb.x : pa.y < pb.y;
    });
    return pegs;
}

std::vector<eng::Node*> BoardRefreshAnimator::_sorted_buckets() const {
    std::vector<eng::Node*> buckets;
    for (const auto& child : _nodes.buckets->get_children()) {
        buckets.push_back(child.get());
    }
    // Left to right on screen, whatever the child order, so that the cards deal in from the left.
    std::stable_sort(buckets.begin(), buckets.end(), [](const eng::Node* a, const eng::Node* b) {
        return a->get_global_position().x < b->get_global_position().x;
    });
    return buckets;
}

// Between the start and the `co_await` at the end nothing suspends, so the start poses and the
// tween that leaves them are set up in one step.
eng::Task BoardRefreshAnimator::play_board_entry() {
    if (_board_entry_tween != nullptr) {
        _board_entry_tween->kill();
    }
    struct Section {
        eng::Node* node;
        eng::Vector2 home;
        eng::Vector2 offset;
    };
    // Home positions are read before any section is moved; read later, they would include the
    // offset and the sections would come to rest out of place.
    std::vector<Section> sections = {
        {_nodes.scoreboard, _nodes.scoreboard->get_position(), BOARD_ENTRY_TOP_OFFSET},
        {_nodes.bottom, _nodes.bottom->get_position(), BOARD_ENTRY_BOTTOM_OFFSET},
        {_nodes.buckets, _nodes.buckets->get_position(), BOARD_ENTRY_BOTTOM_OFFSET},
        {_nodes.slot_rim, _nodes.slot_rim->get_position(), BOARD_ENTRY_BOTTOM_OFFSET},
    };
    const std::vector<eng::Node*> pegs = _sorted_pegs(true);
    // Runs parallel to `pegs`: entry i is the scale peg i returns to. It is stored before the
    // shrink, so a peg of scale 1.0 starts at 0.88 and grows back to 1.0.
    std::vector<eng::Vector2> peg_scales;
    for (eng::Node* peg : pegs) {
        peg_scales.push_back(peg->get_scale());
        peg->set_tint(eng::Color(1.0, 1.0, 1.0, 0.0));
        peg->set_scale(peg->get_scale() * BOARD_ENTRY_PEG_START_SCALE);
    }
    const std::vector<eng::Node*> buckets = _sorted_buckets();
    for (eng::Node* bucket : buckets) {
        if (auto* card = dynamic_cast<Bucket*>(bucket)) {
            card->prepare_entry_card_visual();
        }
    }
    for (Section& section : sections) {
        section.node->set_position(section.home + section.offset);
        section.node->set_tint(eng::Color(1.0, 1.0, 1.0, 0.0));
    }
    std::shared_ptr<eng::Tween> tween = _nodes.owner->create_tween();
    _board_entry_tween = tween;
    tween->set_parallel(true);
    tween->tween_wait(BOARD_ENTRY_SECTION_DURATION);
    for (const Section& section : sections) {
        tween->tween_position(section.node, section.home, BOARD_ENTRY_SECTION_DURATION)
            .set_curve(eng::EaseCurve::CUBIC)
            .set_ease_direction(eng::EaseDirection::OUT);
        // The fade takes 0.6 * 0.75 = 0.45, so a section is opaque before its slide ends at 0.6.
        tween->tween_tint_alpha(section.node, 1.0, BOARD_ENTRY_SECTION_DURATION * 0.75);
    }
    for (size_t i = 0; i < pegs.size(); ++i) {
        // Peg 0 starts at 0.14 and peg 10 at 0.14 + 10 * 0.018 = 0.32, ending at 0.62. From index
        // 9 on, pegs finish after the sections do, so a fuller board makes the awaited entry
        // longer.
        const double delay = BOARD_ENTRY_PEG_START_DELAY + BOARD_ENTRY_PEG_STAGGER * static_cast<double>(i);
        tween->tween_tint_alpha(pegs[i], 1.0, BOARD_ENTRY_PEG_DURATION).set_delay(delay);
        tween->tween_scale(pegs[i], peg_scales[i], BOARD_ENTRY_PEG_DURATION)
            .set_delay(delay)
            .set_curve(eng::EaseCurve::BACK)
            .set_ease_direction(eng::EaseDirection::OUT);
    }
    // The index counts all bucket children, including one that is not a `Bucket`. The third card
    // (i = 2) gets a delay of 0.18 + 2 * 0.045 = 0.27.
    for (size_t i = 0; i < buckets.size(); ++i) {
        if (auto* card = dynamic_cast<Bucket*>(buckets[i])) {
            card->tween_entry_card_visual(*tween,
                                          BOARD_ENTRY_BUCKET_CARD_START_DELAY +
                                              BOARD_ENTRY_BUCKET_CARD_STAGGER * static_cast<double>(i),
                                          BOARD_ENTRY_BUCKET_CARD_DURATION);
        }
    }
    co_await eng::Wait::tween(tween);
}

// Narrows the sorted pegs to those that take part in a refresh and keeps what is needed to put
// them back. Both refresh phases begin here, so a tween left from the phase before is killed
// first.
void BoardRefreshAnimator::_collect_refresh_pegs() {
    if (_peg_refresh_tween != nullptr) {
        _peg_refresh_tween->kill();
    }
    _refresh_pegs.clear();
    for (eng::Node* peg : _sorted_pegs(false)) {
        // A `Peg` that is disabled or holds no item stays out of the motion; a node of another
        // type is recorded.
        if (auto* actor = dynamic_cast<Peg*>(peg);
            actor != nullptr && (actor->disabled() || actor->peg_item() == nullptr)) {
            continue;
        }
        // The alpha is forced to 1.0 because the peg may be faded at this moment; recording that
        // alpha would make the entry fade to, and the restore set, a transparent peg.
        eng::Color tint = peg->get_tint();
        tint.a = 1.0;
        // Keeps the id and not the pointer, since a peg can be destroyed while the tween is
        // awaited.
        _refresh_pegs.push_back({peg->id(), peg->get_position(), peg->get_scale(), tint});
    }
}

// Call it in the same step as `_collect_refresh_pegs`, with no `co_await` between them: the
// recorded ids are turned back into nodes here without a null check.
std::shared_ptr<eng::Tween> BoardRefreshAnimator::_stagger_refresh_pegs(bool entering) {
    std::shared_ptr<eng::Tween> tween = _nodes.owner->create_tween();
    _peg_refresh_tween = tween;
    tween->set_parallel(true);
    const double duration = entering ? PEG_REFRESH_ENTRY_DURATION : PEG_REFRESH_EXIT_DURATION;
    const eng::EaseDirection ease = entering ? eng::EaseDirection::OUT : eng::EaseDirection::IN;
    for (size_t i = 0; i < _refresh_pegs.size(); ++i) {
        const PegRecord& record = _refresh_pegs[i];
        auto* peg = eng::object_cast<eng::Node>(record.node);
        // With 31 pegs the last one starts at 30 * 0.016 = 0.48, so the exit lasts 0.62 and the
        // entry 0.72.
        const double delay = PEG_REFRESH_STAGGER * static_cast<double>(i);
        // Both phases move pegs toward smaller y: a peg at y = 300 leaves for 284, and on entry
        // comes from 324 back to 300.
        const eng::Vector2 target = entering ? record.position : record.position + PEG_REFRESH_EXIT_OFFSET;
        tween->tween_position(peg, target, duration)
            .set_delay(delay)
            .set_curve(eng::EaseCurve::CUBIC)
            .set_ease_direction(ease);
        tween->tween_tint_alpha(peg, entering ? record.tint.a : 0.0, duration)
            .set_delay(delay)
            .set_curve(eng::EaseCurve::CUBIC)
            .set_ease_direction(ease);
    }
    return tween;
}

// Runs after an await, so pegs destroyed meanwhile are skipped.
void BoardRefreshAnimator::_restore_refresh_pegs() {
    for (const PegRecord& record : _refresh_pegs) {
        if (auto* peg = eng::object_cast<eng::Node>(record.node)) {
            peg->set_position(record.position);
            peg->set_tint(record.tint);
        }
    }
}

eng::Task BoardRefreshAnimator::play_peg_refresh_exit() {
    _collect_refresh_pegs();
    if (_refresh_pegs.empty()) {
        co_return;
    }
    std::shared_ptr<eng::Tween> tween = _stagger_refresh_pegs(false);
    co_await eng::Wait::tween(tween);
    // Puts the pegs back at their recorded places. Without this the entry would record the exit's
    // end position as home, and each refresh would shift the pegs by 16.
    _restore_refresh_pegs();
}

eng::Task BoardRefreshAnimator::play_peg_refresh_entry() {
    // Collects again and does not reuse the exit's records, so pegs that gained an item between
    // the phases come in and those that lost theirs stay out.
    _collect_refresh_pegs();
    for (const PegRecord& record : _refresh_pegs) {
        if (auto* peg = eng::object_cast<eng::Node>(record.node)) {
            peg->set_position(record.position + PEG_REFRESH_ENTRY_OFFSET);
            peg->set_tint(eng::Color(record.tint.r, record.tint.g, record.tint.b, 0.0));
        }
    }
    if (_refresh_pegs.empty()) {
        co_return;
    }
    std::shared_ptr<eng::Tween> tween = _stagger_refresh_pegs(true);
    co_await eng::Wait::tween(tween);
    _restore_refresh_pegs();
}

eng::Task BoardRefreshAnimator::play_bucket_card_replacement() {
    if (_bucket_card_refresh_tween != nullptr) {
        _bucket_card_refresh_tween->kill();
    }
    std::shared_ptr<eng::Tween> exit = _nodes.owner->create_tween();
    _bucket_card_refresh_tween = exit;
    exit->set_parallel(true);
    // Gives the tween its full length even when no child is a `Bucket` and no card adds a step.
    exit->tween_wait(BUCKET_CARD_EXIT_DURATION);
    for (eng::Node* bucket : _sorted_buckets()) {
        if (auto* card = dynamic_cast<Bucket*>(bucket)) {
            card->tween_exit_card_visual(*exit, BUCKET_CARD_EXIT_DURATION);
        }
    }
    co_await eng::Wait::tween(exit);
    // Without a port the setup is skipped and the present cards come back in. The registry is
    // rebuilt second, once the buckets are in their new state.
    if (BoardRoundPort* port = _links.port()) {
        port->setup_buckets();
        port->rebuild_rule_registry();
    }
    // Listed again because the setup may have replaced or moved bucket nodes; pointers from before
    // it must not be used.
    const std::vector<eng::Node*> buckets = _sorted_buckets();
    for (eng::Node* bucket : buckets) {
        if (auto* card = dynamic_cast<Bucket*>(bucket)) {
            card->prepare_entry_card_visual();
        }
    }
    std::shared_ptr<eng::Tween> entry = _nodes.owner->create_tween();
    _bucket_card_refresh_tween = entry;
    entry->set_parallel(true);
    entry->tween_wait(BOARD_ENTRY_BUCKET_CARD_DURATION);
    for (size_t i = 0; i < buckets.size(); ++i) {
        if (auto* card = dynamic_cast<Bucket*>(buckets[i])) {
            // Unlike the board entry there is no start delay: the first card comes in at once, the
            // third at 0.09.
            card->tween_entry_card_visual(*entry, BOARD_ENTRY_BUCKET_CARD_STAGGER * static_cast<double>(i),
                                          BOARD_ENTRY_BUCKET_CARD_DURATION);
        }
    }
    co_await eng::Wait::tween(entry);
}

void BoardRefreshAnimator::queue_bucket_card_refresh(eng::Node* bucket) {
    if (bucket == nullptr) {
        return;
    }
    const eng::ObjectId bucket_id = bucket->id();
    // While the cards are held, requests for A, B, A leave A, B in the queue. An id is taken out
    // before its card plays, so a bucket that changes again during its own animation is queued for
    // another turn.
    if (std::find(_bucket_refresh_queue.begin(), _bucket_refresh_queue.end(), bucket_id) !=
        _bucket_refresh_queue.end()) {
        return;
    }
    _bucket_refresh_queue.push_back(bucket_id);
    _start_bucket_refresh_queue();
}

void BoardRefreshAnimator::release_between_shots() {
    _held_between_shots = false;
    // A card that changed while the row was being replaced still waits; nothing else would ever
    // play it, and the board would stay busy with no ball left to drop.
    _start_bucket_refresh_queue();
}

void BoardRefreshAnimator::_start_bucket_refresh_queue() {
    // When the owner is not in the stage the ids stay queued, and the next request or release
    // tries again.
    if (_bucket_refresh_running || _held_between_shots || _bucket_refresh_queue.empty() ||
        !_nodes.owner->is_in_stage()) {
        return;
    }
    // Set before the task starts, so requests made during the run only append to the queue and do
    // not start a second one.
    _bucket_refresh_running = true;
    _nodes.owner->start_task(_run_bucket_refresh_queue(_bucket_refresh_epoch));
}

eng::Task BoardRefreshAnimator::_run_bucket_refresh_queue(int64_t epoch) {
    // The queue is read afresh on each pass, so cards queued during an await are played by this
    // same run. One card takes 0.78 + 0.24 = 1.02, three in a row 3.06.
    while (epoch == _bucket_refresh_epoch && !_bucket_refresh_queue.empty()) {
        const eng::ObjectId bucket_id = _bucket_refresh_queue.front();
        _bucket_refresh_queue.erase(_bucket_refresh_queue.begin());
        auto* bucket = eng::object_cast<eng::Node>(bucket_id);
        if (bucket == nullptr) {
            continue;
        }
        if (_bucket_card_refresh_tween != nullptr) {
            _bucket_card_refresh_tween->kill();
        }
        std::shared_ptr<eng::Tween> hit = _nodes.owner->create_tween();
        _bucket_card_refresh_tween = hit;
        hit->set_parallel(true);
        hit->tween_wait(BUCKET_CARD_HIT_DURATION);
        if (auto* card = dynamic_cast<Bucket*>(bucket)) {
            card->tween_hit_card_visual(*hit, BUCKET_CARD_HIT_DURATION);
        }
        co_await eng::Wait::tween(hit);
        // The bucket may have been destroyed, or the queue reset, during the await, so the id is
        // looked up again. `continue` leads back to the loop condition, which ends an outdated run
        // and otherwise moves on to the next bucket.
        bucket = eng::object_cast<eng::Node>(bucket_id);
        if (bucket == nullptr || epoch != _bucket_refresh_epoch) {
            continue;
        }
        std::shared_ptr<eng::Tween> home = _nodes.owner->create_tween();
        _bucket_card_refresh_tween = home;
        home->set_parallel(true);
        home->tween_wait(BUCKET_CARD_HIT_EXIT_DURATION);
        if (auto* card = dynamic_cast<Bucket*>(bucket)) {
            card->tween_home_card_visual(*home, BUCKET_CARD_HIT_EXIT_DURATION);
        }
        co_await eng::Wait::tween(home);
    }
    // An outdated run must leave the flag alone: after a reset it may belong to a newer run, and
    // clearing it would let another start beside that one.
    if (epoch == _bucket_refresh_epoch) {
        _bucket_refresh_running = false;
    }
}

bool BoardRefreshAnimator::is_bucket_refresh_busy() const {
    // The running flag is needed besides the queue, because the last card has already left the
    // queue while it plays.
    return _held_between_shots || _bucket_refresh_running || !_bucket_refresh_queue.empty();
}

void BoardRefreshAnimator::reset_bucket_refresh() {
    // Raised before the kill, so that a run resumed by it would already find itself outdated.
    ++_bucket_refresh_epoch;
    if (_bucket_card_refresh_tween != nullptr) {
        _bucket_card_refresh_tween->kill();
    }
    _bucket_refresh_queue.clear();
    _bucket_refresh_running = false;
    _held_between_shots = false;
}

// Changes tints only, never positions, because `play_board_entry` reads the sections' current
// positions as their homes.
void BoardRefreshAnimator::set_board_entry_pending_visuals() {
    const eng::Color clear(1.0, 1.0, 1.0, 0.0);
    for (eng::Node* node : {_nodes.scoreboard, _nodes.bottom, _nodes.buckets, _nodes.slot_rim}) {
        node->set_tint(clear);
    }
    for (const auto& child : _nodes.pegs->get_children()) {
        child->set_tint(clear);
    }
}

}  // namespace game
