/*
 * Keeps one process-wide service pointer, which set_service replaces and is_scenario_active asks
 * only when it is not null.
 */
#include "game/run/test_scenario_interface.h"

namespace game {

namespace {
TestScenarioInterface* g_service = nullptr;
}  // namespace

TestScenarioInterface* TestScenarioInterface::service() {
    return g_service;
}

void TestScenarioInterface::set_service(TestScenarioInterface* service) {
    g_service = service;
}

bool TestScenarioInterface::is_scenario_active() {
    return g_service != nullptr && g_service->has_active_scenario();
}

}  // namespace game
