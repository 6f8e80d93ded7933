#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/draw_batcher.h"
#include "engine/render/draw_command.h"
#include "engine/render/gl_functions.h"
#include "engine/render/render_backend.h"

namespace eng {

/// The OpenGL 3.3 core / GL ES 3.0 backend. Uploads each submitted list's vertices in one buffer
/// and issues one draw per merged command: the list has already merged neighbours that share
/// texture, blend, material and clip, and the `DrawBatcher` folds alike draws that no draw in
/// between overlaps; instanced batches take one call each, drawn as plain quads. Textures and batch buffers
/// are uploaded on first use and whenever their version changes, and freed when they die.
///
/// Owned by the frame presenter. `init` and everything after it need the presenter's GL context
/// current; `shutdown` must run before that context is destroyed.
class GlBackend final : public RenderBackend {
public:
    GlBackend() = default;
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    /// Loads the GL functions and builds the built-in programs. False with "GlBackend: ..." logged
    /// when the context is missing or too old; the backend then draws nothing.
    bool init();
    bool is_ready() const { return _ready; }
    /// "<GL_VERSION> | <GL_RENDERER>" once initialised.
    const std::string& description() const { return _description; }

    bool draws() const override { return _ready; }
    void begin_frame(const FrameTarget& target) override;
    void submit(const DrawList& list) override;
    void end_frame() override;
    bool read_pixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
    bool read_pixel_rows(int top, int count, std::vector<uint8_t>& rgba, int& width, int& height) override;
    void set_screen_offset(Vector2 offset) override { _screen_offset = offset; }
    void set_post_material(MaterialRef material) override { _post_material = std::move(material); }
    const RenderStats& stats() const override { return _stats; }
    void shutdown() override;

    /// Waits until the GPU has finished every submitted command (benchmarks measure whole frames).
    void finish();
    /// GPU copies currently held (tests check that dead textures are released).
    size_t gpu_texture_count() const { return _textures.size(); }
    /// Linked GL programs, the built-in ones included (one per distinct shader source).
    size_t gl_program_count() const;
    /// Programs loaded from the binaries stored by an earlier start rather than compiled.
    int programs_loaded_from_store() const { return _programs_loaded; }

private:
    struct Program {
        GLuint name = 0;
        GLint u_projection = -1;
        GLint u_texture = -1;
        GLint u_transform = -1;
        GLint u_tint = -1;
        GLint u_quad_size = -1;
        std::unordered_map<std::string, GLint> uniforms;
    };
    struct GpuTexture {
        GLuint name = 0;
        uint64_t version = 0;
        int width = 0;
        int height = 0;
        GLint filter = 0;
        bool grey = false;  // held as grey and alpha, read back through a swizzle
    };
    struct GpuBatch {
        GLuint buffer = 0;
        uint64_t version = 0;
        size_t floats = 0;
        int count = 0;
    };

    enum class ProgramKind { TRIANGLES = 0, INSTANCES = 1, POST = 2 };

    // Loading and fetching linked programs, where the driver offers it (GL 4.1, GL ES 3.0 or
    // ARB_get_program_binary) and names at least one binary format.
    struct ProgramBinaries {
        using Load = void(APIENTRY*)(GLuint, GLenum, const void*, GLsizei);
        using Get = void(APIENTRY*)(GLuint, GLsizei, GLsizei*, GLenum*, void*);
        using Parameter = void(APIENTRY*)(GLuint, GLenum, GLint);
        Load load = nullptr;
        Get get = nullptr;
        Parameter program_parameter = nullptr;
        bool has_formats = false;

        void open(GlFunctions& gl);
        bool usable() const {
            return has_formats && load != nullptr && get != nullptr && program_parameter != nullptr;
        }
    };

