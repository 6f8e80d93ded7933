// The tree walk of every tick on a board-sized tree: most nodes are plain containers, sprites and
// labels with no per-frame work, a few tick, and the moving ones ask for their global transform.
// The walk should cost in proportion to the nodes that work, not to the size of the tree.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/scene/node.h"
#include "engine/scene/stage.h"

namespace {

class TickingNode : public eng::Node {
public:
    using Node::Node;
    void update(double delta) override {
        // What a ball's visual does each frame: keep upright on screen while its parent turns.
        set_global_rotation(0.0);
        benchmark::DoNotOptimize(delta);
    }
    void physics_update(double delta) override { set_position(get_position() + eng::Vector2(delta, 0.0)); }
};

// `plain` nodes spread over a few levels under the scene, `ticking` of them doing work.
struct BoardTree {
    eng::Stage stage;
    std::vector<eng::Node*> movers;

    BoardTree(int plain, int ticking) {
        eng::Node* scene = stage.change_scene(std::make_unique<eng::Node>("Scene"));
        std::vector<eng::Node*> groups;
        for (int g = 0; g < 8; ++g) {
            eng::Node* group = scene->make_child<eng::Node>("Group");
            for (int s = 0; s < 4; ++s) {
                groups.push_back(group->make_child<eng::Node>("Sub"));
            }
        }
        for (int i = 0; i < plain; ++i) {
            groups[static_cast<size_t>(i) % groups.size()]->make_child<eng::Node>("Plain");
        }
        for (int i = 0; i < ticking; ++i) {
            eng::Node* body = groups[static_cast<size_t>(i) % groups.size()]->make_child<eng::Node>("Body");
            body->set_rotation(0.1 * i);
            movers.push_back(body);
            body->make_child<TickingNode>("Visual");
        }
    }
};

void BM_StageTickMostlyIdleTree(benchmark::State& state) {
    BoardTree tree(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        for (eng::Node* body : tree.movers) {
            body->set_rotation(body->get_rotation() + 0.01);
        }
        tree.stage.process_physics(eng::Stage::PHYSICS_STEP);
        tree.stage.process_frame(eng::Stage::PHYSICS_STEP);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StageTickMostlyIdleTree)->Args({400, 17})->Args({2000, 17})->Args({400, 100});

// The global position of a node six levels down, asked many times between moves (drawing, hit
// tests, the aim guide): cached, it costs the chain once per move.
void BM_GlobalTransformDeepChain(benchmark::State& state) {
    eng::Stage stage;
    eng::Node* node = stage.get_root();
    eng::Node* top = nullptr;
    for (int depth = 0; depth < 6; ++depth) {
        node = node->make_child<eng::Node>("Level");
        node->set_position({10.0, 5.0});
        node->set_rotation(0.1);
        if (top == nullptr) {
            top = node;
        }
    }
    double moved = 0.0;
    for (auto _ : state) {
        moved += 0.5;
        top->set_position({moved, 0.0});
        for (int ask = 0; ask < 8; ++ask) {
            benchmark::DoNotOptimize(node->get_global_position());
        }
    }
}
BENCHMARK(BM_GlobalTransformDeepChain);

}  // namespace
