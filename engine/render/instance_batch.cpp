/*
 * Stores per-instance transforms, colours and custom values as one flat float array, with the same
 * stride for every instance. Setters write into that array and advance `_version`, so a holder of
 * a copy can tell that its data is out of date. Each batch also takes a unique id, which its
 * destructor reports to a release list shared by all batches; a backend turns tracking on and
 * collects the ids from there.
 */
#include "engine/render/instance_batch.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/render/gpu_release_list.h"

namespace eng {

namespace {
// Ids start at 1, so no batch is numbered 0 and an id is not handed out again when its batch dies.
std::atomic<uint64_t> g_next_batch_id{1};
GpuReleaseList& released() {
    // Allocated and deliberately never deleted, so batches held in static objects can still report
    // here while the program exits.
    static GpuReleaseList* instance = new GpuReleaseList();
    return *instance;
}
}  // namespace

InstanceBatch::~InstanceBatch() {
    released().report(_id);
}

void InstanceBatch::set_release_tracking(bool on) {
    released().set_tracking(on);
}

std::vector<uint64_t> InstanceBatch::take_released_ids() {
    return released().take();
}

// The stride counts floats: 8 for the transform, plus 4 for each optional block, so 8, 12 or 16.
InstanceBatch::InstanceBatch(bool use_colors, bool use_custom_data)
    : _use_colors(use_colors),
      _use_custom(use_custom_data),
      _stride(8 + (use_colors ? 4 : 0) + (use_custom_data ? 4 : 0)),
      _id(g_next_batch_id.fetch_add(1)) {}

// Existing instances up to the new count keep their values, and a negative count acts as 0. Added
// ones get an identity transform, white if colours are used, and zero custom data from the resize.
// Shrinking discards the tail for good, and every call makes all instances visible again. The
// resize may move the array, so pointers from `instance` must not be kept across it.
void InstanceBatch::set_instance_count(int count) {
    count = std::max(0, count);
    const int old = _count;
    _buffer.resize(static_cast<size_t>(count) * _stride, 0.0f);
    _count = count;
    for (int i = old; i < count; ++i) {
        // `_count` has to be updated before this loop, because `instance` returns null for indices
        // beyond it.
        float* p = instance(i);
        p[0] = 1.0f;  // x-axis x
        p[5] = 1.0f;  // y-axis y
        if (_use_colors) {
            std::fill(p + 8, p + 12, 1.0f);
        }
    }
    _visible = count;
    ++_version;
}

void InstanceBatch::set_visible_count(int count) {
    // `_version` stays as it is, since no float in the buffer changes.
    _visible = std::clamp(count, 0, _count);
}

float* InstanceBatch::instance(int index) {
    return (index < 0 || index >= _count) ? nullptr : &_buffer[static_cast<size_t>(index) * _stride];
}

void InstanceBatch::set_instance_transform(int index, const Transform& t) {
    float* p = instance(index);
    if (p == nullptr) {
        return;
    }
    // Written row by row, not axis by axis: floats 0 to 3 produce the x coordinate and 4 to 7 the
    // y coordinate. Slots 2 and 6 are padding that fills each row to four floats.
    p[0] = static_cast<float>(t.x.x);
    p[1] = static_cast<float>(t.y.x);
    p[2] = 0.0f;
    p[3] = static_cast<float>(t.origin.x);
    p[4] = static_cast<float>(t.x.y);
    p[5] = static_cast<float>(t.y.y);
    p[6] = 0.0f;
    p[7] = static_cast<float>(t.origin.y);
    ++_version;
}

void InstanceBatch::set_instance_color(int index, Color c) {
    float* p = instance(index);
    if (p == nullptr || !_use_colors) {
        return;
    }
    p[8] = c.r;
    p[9] = c.g;
    p[10] = c.b;
    p[11] = c.a;
    ++_version;
}

void InstanceBatch::set_instance_custom_data(int index, float a, float b, float c, float d) {
    float* p = instance(index);
    if (p == nullptr || !_use_custom) {
        return;
    }
    // Custom data follows the colour block when there is one, otherwise it directly follows the
    // transform.
    const int at = _use_colors ? 12 : 8;
    p[at] = a;
    p[at + 1] = b;
    p[at + 2] = c;
    p[at + 3] = d;
    ++_version;
}

Transform InstanceBatch::get_instance_transform(int index) const {
    if (index < 0 || index >= _count) {
        return {};
    }
    const float* p = &_buffer[static_cast<size_t>(index) * _stride];
    // Gathers the axes back out of the two rows. Values come back with float precision, as they
    // were stored.
    return Transform({p[0], p[4]}, {p[1], p[5]}, {p[3], p[7]});
}

Color InstanceBatch::get_instance_color(int index) const {
    if (index < 0 || index >= _count || !_use_colors) {
        return Color();
    }
    const float* p = &_buffer[static_cast<size_t>(index) * _stride];
    return Color(p[8], p[9], p[10], p[11]);
}

bool InstanceBatch::set_buffer(const float* data, size_t count) {
    // `count` is in floats and must cover the whole buffer: 10 instances with colours and no
    // custom data need exactly 120. On a mismatch nothing is written and the version stays.
    if (data == nullptr || count != _buffer.size()) {
        return false;
    }
    std::memcpy(_buffer.data(), data, count * sizeof(float));
    ++_version;
    return true;
}

}  // namespace eng
