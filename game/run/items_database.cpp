/*
 * Keeps one process-wide catalogue of item definitions and, for a single run, finds, adds and
 * equips the items that run owns. The manifest is read first into lists by kind and an index by
 * id; a listed file is then parsed, checked against its manifest entry and kept as a shared
 * template, from which random picks are cloned. Relic queries go through a view that is read again
 * when the run's stamps change, and the rule registry is built from what is equipped. The
 * catalogue has no lock: reader threads fill their own result slots, and the calling thread does
 * the writes to it.
 */
#include "game/run/items_database.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "game/items/ball_item.h"
#include "game/items/bucket_item.h"
#include "game/items/item_rule.h"
#include "game/items/keywords/keyword_registry.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"
#include "game/items/rule_value_store.h"
#include "game/items/rules/generated_rules_source.h"
#include "game/items/rules/rule_factory.h"
#include "game/items/rules/rule_registry.h"
#include "game/items/run_state.h"
#include "game/run/item_manifest.h"
#include "game/run/offer_pool.h"
#include "game/run/offer_pool_config.h"
#include "game/run/register_rule_families.h"
#include "game/run/run_loadout_service.h"
#include "game/run/side_work.h"

namespace game {

namespace {

constexpr const char* LOG_CLASS = "ItemsDatabase";
constexpr size_t MIN_FILES_PER_READER = 16;
constexpr size_t MAX_EXTRA_READERS = 3;

// Two flags guard two separate loads: the manifest's lists and index, and the offer pool
// membership. Templates are added one by one as files are loaded. The random pools hold copies of
// manifest entries, so they have to be emptied whenever the lists are filled again.
struct Catalogue {
    bool manifest_loaded = false;
    // A missing manifest is looked for again on every lookup (it may be written later) but
    // reported once, not by each of the dozens of lookups a start-up makes.
    bool manifest_reported = false;
    // Entries of the last manifest read that were left out because their path leaves the
    // content folder; the catalogue is not fit to play while there are any.
    size_t escaping_entries = 0;
    std::vector<ItemManifestEntry> balls;
    std::vector<ItemManifestEntry> pegs;
    std::vector<ItemManifestEntry> relics;
    std::vector<ItemManifestEntry> buckets;
    // Keyed by catalog_id, while the templates below are keyed by the entry's path; an id has to
    // go through its entry to reach a template.
    std::unordered_map<std::string, ItemManifestEntry> index;
    std::unordered_map<std::string, ItemRef> templates;
    bool membership_loaded = false;
    std::set<std::string> shop_or_reward_ids;
    std::map<std::string, std::vector<ItemManifestEntry>> ball_pools;
    std::map<std::string, std::vector<ItemManifestEntry>> peg_pools;
    // Content paths already resolved inside the content folder, by the folder and the relative path:
    // the manifest's check and the file's read resolve each item's path, and dozens of pegs name
    // the same few effect files.
    std::unordered_map<std::string, std::string> resolved_paths;
    // Effect files read and parsed once, shared by every peg that names them (they are never
    // changed once read).
    std::unordered_map<std::string, std::shared_ptr<const eng::Dictionary>> effect_configs;
};

Catalogue& catalogue() {
    // A function-local static is built on the first call, so no lookup can meet the catalogue
    // before it exists.
    static Catalogue instance;
    return instance;
}

// Keyed by the content folder too: a tool or test may point the process at another one.
std::string content_key(const std::string& relative) {
    // The newline keeps folder and path apart: joined directly, "a/b" with "c" and "a/" with "bc"
    // would share the key "a/bc".
    std::string key = eng::Paths::content_dir();
    key += '\n';
    key += relative;
    return key;
}

// Answers from the cache, or resolves the path and remembers it. It writes shared state without a
// lock, so it has to run on the calling thread, before any work is handed to the readers.
std::optional<std::string> resolve_content_path(const std::string& relative) {
    auto& known = catalogue().resolved_paths;
    const std::string key = content_key(relative);
    auto found = known.find(key);
    if (found != known.end()) {
        return found->second;
    }
    std::optional<std::string> path = eng::Paths::resolve_content_path(relative);
    // Only a success is remembered; a refused path is resolved afresh at the next request.
    if (path) {
        known.emplace(key, *path);
    }
    return path;
}

bool read_bool(const eng::Dictionary& data, const char* key, bool fallback) {
    const eng::Variant value = data.get(key);
    // A missing key and a value of the wrong type both end in the fallback, and the caller cannot
    // tell them apart. The readers for numbers and text below follow the same rule.
    return value.is_bool() ? value.as_bool() : fallback;
}

double read_real(const eng::Dictionary& data, const char* key, double fallback) {
    const eng::Variant value = data.get(key);
    return value.is_number() ? value.as_float() : fallback;
}

int64_t read_int(const eng::Dictionary& data, const char* key, int64_t fallback) {
    const eng::Variant value = data.get(key);
    return value.is_number() ? value.as_int() : fallback;
}

std::string read_text(const eng::Dictionary& data, const char* key, const std::string& fallback) {
    const eng::Variant value = data.get(key);
    return value.is_string() ? value.str() : fallback;
}

std::vector<std::string> read_texts(const eng::Dictionary& data, const char* key) {
    std::vector<std::string> texts;
    const eng::Variant list = data.get(key);
    for (const eng::Variant& value : list.as_array()) {
        // Values that are not strings are dropped, so the result can be shorter than the list in
        // the file.
        if (value.is_string()) {
            texts.push_back(value.str());
        }
    }
    return texts;
}

// A peg's effect configuration is written inline or names a content file; the file's path is kept
// under "resource_path" so a broken effect can be reported by where it came from.
std::shared_ptr<const eng::Dictionary> read_effect_config(const eng::Dictionary& data, const char* key,
                                                          const std::string& file) {
    const eng::Variant value = data.get(key);
    if (value.is_dictionary()) {
        // An inline configuration is copied because a key may be added to it. It belongs to this
        // one item and stays out of the shared cache.
        auto config = std::make_shared<eng::Dictionary>(value.as_dictionary());
        // A resource_path written inline wins over the item's own file, whereas a configuration
        // read from a file has the key set to that file's path in any case.
        if (!config->has("resource_path")) {
            config->set("resource_path", file);
        }
        return config;
    }
    if (!value.is_string() || value.str().empty()) {
        return nullptr;
    }
    const std::string relative = value.str();
    auto& configs = catalogue().effect_configs;
    const std::string config_key = content_key(relative);
    auto cached = configs.find(config_key);
    if (cached != configs.end()) {
        return cached->second;
    }
    const std::optional<std::string> path = resolve_content_path(relative);
    const std::optional<std::string> text = path ? eng::Files::read_text(*path) : std::nullopt;
    // A refused path, an unreadable file and a file without content all end as an empty
    // dictionary, so the one check below covers them.
    eng::Dictionary parsed = text ? eng::Json::parse_object(*text, relative) : eng::Dictionary();
    if (parsed.empty()) {
        // Not kept: each peg that names a missing effect gets its own line.
        eng::Log::warning(LOG_CLASS,
                          "effect config not found or empty: " + relative + " (" + key + " in " + file + ")");
        return nullptr;
    }
    // The key has to be set before the dictionary becomes const, since from then on every peg that
    // names the file shares this object.
    parsed.set("resource_path", relative);
    auto config = std::make_shared<const eng::Dictionary>(std::move(parsed));
    configs.emplace(config_key, config);
    return config;
}

// Matching is exact, so "Ball" names no kind: make_definition then gives null and
// make_manifest_entry records -1.
std::optional<ItemType::Type> kind_from_text(const std::string& kind) {
    if (kind == "ball") {
        return ItemType::Type::BALL;
    }
    if (kind == "peg") {
        return ItemType::Type::PEG;
    }
    if (kind == "bucket") {
        return ItemType::Type::BUCKET;
    }
    if (kind == "relic") {
        return ItemType::Type::RELIC;
    }
    return std::nullopt;
}

Item::Rarity rarity_from_variant(const eng::Variant& value) {
    if (value.is_number()) {
        // Clamping before the cast keeps the enumerator within 0 to 3: a 7 in the file becomes 3
        // and a -2 becomes 0.
        return static_cast<Item::Rarity>(std::clamp<int64_t>(value.as_int(), 0, 3));
    }
    const std::string& text = value.str();
    if (text == "rare") {
        return Item::Rarity::RARE;
    }
    if (text == "epic") {
        return Item::Rarity::EPIC;
    }
    if (text == "mythic") {
        return Item::Rarity::MYTHIC;
    }
    // Text without a branch above, "common" included, ends here without a warning.
    return Item::Rarity::COMMON;
}

// Accepts tags written as numbers or as names and keeps the file's order. Both forms are parsed
// before they are compared, so a tag written once as a number and once as a name is kept once.
std::vector<Item::Tag> tags_from_variant(const eng::Variant& value) {
    std::vector<Item::Tag> tags;
    for (const eng::Variant& tag : value.as_array()) {
        std::optional<Item::Tag> parsed;
        if (tag.is_int()) {
            // The range is checked before the cast; a number outside 0 to TAG_COUNT - 1 is dropped
            // rather than turned into an enumerator that names no tag.
            if (tag.as_int() >= 0 && tag.as_int() < Item::TAG_COUNT) {
                parsed = static_cast<Item::Tag>(tag.as_int());
            }
        } else if (tag.is_string()) {
            parsed = Item::tag_from_text(tag.str());
        }
        if (parsed && std::find(tags.begin(), tags.end(), *parsed) == tags.end()) {
            tags.push_back(*parsed);
        }
    }
    return tags;
}

void add_entry_to_kind_list(Catalogue& cat, const ItemManifestEntry& entry) {
    switch (static_cast<ItemType::Type>(entry.item_type)) {
        case ItemType::Type::BALL:
            cat.balls.push_back(entry);
            break;
        case ItemType::Type::PEG:
            cat.pegs.push_back(entry);
            break;
        case ItemType::Type::BUCKET:
            cat.buckets.push_back(entry);
            break;
        case ItemType::Type::RELIC:
            cat.relics.push_back(entry);
            break;
        // A number that names no kind, such as the -1 from make_manifest_entry, joins no list. An
        // entry like that can still be found in the index by its id, but catalogue_ready does not
        // read its file.
        default:
            break;
    }
}

void ensure_membership_loaded() {
    Catalogue& cat = catalogue();
    if (cat.membership_loaded) {
        return;
    }
    // Marked first: a missing configuration is reported once, not on every pool query.
    cat.membership_loaded = true;
    bool loaded = false;
    const OfferPoolConfig config = OfferPoolConfig::load(ItemsDatabase::OFFER_POOL_CONFIG_PATH, &loaded);
    for (const OfferPoolEntry& entry : config.offer_pool_entries) {
        // Membership of either pool is enough. An entry without an id is left out, or it would
        // make every manifest entry without an id count as a member.
        if (!entry.catalog_id.empty() && (entry.in_pool(static_cast<int64_t>(OfferPool::Type::SHOP)) ||
                                          entry.in_pool(static_cast<int64_t>(OfferPool::Type::REWARD)))) {
            cat.shop_or_reward_ids.insert(entry.catalog_id);
        }
    }
}

// Gives the balls or pegs that may be drawn at random: members of the shop or reward pool whose
// rarity is in the list, where an empty list takes all rarities. The result is built once per kind
// and rarity key. The reference points into the cache, so it holds until the manifest is read
// again or the caches are reset.
const std::vector<ItemManifestEntry>& random_pool(bool balls, const std::vector<Item::Rarity>& rarities) {
    ensure_membership_loaded();
    Catalogue& cat = catalogue();
    auto& cache = balls ? cat.ball_pools : cat.peg_pools;
    const std::string key = ItemsDatabase::rarity_key(rarities);
    auto found = cache.find(key);
    if (found != cache.end()) {
        return found->second;
    }
    std::vector<ItemManifestEntry> pool;
    for (const ItemManifestEntry& entry :
         balls ? ItemsDatabase::get_ball_entries() : ItemsDatabase::get_peg_entries()) {
        // Items in neither pool are passed over here, which keeps them out of random draws even
        // though they can be looked up by id.
        if (cat.shop_or_reward_ids.count(entry.catalog_id) == 0) {
            continue;
        }
        const bool rarity_matches =
            rarities.empty() || std::any_of(rarities.begin(), rarities.end(), [&](Item::Rarity rarity) {
                return static_cast<int64_t>(rarity) == entry.rarity;
            });
        if (rarity_matches) {
            pool.push_back(entry);
        }
    }
    // A std::map leaves its elements in place when others are added, so references given out
    // earlier stay valid while new rarity keys are cached. An empty result is cached as well.
    return cache.emplace(key, std::move(pool)).first->second;
}

// The result shares ownership with the item passed in; a null item or one of another class gives
// null.
template <class Kind>
std::shared_ptr<Kind> as_kind(const ItemRef& item) {
    return std::dynamic_pointer_cast<Kind>(item);
}

}  // namespace

namespace {

// Reads `count` files on this thread and a few more; fewer than MIN_FILES_PER_READER files per
// extra thread are read faster by this one alone.
void read_spread(size_t count, const std::function<void(size_t)>& work) {
    // The division rounds down and is capped at three: 15 files get no extra thread, 40 get two,
    // and 48 or more get three.
    SideWork::spread(count, std::min(count / MIN_FILES_PER_READER, MAX_EXTRA_READERS), work);
}

// A definition file as far as it can be taken without the rule factory: resolved, looked at,
// read and parsed. Safe to run on several threads at once for different files.
struct ParsedDefinition {
    // Either value is set and holds a dictionary, or fault says why not; definition_from_parsed
    // relies on this when it finds no value.
    std::optional<eng::Variant> value;
    std::string fault;
};

// Takes a path that is already resolved and touches nothing of the catalogue, which is what lets
// several threads run it together. Faults are returned as text instead of logged, so that the
// calling thread can report them in the manifest's order.
ParsedDefinition parse_definition_file(const std::optional<std::string>& path) {
    ParsedDefinition out;
    if (!path) {
        out.fault = "it leaves the content folder";
        return out;
    }
    // The type is looked at before the file is opened: a FIFO would block the start for good.
    const std::optional<uint64_t> size = eng::Files::regular_file_size(*path);
    if (!size) {
        out.fault = eng::Files::exists(*path) ? "not a regular file" : "no such file";
        return out;
    }
    // The size is checked before the text is read, so an oversized file is not brought into
    // memory. A file of exactly the limit still passes.
    if (*size > ItemsDatabase::MAX_DEFINITION_BYTES) {
        out.fault = "larger than " + std::to_string(ItemsDatabase::MAX_DEFINITION_BYTES) + " bytes";
        return out;
    }
    const std::optional<std::string> text = eng::Files::read_text(*path);
    if (!text) {
        out.fault = "cannot read it";
        return out;
    }
    std::string error;
    std::optional<eng::Variant> parsed = eng::Json::parse(*text, &error);
    // Text that parses to something else, an array for example, is refused too, because
    // make_definition reads named fields. The parser's own message is added just for text that did
    // not parse.
    if (!parsed || !parsed->is_dictionary()) {
        out.fault = parsed ? "not a JSON object" : "not valid JSON: " + error;
        return out;
    }
    out.value = std::move(parsed);
    return out;
}

std::optional<std::string> definition_path(const std::string& content_relative_path) {
    // An empty path gives no path at all, so parse_definition_file refuses it in the same way as
    // one that leads out of the content folder.
    return content_relative_path.empty() ? std::nullopt : resolve_content_path(content_relative_path);
}

// Turns a parsed file into an item, or gives null and fills fault; on success fault is left as it
// was. This is the step that uses the rule factory, so catalogue_ready runs it on the calling
// thread after the readers are done.
ItemRef definition_from_parsed(const ParsedDefinition& parsed, const std::string& content_relative_path,
                               std::string& fault) {
    if (!parsed.value) {
        fault = parsed.fault;
        return nullptr;
    }
    std::vector<std::string> rule_faults;
    // make_definition returns the item even when some of its rules could not be read, so the
    // collected faults have to be looked at separately below.
    ItemRef item =
        ItemsDatabase::make_definition(parsed.value->as_dictionary(), content_relative_path, &rule_faults);
    if (!item) {
        fault = "no known \"kind\"";
    } else if (!rule_faults.empty()) {
        // An item that played without the rule its card promises would lie to the player; the
        // file is refused whole, like one that is not JSON.
        fault = "a rule cannot be read: " + eng::Log::printable(rule_faults.front());
        // The first fault is quoted and the others are counted: with three faults the message ends
        // in "(and 2 more)".
        if (rule_faults.size() > 1) {
            fault += " (and " + std::to_string(rule_faults.size() - 1) + " more)";
        }
        item = nullptr;
    }
    return item;
}

}  // namespace

namespace {

// Checks a definition against its manifest entry and, if both agree, keeps it as the shared
// template for that path. A null definition, with its fault, passes straight to the log line, so
// load_entry and catalogue_ready report failures in one form.
ItemRef keep_entry(const ItemManifestEntry& entry, ItemRef definition, std::string fault) {
    // Kind and id have to match because the lists, the index and the random pools are built from
    // the manifest alone; with a mismatch a lookup for one item would hand out another.
    if (definition && static_cast<int64_t>(definition->item_type) != entry.item_type) {
        fault = "its kind is not the manifest's";
        definition = nullptr;
    } else if (definition && definition->catalog_id != entry.catalog_id) {
        fault = "it names itself " + eng::Log::printable(definition->catalog_id) + ", the manifest " +
                eng::Log::printable(entry.catalog_id);
        definition = nullptr;
    }
    if (!definition) {
        eng::Log::error(LOG_CLASS, "Failed to load item resource from manifest: " +
                                       eng::Log::printable(entry.path) + " (" + fault + ")");
        return nullptr;
    }
    // Only accepted definitions are stored. A failed file is therefore read and reported again the
    // next time load_entry is asked for it.
    catalogue().templates.emplace(entry.path, definition);
    return definition;
}

}  // namespace

// The run is held by plain pointer and has to outlive this object. It may be null: the catalogue
// still works then, and lookups in the run's items give nothing.
ItemsDatabase::ItemsDatabase(RunState* state) : run_state(state) {
    prewarm_templates();
}

// ---- process-wide ------------------------------------------------------------------------------

void ItemsDatabase::prewarm_templates() {
    Catalogue& cat = catalogue();
    // Once a manifest has been read this returns at once, so the getters can call it on each
    // lookup.
    if (cat.manifest_loaded) {
        return;
    }
    const std::string path = eng::Paths::content_path(MANIFEST_PATH);
    const std::optional<std::string> text = eng::Files::read_text(path);
    if (!text) {
        if (!cat.manifest_reported) {
            eng::Log::error(LOG_CLASS, "Items manifest not found: " + path);
            cat.manifest_reported = true;
        }
        return;
    }
    const ItemManifest manifest = ItemManifest::from_dictionary(eng::Json::parse_object(*text, path));
    // The lists, the index and the pools are emptied together. A random pool asked for while the
    // manifest was missing may have been cached empty and must not outlive the load.
    cat.balls.clear();
    cat.pegs.clear();
    cat.relics.clear();
    cat.buckets.clear();
    cat.index.clear();
    cat.ball_pools.clear();
    cat.peg_pools.clear();
    cat.escaping_entries = 0;
    // Each path is resolved link by link on the disk; the answers are kept for the files' reads.
    std::vector<std::string> keys;
    std::vector<std::optional<std::string>> resolved(manifest.entries.size());
    keys.reserve(manifest.entries.size());
    for (const ItemManifestEntry& entry : manifest.entries) {
        // The keys are built up front on this thread, one for each entry, so the readers below
        // just look them up by position.
        keys.push_back(content_key(entry.path));
    }
    read_spread(manifest.entries.size(), [&](size_t i) {
        // While the readers run, the path cache is read and not changed, and each reader writes to
        // its own element of resolved. The new answers are inserted in the loop after read_spread,
        // since an insert could rehash the map under another reader.
        auto known = cat.resolved_paths.find(keys[i]);
        resolved[i] = known != cat.resolved_paths.end()
                          ? std::optional<std::string>(known->second)
                          : eng::Paths::resolve_content_path(manifest.entries[i].path);
    });
    for (size_t i = 0; i < manifest.entries.size(); ++i) {
        if (resolved[i]) {
            cat.resolved_paths.emplace(keys[i], *resolved[i]);
        }
    }
    for (size_t i = 0; i < manifest.entries.size(); ++i) {
        const ItemManifestEntry& entry = manifest.entries[i];
        if (!resolved[i]) {
            eng::Log::error(LOG_CLASS,
                            "manifest entry leaves the content folder: " + eng::Log::printable(entry.path));
            ++cat.escaping_entries;
            // An escaping entry stays out of the lists and the index, so nothing can ask for its
            // file; the count makes catalogue_ready fail even if the rest of the entries load.
            continue;
        }
        add_entry_to_kind_list(cat, entry);
        if (!entry.catalog_id.empty()) {
            // Of two entries with the same id the later one stays in the index, while the kind
            // lists keep both. Entries without an id are reachable through their list alone.
            cat.index[entry.catalog_id] = entry;
        }
    }
    // Set even when the manifest lists nothing: the file was found, so it is not read again before
    // reset_process_caches, and the empty index is reported once.
    cat.manifest_loaded = true;
    if (cat.index.empty()) {
        eng::Log::error(LOG_CLASS, "Items manifest lists no items: " + path);
    }
}

// Says whether the catalogue is complete enough to play: a manifest was read, it has items, none
// of its paths escapes the content folder, and each listed definition loads. The templates loaded
// here stay cached, so later calls read just the files that failed before.
bool ItemsDatabase::catalogue_ready() {
    prewarm_templates();
    Catalogue& cat = catalogue();
    if (!cat.manifest_loaded || cat.index.empty() || cat.escaping_entries > 0) {
        return false;
    }
    // Every listed item is read now rather than when a run first asks for it: a run that would
    // silently lack one (the start ball among them) is worse than not starting. Each broken file
    // gets its one line from the load.
    std::vector<const ItemManifestEntry*> entries;
    for (const std::vector<ItemManifestEntry>* kind : {&cat.balls, &cat.pegs, &cat.relics, &cat.buckets}) {
        for (const ItemManifestEntry& entry : *kind) {
            // Pointers into the kind lists are enough, because nothing below adds to or clears
            // those lists.
            entries.push_back(&entry);
        }
    }
    // Reading and parsing the files is most of a start's own work and needs nothing shared, so it
    // is spread over a few threads; the definitions are then made, checked and reported on this
    // one in the manifest's order, as one by one.
    std::vector<std::optional<std::string>> paths(entries.size());
    std::vector<ParsedDefinition> parsed(entries.size());
    std::vector<size_t> to_read;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Files already loaded are not read again. Paths are resolved here, before the threads
        // start, because definition_path may write to the shared path cache.
        if (cat.templates.count(entries[i]->path) == 0) {
            paths[i] = definition_path(entries[i]->path);
            to_read.push_back(i);
        }
    }
    // The readers count through to_read, but results go to the entry's own position: if just
    // entries 2 and 5 need reading, k = 1 fills parsed[5]. The loop below can then use one index
    // for both.
    read_spread(to_read.size(),
                [&](size_t k) { parsed[to_read[k]] = parse_definition_file(paths[to_read[k]]); });
    bool all_loaded = true;
    for (size_t i = 0; i < entries.size(); ++i) {
        const ItemManifestEntry& entry = *entries[i];
        auto cached = cat.templates.find(entry.path);
        // Also catches a second entry with the same path, whose template was stored earlier in
        // this loop.
        if (cached != cat.templates.end()) {
            all_loaded = cached->second != nullptr && all_loaded;
            continue;
        }
        std::string fault;
        ItemRef definition = definition_from_parsed(parsed[i], entry.path, fault);
        // The load stands left of the && so that it runs even after an earlier failure; the other
        // way round, the first broken file would stop the rest from being loaded and reported.
        all_loaded = keep_entry(entry, std::move(definition), std::move(fault)) != nullptr && all_loaded;
    }
    return all_loaded;
}

