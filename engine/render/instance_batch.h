#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace eng {

/// A batch of quads drawn in one instanced call: per instance a 2D transform, optionally a colour
/// and optionally four custom floats read by the batch's shader. Owned by the node that draws it;
/// it must stay alive until the frame it was recorded in has been submitted.
///
/// Buffer layout per instance (the one-call upload format): 8 transform floats
/// (x-axis x, y-axis x, 0, origin x, x-axis y, y-axis y, 0, origin y), then r, g, b, a when the
/// batch has colours, then the four custom floats when it has custom data. The stride is 8, 12 or 16.
class InstanceBatch {
public:
    InstanceBatch(bool use_colors, bool use_custom_data);
    ~InstanceBatch();
    InstanceBatch(const InstanceBatch&) = delete;
    InstanceBatch& operator=(const InstanceBatch&) = delete;

    bool use_colors() const { return _use_colors; }
    bool use_custom_data() const { return _use_custom; }
    int stride() const { return _stride; }

    /// Resizes the buffer; new instances get the identity transform, opaque white, custom zeros.
    /// Sets the visible count to the new count.
    void set_instance_count(int count);
    int instance_count() const { return _count; }
    /// How many instances, from the first, are drawn; clamped to 0..instance_count.
    void set_visible_count(int count);
    int visible_count() const { return _visible; }

    /// The quad's size in batch pixels; instances scale and turn it through their transform.
    void set_quad_size(Vector2 size) { _quad_size = size; }
    Vector2 quad_size() const { return _quad_size; }

    /// Out-of-range indices are ignored; setting colour or custom data on a batch without them too.
    void set_instance_transform(int index, const Transform& transform);
    void set_instance_color(int index, Color color);
    void set_instance_custom_data(int index, float a, float b, float c, float d);
    Transform get_instance_transform(int index) const;
    Color get_instance_color(int index) const;

    /// Replaces the whole buffer in one call. Refused (false, buffer kept) unless `count` equals
    /// instance_count * stride, so a caller with a stale layout cannot corrupt the instances.
    bool set_buffer(const float* data, size_t count);
    const std::vector<float>& buffer() const { return _buffer; }
    /// Bumped by every change of the buffer; the backend re-uploads when its copy differs.
    uint64_t version() const { return _version; }
    /// Process-unique id for the backend's GPU buffer.
    uint64_t id() const { return _id; }
    /// Ids of batches destroyed since the last call; the GL backend frees their GPU buffers.
    static std::vector<uint64_t> take_released_ids();
    /// Called by GPU backends when they start (true) and shut down (false); ids are collected only
    /// while at least one backend runs.
    static void set_release_tracking(bool on);

private:
    float* instance(int index);

    bool _use_colors;
    bool _use_custom;
    int _stride;
    int _count = 0;
    int _visible = 0;
    Vector2 _quad_size{1.0, 1.0};
    std::vector<float> _buffer;
    uint64_t _version = 1;
    uint64_t _id;
};

}  // namespace eng
