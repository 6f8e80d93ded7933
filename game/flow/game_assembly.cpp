/*
 * Puts the process-wide rule set in place, passes start-up and the content check on to
 * AppServices, fills a stage's scene registry and reports what has been registered. Both start and
 * check_content install the rule factory first, so AppServices runs with the keyword rules'
 * factory already set. The class keeps no state of its own: what it changes is in KeywordRegistry
 * and in the registry passed to it. For a report, describe gathers plain data and
 * print_description writes it out as JSON.
 */
#include "game/flow/game_assembly.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/array.h"
#include "engine/core/json.h"
#include "game/actions/commands/command_handler_registry.h"
#include "game/board/register_board_scenes.h"
#include "game/flow/app_services.h"
#include "game/flow/register_flow_scenes.h"
#include "game/flow/register_shop_scenes.h"
#include "game/items/item_rule.h"
#include "game/items/keywords/keyword_registry.h"
#include "game/items/rules/rule_factory.h"
#include "game/run/collection_progress_service.h"
#include "game/run/items_database.h"
#include "game/screens/register_front_door_scenes.h"

namespace game {

namespace {

eng::Array texts(const std::vector<std::string>& values) {
    eng::Array out;
    for (const std::string& value : values) {
        out.push_back(value);
    }
    return out;
}

// Compares addresses, not contents: "catalogue" means the keyword registry holds the very object
// that ItemsDatabase::rule_factory() returns, "other" means a different factory, and "none" means
// no factory has been set.
const char* keyword_factory_name() {
    const RuleFactory* factory = KeywordRegistry::rule_factory();
    if (factory == nullptr) {
        return "none";
    }
    return factory == &ItemsDatabase::rule_factory() ? "catalogue" : "other";
}

}  // namespace

void GameAssembly::register_rules() {
    // The catalogue's factory registers every family on first use; the keyword rules are made by
    // the same factory so that a keyword may name any rule class an item may.
    KeywordRegistry::set_rule_factory(&ItemsDatabase::rule_factory());
}

bool GameAssembly::start(const std::vector<std::string>& args, bool headless) {
    register_rules();
    return AppServices::start(args, headless);
}

void GameAssembly::set_headless(bool headless) {
    CollectionProgressService::set_headless(headless);
}

bool GameAssembly::check_content() {
    register_rules();
    return AppServices::check_content();
}

void GameAssembly::register_scenes(eng::SceneRegistry& registry, HomeScreenNavigator* navigator) {
    register_board_scenes(registry);
    register_flow_scenes(registry);
    register_shop_scenes(registry);
    // The world effect scenes come with the front door: the home screen plays them too.
    register_front_door_scenes(registry, navigator);
}

eng::Dictionary GameAssembly::describe() {
    eng::Dictionary out;
    out.set("rule_classes", texts(ItemsDatabase::rule_factory().rule_classes()));
    out.set("keyword_rule_factory", keyword_factory_name());
    eng::Array keywords;
    for (const KeywordDefinitionRef& definition : KeywordRegistry::definitions()) {
        eng::Dictionary keyword;
        keyword.set("id", definition->keyword_id);
        keyword.set("item_register", definition->item_register);
        keyword.set("global_register", definition->global_register);
        keyword.set("auto_register", definition->auto_register);
        std::vector<std::string> classes;
        for (const ItemRuleRef& rule : definition->rules) {
            // A null rule becomes an empty string, so the list keeps one entry per rule and its
            // positions still match definition->rules.
            classes.push_back(rule ? rule->rule_class() : "");
        }
        keyword.set("rules", texts(classes));
        keywords.push_back(std::move(keyword));
    }
    out.set("keywords", std::move(keywords));
    // The dispatcher is made with a null argument just to read its handler types; no command is
    // sent through it.
    out.set("board_command_handlers",
            texts(CommandHandlerRegistry::make_board_dispatcher(nullptr)->handler_types()));
    out.set("loadout_command_handlers",
            texts(CommandHandlerRegistry::make_loadout_dispatcher(nullptr)->handler_types()));
    return out;
}

bool GameAssembly::is_describe_requested(const std::vector<std::string>& args) {
    // Matches a whole argument at any position; "--describe-assembly=1" would not count.
    return std::find(args.begin(), args.end(), ARG_DESCRIBE) != args.end();
}

int GameAssembly::print_description() {
    std::printf("%s\n", eng::Json::stringify(describe()).c_str());
    // Standard output may be fully buffered when it is a pipe, so the line is pushed out here
    // rather than left until exit.
    std::fflush(stdout);
    return 0;
}

}  // namespace game