// Builds the common ball and peg pools ahead of their first draw, the peg one being what
// starting_peg_roll asks for. This selects manifest entries and loads no definition files.
void ItemsDatabase::prewarm_startup_random_pools() {
    prewarm_templates();
    random_pool(true, {Item::Rarity::COMMON});
    random_pool(false, {Item::Rarity::COMMON});
}

const std::vector<ItemManifestEntry>& ItemsDatabase::get_ball_entries() {
    // As in the three getters that follow, the manifest is asked for first; the list is empty if
    // it is missing or names no item of the kind.
    prewarm_templates();
    return catalogue().balls;
}

const std::vector<ItemManifestEntry>& ItemsDatabase::get_peg_entries() {
    prewarm_templates();
    return catalogue().pegs;
}

const std::vector<ItemManifestEntry>& ItemsDatabase::get_relic_entries() {
    prewarm_templates();
    return catalogue().relics;
}

const std::vector<ItemManifestEntry>& ItemsDatabase::get_bucket_entries() {
    prewarm_templates();
    return catalogue().buckets;
}

const ItemManifestEntry* ItemsDatabase::get_entry_by_catalog_id(std::string_view catalog_id) {
    prewarm_templates();
    const auto& index = catalogue().index;
    auto found = index.find(std::string(catalog_id));
    // The pointer leads into the index. It is lost when reset_process_caches or a new read of the
    // manifest empties that index, so it should not be kept across either.
    return found != index.end() ? &found->second : nullptr;
}

