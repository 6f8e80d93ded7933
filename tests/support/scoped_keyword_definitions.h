#pragma once

#include <fstream>
#include <map>
#include <string>

#include "game/flow/game_assembly.h"
#include "game/items/keywords/keyword_registry.h"
#include "tests/support/scoped_temp_dir.h"

namespace test {

/// The process-wide keyword registry loaded from the given definitions (file name without
/// ".json" → its JSON text) instead of the shipped ones, for as long as this lives. On
/// destruction the registry forgets them and the game's factory is set again, so the next use
/// loads the shipped definitions as start-up left them.
class ScopedKeywordDefinitions {
public:
    explicit ScopedKeywordDefinitions(const std::map<std::string, std::string>& files) {
        game::KeywordRegistry::reset();
        game::GameAssembly::register_rules();
        for (const auto& [name, json] : files) {
            std::ofstream(_dir.file(name + ".json")) << json;
        }
        game::KeywordRegistry::load_from(_dir.path());
    }
    ~ScopedKeywordDefinitions() {
        game::KeywordRegistry::reset();
        game::GameAssembly::register_rules();
    }
    ScopedKeywordDefinitions(const ScopedKeywordDefinitions&) = delete;
    ScopedKeywordDefinitions& operator=(const ScopedKeywordDefinitions&) = delete;

private:
    ScopedTempDir _dir;
};

}  // namespace test