    /// Builds a program: from the binary an earlier start stored for the same sources and driver
    /// when there is one the driver takes, else from the sources (storing its binary for the next).
    bool build_program(Program& program, const std::string& vertex, const std::string& fragment,
                       bool instanced, const std::string& name);
    /// Compiles and links the two sources (headers included); 0 with the reason logged on failure.
    GLuint link_from_sources(const std::string& vertex_source, const std::string& fragment_source,
                             bool instanced, const std::string& name);
    /// The program stored for `sources`, loaded; 0 when none is stored or the driver refuses it.
    GLuint load_stored_program(const std::string& sources, const std::string& name);
    void store_program(GLuint prog, const std::string& sources);
    Program* program_for(const Material* material, bool instanced);
    Program& instances_program();
    Program& composite_program();
    /// The default program without its texture read, for calls of plain shapes only; the default
    /// program itself when it failed to build.
    Program& plain_program();
    /// The compiled program of `shader` for `kind`, built on first use; name 0 when it failed.
    Program* custom_program(const Shader& shader, ProgramKind kind);
    void bind_texture(const Texture* texture, TextureFilter filter);
    /// Writes a `w` x `h` block of RGBA8 pixels (rows `pitch` bytes apart) into the bound texture,
    /// as grey and alpha when `grey`.
    void send_block(int x, int y, int w, int h, const uint8_t* rgba, size_t pitch, bool grey);
    void apply_blend(BlendMode blend);
    void apply_clip(const DrawCommand& command);
    void apply_material_uniforms(Program& program, const Material* material);
    void draw_instances(const DrawCommand& command);
    /// Clears the opaque rectangles the frame opens with instead of drawing them.
    void clear_leading_fills(const DrawList& list);
    /// Writes `bytes` into the buffer bound at `target`, keeping its storage when `reuse` allows
    /// and it is big enough.
    void upload(GLenum target, size_t& capacity, const void* data, size_t bytes, bool reuse);
    /// Sends rows [y0, y1) of the bound grey texture, `w` wide, as transparent black.
    void send_clear_rows(int y0, int y1, int w);
    void release_dead_objects();
    /// Builds the programs asked for ahead (`ProgramWarmup`) and notes whether the compiler may
    /// go after this frame.
    void build_requested_programs();
    bool ensure_offscreen_target();
    /// Hands the heap pages freed while building GPU objects back to the system.
    void settle_heap();

    GlFunctions _gl;
    DrawBatcher _batcher;
    std::vector<DrawBatcher::Run> _runs;
    std::vector<DrawBatcher::Fill> _fills;
    // A band of grey and alpha on its way to a grey texture.
    std::vector<uint8_t> _grey_band;
    bool _ready = false;
    // A software renderer gets each frame in parts.
    bool _software = false;
    // Frames ended since the backend started.
    uint64_t _frames_ended = 0;
    bool _in_frame = false;
    std::string _description;
    RenderStats _stats;
    FrameTarget _target;
    Vector2 _screen_offset;
    MaterialRef _post_material;
    bool _offscreen_frame = false;
    // Set when this frame built a program, a frame target or a texture's storage.
    bool _made_gpu_objects = false;
    // Vendor, renderer and versions: what a stored program must have been made by.
    std::string _driver;
    ProgramBinaries _binaries;
    int _programs_loaded = 0;
    using ReleaseShaderCompiler = void(APIENTRY*)(void);
    ReleaseShaderCompiler _release_shader_compiler = nullptr;
    bool _release_compiler_after_frame = false;
    float _projection[16] = {};

    GLuint _triangles_vao = 0;
    GLuint _vertex_buffer = 0;
    GLuint _index_buffer = 0;
    size_t _vertex_capacity = 0;
    size_t _index_capacity = 0;
    GLuint _instances_vao = 0;
    GLuint _quad_index_buffer = 0;
    int _quad_index_count = 0;
    std::vector<float> _expanded;
    GLuint _white_texture = 0;
    GLuint _composite_vao = 0;
    GLuint _composite_buffer = 0;
    GLuint _frame_fbo = 0;
    GLuint _frame_texture = 0;
    int _frame_width = 0;
    int _frame_height = 0;
    BlendMode _current_blend = BlendMode::NORMAL;

    Program _triangles_program;
    Program _instances_program;
    Program _composite_program;
    Program _plain_program;
    // Whether the instanced, composite and plain programs were built (or failed to build) yet.
    std::array<bool, 3> _built_in_tried{};
    // Custom programs by their kind and sources, so shaders with the same text share one; a
    // failed build stays recorded (name 0) so the log line appears once and the default program
    // is used. The shader-id maps only spare hashing the sources on every draw.
    std::unordered_map<std::string, Program> _programs_by_source;
    std::array<std::unordered_map<uint64_t, Program*>, 3> _programs_by_shader;
    std::unordered_map<uint64_t, GpuTexture> _textures;
    std::unordered_map<uint64_t, GpuBatch> _batches;
};

}  // namespace eng