// Gives the shared template for an entry, reading the file on first use. Every caller gets the
// same object, so an item meant for a run has to be cloned first, as _random_from_pool does.
ItemRef ItemsDatabase::load_entry(const ItemManifestEntry& entry) {
    Catalogue& cat = catalogue();
    auto cached = cat.templates.find(entry.path);
    if (cached != cat.templates.end()) {
        return cached->second;
    }
    std::string fault;
    ItemRef definition = read_definition(entry.path, fault);
    return keep_entry(entry, std::move(definition), std::move(fault));
}

bool ItemsDatabase::is_template_cached(const std::string& path) {
    return catalogue().templates.count(path) > 0;
}

// Asks about the shop and reward pools alone; the id need not be in the manifest.
bool ItemsDatabase::has_pool_membership(const std::string& catalog_id) {
    ensure_membership_loaded();
    return catalogue().shop_or_reward_ids.count(catalog_id) > 0;
}

std::string ItemsDatabase::rarity_key(const std::vector<Item::Rarity>& rarities) {
    if (rarities.empty()) {
        return "*";
    }
    std::vector<std::string> texts;
    texts.reserve(rarities.size());
    for (Item::Rarity rarity : rarities) {
        texts.push_back(std::to_string(static_cast<int>(rarity)));
    }
    // Sorting makes the key independent of the caller's order: rarities numbered 2 and 0 give
    // "0,2" either way and share one cached pool. Repeats are not removed, so 0 and 0 give "0,0",
    // a separate pool with the same entries as "0".
    std::sort(texts.begin(), texts.end());
    std::string key;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) {
            key += ",";
        }
        key += texts[i];
    }
    return key;
}

