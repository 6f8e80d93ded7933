/*
 * Gathers shader requests in one process-wide list and the release in one flag. Each `take_` call
 * hands over what has gathered and resets it, so nothing is delivered twice.
 */
#include "engine/render/program_warmup.h"

#include <algorithm>
#include <utility>

namespace eng {

namespace {

std::vector<ProgramWarmup::Request>& pending() {
    static std::vector<ProgramWarmup::Request> requests;
    return requests;
}

bool g_release_compiler = false;

}  // namespace

void ProgramWarmup::request(ShaderRef shader, Kind kind) {
    if (shader == nullptr) {
        return;
    }
    std::vector<Request>& requests = pending();
    // Effects load their shader anew for each node: the same sources are one program.
    const bool asked = std::any_of(requests.begin(), requests.end(), [&](const Request& known) {
        return known.kind == kind && known.shader->vertex_source() == shader->vertex_source() &&
               known.shader->fragment_source() == shader->fragment_source();
    });
    // The kind counts too: the same sources asked for as TRIANGLES and as INSTANCES stay two
    // requests. Only requests not yet taken are compared.
    if (!asked) {
        requests.push_back({std::move(shader), kind});
    }
}

std::vector<ProgramWarmup::Request> ProgramWarmup::take_requests() {
    return std::exchange(pending(), {});
}

void ProgramWarmup::release_compiler_when_built() {
    g_release_compiler = true;
}

bool ProgramWarmup::take_compiler_release() {
    return std::exchange(g_release_compiler, false);
}

}  // namespace eng
