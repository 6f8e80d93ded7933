/*
 * Finds a node's layer index by climbing parent links, starting with the node itself.
 */
#include "engine/scene/layer.h"

namespace eng {

int Layer::layer_of(const Node& node) {
    for (const Node* n = &node; n != nullptr; n = n->get_parent()) {
        if (n->is_layer()) {
            return static_cast<const Layer*>(n)->get_layer();
        }
    }
    return 0;
}

}  // namespace eng