RuleFactory& ItemsDatabase::rule_factory() {
    // Every family is registered on first use, so the catalogue reads its own content whether or
    // not start-up has run (tools, tests).
    static RuleFactory& factory = []() -> RuleFactory& {
        static RuleFactory instance;
        // Registration is part of the initialiser, so it happens once and is finished before
        // anyone receives the factory. reset_process_caches leaves the factory as it is.
        register_rule_families(instance);
        return instance;
    }();
    return factory;
}

// Loads a file that need not be in the manifest: the result is neither compared with an entry nor
// cached, so each call reads the file again and gives a separate item.
ItemRef ItemsDatabase::load_definition(const std::string& content_relative_path) {
    std::string fault;
    ItemRef item = read_definition(content_relative_path, fault);
    if (!item) {
        eng::Log::error(LOG_CLASS, "cannot load item file " + eng::Log::printable(content_relative_path) +
                                       " (" + fault + ")");
    }
    return item;
}

// Does the steps of a load one after the other and logs no failure itself; load_definition and
// load_entry each put the fault into their own message.
ItemRef ItemsDatabase::read_definition(const std::string& content_relative_path, std::string& fault) {
    return definition_from_parsed(parse_definition_file(definition_path(content_relative_path)),
                                  content_relative_path, fault);
}

// Builds a new item from parsed content. The kind decides the class and its special fields, then
// the shared fields are filled, and the rules come last. Null means the kind is not known; faults
// in the rules go to rule_faults and do not stop the item from being returned.
ItemRef ItemsDatabase::make_definition(const eng::Dictionary& data, const std::string& file,
                                       std::vector<std::string>* rule_faults) {
    const std::optional<ItemType::Type> kind = kind_from_text(read_text(data, "kind", ""));
    if (!kind) {
        return nullptr;
    }
    ItemRef item;
    switch (*kind) {
        case ItemType::Type::BALL: {
            auto ball = std::make_shared<BallItem>();
            // Most fallbacks are the values the new object already has, so a field left out of the
            // file keeps the class's own default.
            ball->damage = read_real(data, "damage", ball->damage);
            ball->score_value = read_real(data, "score_value", ball->score_value);
            ball->hide_border = read_bool(data, "hide_border", ball->hide_border);
            ball->is_3d = read_bool(data, "is_3d", ball->is_3d);
            ball->can_be_copied = read_bool(data, "can_be_copied", ball->can_be_copied);
            ball->immune_to_peg_destroy =
                read_bool(data, "immune_to_peg_destroy", ball->immune_to_peg_destroy);
            ball->bucket_score_enabled = read_bool(data, "bucket_score_enabled", ball->bucket_score_enabled);
            ball->effect_chance_scale = read_real(data, "effect_chance_scale", ball->effect_chance_scale);
            ball->trail_preset = BallItem::trail_preset_from_text(read_text(data, "trail_preset", ""));
            ball->contact_effect = BallItem::contact_effect_from_text(read_text(data, "contact_effect", ""));
            ball->springy_squish = read_bool(data, "springy_squish", ball->springy_squish);
            ball->marked_bucket_guide = read_bool(data, "marked_bucket_guide", ball->marked_bucket_guide);
            ball->teleport_immune = read_bool(data, "teleport_immune", ball->teleport_immune);
            item = ball;
            break;
        }
        case ItemType::Type::PEG: {
            auto peg = std::make_shared<PegItem>();
            peg->health = read_real(data, "health", peg->health);
            // Has to follow the health line, since its fallback uses the value just read: health
            // 30 without max_health gives a maximum of at least 30, and more if the class default
            // is higher. A max_health in the file is taken as written.
            peg->max_health = read_real(data, "max_health", std::max(peg->max_health, peg->health));
            peg->has_health = read_bool(data, "has_health", peg->has_health);
            peg->board_slot_empty = read_bool(data, "board_slot_empty", peg->board_slot_empty);
            // Only a definition that says so is the empty peg, though a fresh PegItem is one.
            peg->empty_peg = read_bool(data, "empty_peg", false);
            // The item's file is passed along so that a broken effect can be reported with the key
            // and the item that named it.
            peg->ambient_vfx_config = read_effect_config(data, "ambient_vfx_config", file);
            peg->hit_vfx_config = read_effect_config(data, "hit_vfx_config", file);
            peg->destroy_vfx_config = read_effect_config(data, "destroy_vfx_config", file);
            item = peg;
            break;
        }
        case ItemType::Type::BUCKET: {
            auto bucket = std::make_shared<BucketItem>();
            bucket->empty_bucket = read_bool(data, "empty_bucket", bucket->empty_bucket);
            item = bucket;
            break;
        }
        case ItemType::Type::RELIC: {
            auto relic = std::make_shared<RelicItem>();
            relic->set_active_in_bag(read_bool(data, "active_in_bag", relic->active_in_bag()));
            item = relic;
            break;
        }
        default:
            return nullptr;
    }
    // Keeps the type number in step with the class created above; add_item switches on this number
    // and keep_entry compares it with the manifest.
    item->item_type = *kind;
    item->catalog_id = read_text(data, "catalog_id", "");
    item->display_name = read_text(data, "display_name", item->display_name);
    item->description_key = read_text(data, "description_key", "");
    item->shop_cost = read_real(data, "shop_cost", item->shop_cost);
    item->multiplier_value = read_real(data, "multiplier_value", item->multiplier_value);
    item->level = read_int(data, "level", item->level);
    item->upgrade_cost = read_real(data, "upgrade_cost", item->upgrade_cost);
    item->rarity = rarity_from_variant(data.get("rarity"));
    item->tags = tags_from_variant(data.get("tags"));
    item->unique = read_bool(data, "unique", item->unique);
    item->keyword_ids = read_texts(data, "keyword_ids");
    item->behavior_keyword_ids = read_texts(data, "behavior_keyword_ids");
    item->sellable = read_bool(data, "sellable", item->sellable);
    item->removable_from_board = read_bool(data, "removable_from_board", item->removable_from_board);
    item->prewarm_vfx_ids = read_texts(data, "prewarm_vfx");
    item->crit_styled_multipliers = read_bool(data, "crit_styled_multipliers", item->crit_styled_multipliers);
    item->initial_imperishable_charges = read_int(data, "initial_imperishable_charges", 0);

    const eng::Variant rules = data.get("rules");
    // Without a "rules" field the item keeps the list it was constructed with.
    if (!rules.is_null()) {
        item->rules =
            rule_factory().make_rules_from_content(rules, file, "rules", RuleContentFaults(rule_faults));
    }
    return item;
}

// Makes the manifest record for a definition without building the item or its rules. Kind, rarity
// and tags go through the same parsers as in make_definition; kind and catalog_id have to agree
// with the definition or keep_entry will refuse the file later.
ItemManifestEntry ItemsDatabase::make_manifest_entry(const eng::Dictionary& data, const std::string& path) {
    ItemManifestEntry entry;
    entry.path = path;
    const std::optional<ItemType::Type> kind = kind_from_text(read_text(data, "kind", ""));
    // -1 marks an unknown kind, which puts the entry in no kind's list.
    entry.item_type = kind ? static_cast<int64_t>(*kind) : -1;
    entry.display_name = read_text(data, "display_name", "Item");
    entry.shop_cost = read_real(data, "shop_cost", 0.0);
    entry.multiplier_value = read_real(data, "multiplier_value", 1.0);
    // Written in its clamped, numeric form, the one random_pool compares with.
    entry.rarity = static_cast<int64_t>(rarity_from_variant(data.get("rarity")));
    for (Item::Tag tag : tags_from_variant(data.get("tags"))) {
        entry.tags.push_back(static_cast<int64_t>(tag));
    }
    entry.catalog_id = read_text(data, "catalog_id", "");
    entry.unique = read_bool(data, "unique", false);
    return entry;
}

void ItemsDatabase::reset_process_caches() {
    // Assigning a fresh catalogue drops the lists, templates, pools, paths and both load flags at
    // once, so the next lookup reads the manifest again. Items already handed out live on through
    // their shared pointers, but pointers to entries do not.
    catalogue() = Catalogue{};
    // Membership is derived from this configuration, so its cache has to go too or the old pools
    // would come back on the next query.
    OfferPoolConfig::reset_cache();
}

// ---- lookups ------------------------------------------------------------------------------------

ItemRef ItemsDatabase::get_template_by_catalog_id(std::string_view catalog_id) const {
    const ItemManifestEntry* entry = get_entry_by_catalog_id(catalog_id);
    // This is the shared template and not a copy; null covers both an unknown id and a file that
    // failed to load.
    return entry != nullptr ? load_entry(*entry) : nullptr;
}

std::shared_ptr<BallItem> ItemsDatabase::get_ball_template_by_catalog_id(std::string_view catalog_id) const {
    // Searching the ball list instead of the index means an id that belongs to another kind gives
    // null. The first entry with the id decides, even if its file fails to load.
    for (const ItemManifestEntry& entry : get_ball_entries()) {
        if (entry.catalog_id == catalog_id) {
            return as_kind<BallItem>(load_entry(entry));
        }
    }
    return nullptr;
}

std::shared_ptr<PegItem> ItemsDatabase::get_peg_template_by_catalog_id(std::string_view catalog_id) const {
    for (const ItemManifestEntry& entry : get_peg_entries()) {
        if (entry.catalog_id == catalog_id) {
            return as_kind<PegItem>(load_entry(entry));
        }
    }
    return nullptr;
}

namespace {

std::vector<ItemRef> load_all(const std::vector<ItemManifestEntry>& entries) {
    std::vector<ItemRef> items;
    items.reserve(entries.size());
    for (const ItemManifestEntry& entry : entries) {
        // Definitions that fail to load are left out, so positions here need not match those in
        // the entry list.
        if (ItemRef item = ItemsDatabase::load_entry(entry)) {
            items.push_back(std::move(item));
        }
    }
    return items;
}

}  // namespace

std::vector<ItemRef> ItemsDatabase::ball_templates() const {
    return load_all(get_ball_entries());
}

std::vector<ItemRef> ItemsDatabase::peg_templates() const {
    return load_all(get_peg_entries());
}

std::vector<ItemRef> ItemsDatabase::relic_templates() const {
    return load_all(get_relic_entries());
}

// ---- the run's items ----------------------------------------------------------------------------

ItemRef ItemsDatabase::get_item_by_id(std::string_view item_id) const {
    if (run_state == nullptr) {
        return nullptr;
    }
    for (const ItemRef& item : run_state->item_pool) {
        if (item && item->id() == item_id) {
            return item;
        }
    }
    return nullptr;
}

std::shared_ptr<BallItem> ItemsDatabase::get_ball_by_id(std::string_view item_id) const {
    return as_kind<BallItem>(get_item_by_id(item_id));
}

std::shared_ptr<PegItem> ItemsDatabase::get_peg_by_id(std::string_view item_id) const {
    return as_kind<PegItem>(get_item_by_id(item_id));
}

std::shared_ptr<RelicItem> ItemsDatabase::get_relic_by_id(std::string_view item_id) const {
    return as_kind<RelicItem>(get_item_by_id(item_id));
}

std::vector<std::shared_ptr<BallItem>> ItemsDatabase::get_equipped_balls() const {
    std::vector<std::shared_ptr<BallItem>> balls;
    if (run_state == nullptr) {
        return balls;
    }
    // Follows the equip order. An id without an owned ball behind it is skipped, so the result can
    // be shorter than equipped_ball_ids and its positions need not be slot numbers.
    for (const std::string& id : run_state->equipped_ball_ids) {
        if (auto ball = get_ball_by_id(id)) {
            balls.push_back(std::move(ball));
        }
    }
    return balls;
}

std::vector<std::shared_ptr<PegItem>> ItemsDatabase::get_equipped_pegs() const {
    std::vector<std::shared_ptr<PegItem>> pegs;
    if (run_state == nullptr) {
        return pegs;
    }
    // Pegs come in the order of the layout entries, not by board position; a placement whose peg
    // is no longer owned is skipped.
    for (const RunState::PegPlacement& placement : run_state->peg_layout) {
        if (auto peg = get_peg_by_id(placement.item_id)) {
            pegs.push_back(std::move(peg));
        }
    }
    return pegs;
}

namespace {

// Walks the relics of the pool that are active in the bag and not equipped, in pool order, until
// `visit(item, relic)` returns true. Every action on the board asks, and the pool is mostly pegs
// and balls: those are passed over by the address of their class's type info, without a cast or a
// name comparison (a class met under another address still reaches the cast, which decides the
// same).
template <class Visit>
bool any_active_bag_relic(const std::vector<ItemRef>& pool, const std::vector<std::string>& equipped,
                          Visit&& visit) {
    const std::type_info* const peg_kind = &typeid(PegItem);
    const std::type_info* const ball_kind = &typeid(BallItem);
    for (const ItemRef& item : pool) {
        Item* held = item.get();
        if (held == nullptr) {
            continue;
        }
        // typeid on the object gives its exact class, so a class derived from PegItem or BallItem
        // is not caught by the test below; it goes on to the dynamic_cast, which gives null for
        // it.
        const std::type_info* kind = &typeid(*held);
        if (kind == peg_kind || kind == ball_kind) {
            continue;
        }
        RelicItem* relic =
            kind == &typeid(RelicItem) ? static_cast<RelicItem*>(held) : dynamic_cast<RelicItem*>(held);
        // The equipped ids are searched last, after the cheaper tests. An equipped relic is left
        // out here, which keeps it from counting twice when equipped and bag relics are visited
        // together.
        if (relic == nullptr || !relic->active_in_bag() ||
            std::find(equipped.begin(), equipped.end(), relic->id()) != equipped.end()) {
            continue;
        }
        if (visit(item, *relic)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Gives the relics of the run, reading them anew just when something they depend on has changed.
// The run must not be null here; the callers test that first.
const ItemsDatabase::RelicView& ItemsDatabase::_relic_view() const {
    const RelicView& view = _relics;
    // The view holds pool positions and plain pointers, so it may be used only while the pool, the
    // equipped ids and the relics' bag switches are as they were when it was read. A new input to
    // the view needs its own comparison here.
    if (view.known && view.pool_stamp == run_state->item_pool.stamp() &&
        view.equipped_stamp == run_state->equipped_relic_ids.stamp() &&
        view.switch_writes == RelicItem::bag_switch_writes()) {
        return view;
    }
    return _read_relic_view();
}

// Rebuilds both lists in place. For a pool of ball, relic A, peg, relic B with B equipped and A
// active in the bag, equipped becomes B at position 3 and bag becomes A at position 1.
const ItemsDatabase::RelicView& ItemsDatabase::_read_relic_view() const {
    RelicView& view = _relics;
    const std::vector<ItemRef>& pool = run_state->item_pool;
    view.switch_writes = RelicItem::bag_switch_writes();
    view.pool_stamp = run_state->item_pool.stamp();
    view.equipped_stamp = run_state->equipped_relic_ids.stamp();
    view.equipped.clear();
    for (const std::string& id : run_state->equipped_relic_ids) {
        // The first owned item under the id, as get_relic_by_id finds it.
        for (size_t at = 0; at < pool.size(); ++at) {
            if (pool[at] && pool[at]->id() == id) {
                if (auto* relic = dynamic_cast<RelicItem*>(pool[at].get())) {
                    view.equipped.push_back({at, relic});
                }
                // The search ends at the first match even if that item is not a relic, so a later
                // relic with the same id is not taken.
                break;
            }
        }
    }
    view.bag.clear();
    any_active_bag_relic(pool, run_state->equipped_relic_ids, [&](const ItemRef& item, RelicItem& relic) {
        // The position is worked out from the item's address, which is right because the walk
        // passes references into this same pool and not copies.
        view.bag.push_back({static_cast<size_t>(&item - pool.data()), &relic});
        // False keeps the walk going; true would end it at the first relic.
        return false;
    });
    view.known = true;
    // The counter is shared by all databases, so no two reads of a view carry the same number,
    // whichever run they belong to.
    static uint64_t next_stamp = 0;
    view.stamp = ++next_stamp;
    return view;
}

std::vector<std::shared_ptr<RelicItem>> ItemsDatabase::get_equipped_relics() const {
    std::vector<std::shared_ptr<RelicItem>> relics;
    if (run_state == nullptr) {
        return relics;
    }
    const RelicView& view = _relic_view();
    relics.reserve(view.equipped.size());
    for (const RelicView::Relic& found : view.equipped) {
        // The aliasing constructor pairs the pool's ownership with the relic pointer found
        // earlier: the item stays alive as with a cast shared pointer, but without a dynamic cast
        // per relic.
        relics.emplace_back(run_state->item_pool[found.at], found.relic);
    }
    return relics;
}

std::vector<std::shared_ptr<RelicItem>> ItemsDatabase::get_active_bag_relics() const {
    std::vector<std::shared_ptr<RelicItem>> relics;
    if (run_state == nullptr) {
        return relics;
    }
    const RelicView& view = _relic_view();
    relics.reserve(view.bag.size());
    for (const RelicView::Relic& found : view.bag) {
        relics.emplace_back(run_state->item_pool[found.at], found.relic);
    }
    return relics;
}

// Appends without clearing out and returns the number of equipped relics, so the caller can find
// the border. If out held 2 and the run has 3 equipped and 1 in the bag, out ends with 6, the
// result is 3 and the bag part starts at 2 + 3 = 5.
size_t ItemsDatabase::append_equipped_then_bag_relics(std::vector<std::shared_ptr<RelicItem>>& out) const {
    if (run_state == nullptr) {
        return 0;
    }
    const RelicView& view = _relic_view();
    out.reserve(out.size() + view.equipped.size() + view.bag.size());
    for (const RelicView::Relic& found : view.equipped) {
        out.emplace_back(run_state->item_pool[found.at], found.relic);
    }
    for (const RelicView::Relic& found : view.bag) {
        out.emplace_back(run_state->item_pool[found.at], found.relic);
    }
    return view.equipped.size();
}

// Visits equipped relics first, then those active in the bag, until the callback returns true. The
// visitor arrives as an untyped pointer with a function that knows its type, so visit has to match
// what call expects.
bool ItemsDatabase::_any_equipped_or_bag_relic(void* visit, bool (*call)(void*, const RelicItem&)) const {
    if (run_state == nullptr) {
        return false;
    }
    const RelicView& view = _relic_view();
    // A run without relics is asked too, several times a hit: nothing to visit, nothing saved.
    if (view.equipped.empty() && view.bag.empty()) {
        return false;
    }
    return _visit_relics(view, visit, call);
}

bool ItemsDatabase::_visit_relics(const RelicView& view, void* visit,
                                  bool (*call)(void*, const RelicItem&)) const {
    // By position and against the current sizes: a visit that changed the run would read the
    // view made again, never one that went away under it.
    for (size_t i = 0; i < view.equipped.size(); ++i) {
        if (call(visit, *view.equipped[i].relic)) {
            return true;
        }
    }
    for (size_t i = 0; i < view.bag.size(); ++i) {
        if (call(visit, *view.bag[i].relic)) {
            return true;
        }
    }
    return false;
}

// Lists every slot once from the middle outwards, the left one first at equal distance. Five slots
// give 2, 1, 3, 0, 4 and four slots give 1, 2, 0, 3; zero or fewer give an empty list.
std::vector<int64_t> ItemsDatabase::centre_out_slot_order(int64_t total_slots) {
    std::vector<int64_t> order;
    if (total_slots <= 0) {
        return order;
    }
    order.reserve(static_cast<size_t>(total_slots));
    // With an odd count both centres are the same slot (2 and 2 for five); with an even count they
    // are neighbours (1 and 2 for four).
    const int64_t left_centre = (total_slots - 1) / 2;
    const int64_t right_centre = total_slots / 2;
    for (int64_t d = 0; d < total_slots; ++d) {
        const int64_t left = left_centre - d;
        if (left >= 0) {
            order.push_back(left);
        }
        const int64_t right = right_centre + d;
        // The two sides meet only at distance 0 of an odd count, where this keeps the centre from
        // being listed twice.
        if (right != left && right < total_slots) {
            order.push_back(right);
        }
    }
    return order;
}

// Puts the item itself, not a clone, into the run's pool, runs its acquired rule and then equips
// it if asked and if there is room. An item that finds no free slot stays in the pool unequipped.
void ItemsDatabase::add_item(const ItemRef& item, bool auto_equip) {
    if (!item || run_state == nullptr) {
        return;
    }
    // Runs before the item enters the pool and before its acquired rule, so that both meet it with
    // its starting values.
    item->apply_initial_runtime_values();
    run_state->register_permanent_item_seen(item.get());
    run_state->item_pool.push_back(item);
    const std::string item_id = item->id();
    {
        RunLoadoutService loadout(run_state, this);
        // The rule is dispatched by id, so the item has to be in the pool by now.
        loadout.dispatch_item_acquired_rule(item_id);
    }
    // The pool is asked again because the acquired rule may have changed the run; an item that is
    // gone must not leave its id in a slot.
    if (!auto_equip || !get_item_by_id(item_id)) {
        return;
    }
    switch (item->item_type) {
        case ItemType::Type::BALL:
            // The cast guards against an item whose type number does not fit its class, as in the
            // two cases below. The size is checked before adding, so the ball count does not pass
            // balls_per_run here.
            if (dynamic_cast<BallItem*>(item.get()) != nullptr &&
                static_cast<int64_t>(run_state->equipped_ball_ids.size()) < run_state->balls_per_run()) {
                run_state->equipped_ball_ids.push_back(item_id);
            }
            break;
        case ItemType::Type::PEG: {
            if (dynamic_cast<PegItem*>(item.get()) == nullptr) {
                break;
            }
            // Takes the free slot nearest the centre: with five slots and 2 and 1 taken, the peg
            // goes to 3. If all are taken the loop ends without a placement.
            for (int64_t slot : centre_out_slot_order(run_state->total_peg_slots)) {
                const bool taken =
                    std::any_of(run_state->peg_layout.begin(), run_state->peg_layout.end(),
                                [&](const RunState::PegPlacement& p) { return p.position == slot; });
                if (!taken) {
                    run_state->peg_layout.push_back({item_id, slot});
                    break;
                }
            }
            break;
        }
        case ItemType::Type::RELIC: {
            auto* relic = dynamic_cast<RelicItem*>(item.get());
            // A relic that is active in the bag already works from there, so it does not use up
            // one of the relic slots.
            if (relic == nullptr || relic->active_in_bag() ||
                static_cast<int64_t>(run_state->equipped_relic_ids.size()) >= run_state->relic_slots) {
                break;
            }
            RunLoadoutService loadout(run_state, this);
            // Goes through the loadout service instead of writing the id directly; the current
            // count as target position puts the relic behind those already equipped.
            loadout.move_relic_to_equipped(item_id, RunLoadoutService::SOURCE_RELIC_INVENTORY, -1,
                                           static_cast<int64_t>(run_state->equipped_relic_ids.size()));
            break;
        }
        default:
            break;
    }
}

// Picks one entry of the pool with equal chance and gives a clone, so changes to it do not reach
// the shared template. The pool follows the manifest's order, so reordering the manifest changes
// which item a given draw picks.
ItemRef ItemsDatabase::_random_from_pool(bool balls, const std::vector<Item::Rarity>& rarities,
                                         eng::Rng* rng) {
    const std::vector<ItemManifestEntry>& pool = random_pool(balls, rarities);
    // Returns before the generator is used, so an empty pool leaves the caller's stream where it
    // was.
    if (pool.empty()) {
        return nullptr;
    }
    eng::Rng& generator = rng != nullptr ? *rng : eng::Rng::global();
    // Both ends of the range are included, hence the - 1.
    const int64_t index = generator.randi_range(0, static_cast<int64_t>(pool.size()) - 1);
    ItemRef definition = load_entry(pool[static_cast<size_t>(index)]);
    return definition ? definition->clone_item() : nullptr;
}

ItemRef ItemsDatabase::get_random_ball(const std::vector<Item::Rarity>& rarities, eng::Rng* rng) const {
    return _random_from_pool(true, rarities, rng);
}

ItemRef ItemsDatabase::get_random_peg(const std::vector<Item::Rarity>& rarities, eng::Rng* rng) const {
    return _random_from_pool(false, rarities, rng);
}

std::function<ItemRef(eng::Rng&)> ItemsDatabase::starting_peg_roll() const {
    // The function keeps a pointer to this database, so it must not be called after the database
    // is gone.
    return [this](eng::Rng& stream) { return get_random_peg({Item::Rarity::COMMON}, &stream); };
}

// ---- rules --------------------------------------------------------------------------------------

void ItemsDatabase::setup_item_rules(RuleRegistry& registry, Item& item) {
    for (size_t i = 0; i < item.rules.size(); ++i) {
        if (item.rules[i]) {
            // The index is the rule's place in the item's list; empty places are skipped without
            // renumbering, so rule 2 stays 2 even if place 1 is empty.
            item.rules[i]->setup_rules(registry, &item, static_cast<int64_t>(i));
        }
    }
    KeywordRegistry::setup_item_keyword_rules(registry, &item);
}

void ItemsDatabase::refresh_generated_rules(GameplayBoard* board) {
    for (const std::shared_ptr<PegItem>& peg : get_equipped_pegs()) {
        // A copy: the hook may replace the peg's rule list while it is walked.
        const std::vector<std::shared_ptr<ItemRule>> rules = peg->rules;
        for (const std::shared_ptr<ItemRule>& rule : rules) {
            // Only rules that also implement GeneratedRulesSource take part; for the others the
            // cast gives null.
            if (auto* source = dynamic_cast<GeneratedRulesSource*>(rule.get())) {
                source->refresh_generated_rules(*peg, this, board);
            }
        }
    }
}

// Makes a new registry from the global keywords and everything that takes effect in the run:
// equipped balls, pegs and relics, then the relics active in the bag. Owned items outside these
// groups add no rules. Only the registry is new: the keyword passives go into the run's own value
// store.
std::shared_ptr<RuleRegistry> ItemsDatabase::build_rule_registry(GameplayBoard* board) {
    auto registry = std::make_shared<RuleRegistry>();
    // Without a run there is no store, and the keyword passives are given null; the item lists
    // below are empty in that case.
    RuleValueStore* store = run_state != nullptr ? &run_state->ensure_rule_value_store() : nullptr;
    // Has to come before the pegs are registered, because it may replace their rule lists and the
    // registry would otherwise be filled from the old ones.
    refresh_generated_rules(board);
    KeywordRegistry::setup_global_keyword_rules(*registry);
    KeywordRegistry::setup_global_keyword_passives(store);
    auto add = [&](Item& item) {
        setup_item_rules(*registry, item);
        KeywordRegistry::setup_item_keyword_passives(store, &item);
    };
    for (const auto& ball : get_equipped_balls()) {
        add(*ball);
    }
    for (const auto& peg : get_equipped_pegs()) {
        add(*peg);
    }
    for (const auto& relic : get_equipped_relics()) {
        add(*relic);
    }
    // These relics are not among the equipped ones, so no relic is registered by both loops.
    for (const auto& relic : get_active_bag_relics()) {
        add(*relic);
    }
    return registry;
}

}  // namespace game
