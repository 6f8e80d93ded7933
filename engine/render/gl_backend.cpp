#include "engine/render/gl_backend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <optional>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl_shader_sources.h"
#include "engine/render/instance_batch.h"
#include "engine/render/material.h"
#include "engine/render/program_binary_cache.h"
#include "engine/render/program_warmup.h"

namespace eng {

namespace {

constexpr GLuint ATTR_POSITION = 0;
constexpr GLuint ATTR_UV = 1;
constexpr GLuint ATTR_COLOR = 2;
constexpr GLuint ATTR_TEXTURED = 3;
constexpr GLuint ATTR_VERTEX_CUSTOM = 4;

constexpr GLuint ATTR_QUAD = 0;
constexpr GLuint ATTR_ROW0 = 1;
constexpr GLuint ATTR_ROW1 = 2;
constexpr GLuint ATTR_ICOLOR = 3;
constexpr GLuint ATTR_CUSTOM = 4;

// About half a millisecond of triangle setup on the software renderer.
constexpr int SOFTWARE_FLUSH_TRIANGLES = 2700;
// Framebuffer pixels of plain shapes worth a draw call of their own on the software renderer.
constexpr double SOFTWARE_PLAIN_CALL_PIXELS = 16384.0;

// A grey texture goes up in bands of two channels, so that a whole page never needs a second copy
// on its way: the rows of a `width`-wide band.
int grey_band_rows(int width) {
    constexpr size_t BAND_BYTES = 128 * 1024;
    return std::max(1, static_cast<int>(BAND_BYTES / (static_cast<size_t>(width) * 2)));
}

const void* offset_ptr(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

GLint gl_filter(TextureFilter filter) {
    return filter == TextureFilter::NEAREST ? GL_NEAREST : GL_LINEAR;
}

}  // namespace

GlBackend::~GlBackend() {
    // Without a current context GL calls would crash; the presenter calls shutdown in time, and a
    // backend that never was initialised holds nothing.
    if (_ready && SDL_GL_GetCurrentContext() != nullptr) {
        shutdown();
    }
}

bool GlBackend::init() {
    if (_ready) {
        return true;
    }
    if (SDL_GL_GetCurrentContext() == nullptr) {
        Log::error("GlBackend", "no current GL context");
        return false;
    }
    const char* missing = nullptr;
    if (!_gl.load(&missing)) {
        Log::error("GlBackend", std::string("missing GL function ") + (missing ? missing : "?"));
        return false;
    }
    const char* version = reinterpret_cast<const char*>(_gl.GetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(_gl.GetString(GL_RENDERER));
    _description = std::string(version ? version : "?") + " | " + (renderer ? renderer : "?");
    const std::string renderer_name = renderer ? renderer : "";
    const auto text_of = [this](GLenum what) {
        const char* text = reinterpret_cast<const char*>(_gl.GetString(what));
        return std::string(text != nullptr ? text : "?");
    };
    _driver = text_of(GL_VENDOR) + '\n' + text_of(GL_RENDERER) + '\n' + text_of(GL_VERSION) + '\n' +
              text_of(GL_SHADING_LANGUAGE_VERSION) + '\n';
    _binaries.open(_gl);
    _software = renderer_name.find("llvmpipe") != std::string::npos ||
                renderer_name.find("softpipe") != std::string::npos ||
                renderer_name.find("SwiftShader") != std::string::npos;

    // The instanced and composite programs are built when first drawn with: a screen without
    // batches or a shake never holds them, nor waits for them before its first frame.
    if (!build_program(_triangles_program, GlShaderSources::TRIANGLES_VERTEX,
                       GlShaderSources::DEFAULT_FRAGMENT, false, "default")) {
        return false;
    }
    _built_in_tried = {false, false, false};

    _gl.GenVertexArrays(1, &_triangles_vao);
    _gl.GenBuffers(1, &_vertex_buffer);
    _gl.GenBuffers(1, &_index_buffer);
    _gl.BindVertexArray(_triangles_vao);
    _gl.BindBuffer(GL_ARRAY_BUFFER, _vertex_buffer);
    _gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, _index_buffer);
    const GLsizei stride = sizeof(DrawVertex);
    _gl.EnableVertexAttribArray(ATTR_POSITION);
    _gl.VertexAttribPointer(ATTR_POSITION, 2, GL_FLOAT, GL_FALSE, stride,
                            offset_ptr(offsetof(DrawVertex, x)));
    _gl.EnableVertexAttribArray(ATTR_UV);
    _gl.VertexAttribPointer(ATTR_UV, 2, GL_FLOAT, GL_FALSE, stride, offset_ptr(offsetof(DrawVertex, u)));
    _gl.EnableVertexAttribArray(ATTR_COLOR);
    _gl.VertexAttribPointer(ATTR_COLOR, 4, GL_FLOAT, GL_FALSE, stride, offset_ptr(offsetof(DrawVertex, r)));
    _gl.EnableVertexAttribArray(ATTR_TEXTURED);
    _gl.VertexAttribPointer(ATTR_TEXTURED, 1, GL_FLOAT, GL_FALSE, stride,
                            offset_ptr(offsetof(DrawVertex, textured)));
    _gl.EnableVertexAttribArray(ATTR_VERTEX_CUSTOM);
    _gl.VertexAttribPointer(ATTR_VERTEX_CUSTOM, 4, GL_FLOAT, GL_FALSE, stride,
                            offset_ptr(offsetof(DrawVertex, custom)));

    // Instanced batches: each batch's own buffer of corners, and two triangles a quad from one
    // shared index buffer.
    _gl.GenVertexArrays(1, &_instances_vao);
    _gl.GenBuffers(1, &_quad_index_buffer);
    _gl.BindVertexArray(_instances_vao);
    _gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quad_index_buffer);
    _gl.EnableVertexAttribArray(ATTR_QUAD);

    _gl.GenVertexArrays(1, &_composite_vao);
    _gl.GenBuffers(1, &_composite_buffer);
    _gl.BindVertexArray(_composite_vao);
    _gl.BindBuffer(GL_ARRAY_BUFFER, _composite_buffer);
    _gl.BufferData(GL_ARRAY_BUFFER, sizeof(float) * 16, nullptr, GL_DYNAMIC_DRAW);
    _gl.EnableVertexAttribArray(ATTR_POSITION);
    _gl.VertexAttribPointer(ATTR_POSITION, 2, GL_FLOAT, GL_FALSE, sizeof(float) * 4, nullptr);
    _gl.EnableVertexAttribArray(ATTR_UV);
    _gl.VertexAttribPointer(ATTR_UV, 2, GL_FLOAT, GL_FALSE, sizeof(float) * 4, offset_ptr(sizeof(float) * 2));
    _gl.BindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    _gl.GenTextures(1, &_white_texture);
    _gl.BindTexture(GL_TEXTURE_2D, _white_texture);
    _gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    _gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    _gl.PixelStorei(GL_PACK_ALIGNMENT, 1);

    // Not among the functions every context must have: a driver without it keeps its compiler.
    _release_shader_compiler =
        reinterpret_cast<ReleaseShaderCompiler>(SDL_GL_GetProcAddress("glReleaseShaderCompiler"));

    Texture::set_release_tracking(true);
    InstanceBatch::set_release_tracking(true);
    _ready = true;
    return true;
}

void GlBackend::ProgramBinaries::open(GlFunctions& gl) {
    load = reinterpret_cast<Load>(SDL_GL_GetProcAddress("glProgramBinary"));
    get = reinterpret_cast<Get>(SDL_GL_GetProcAddress("glGetProgramBinary"));
    program_parameter = reinterpret_cast<Parameter>(SDL_GL_GetProcAddress("glProgramParameteri"));
    GLint formats = 0;
    gl.GetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    // A context without the query reports an error rather than a count.
    has_formats = gl.GetError() == GL_NO_ERROR && formats > 0;
}

GLuint GlBackend::link_from_sources(const std::string& vertex_source, const std::string& fragment_source,
                                    bool instanced, const std::string& name) {
    const auto compile = [&](GLenum type, const std::string& source) -> GLuint {
        const GLchar* text = source.c_str();
        GLuint shader = _gl.CreateShader(type);
        _gl.ShaderSource(shader, 1, &text, nullptr);
        _gl.CompileShader(shader);
        GLint ok = 0;
        _gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char info[1024] = {0};
            _gl.GetShaderInfoLog(shader, sizeof(info) - 1, nullptr, info);
            Log::error("GlBackend", "shader " + name +
                                        (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                                        " failed to compile: " + info);
            _gl.DeleteShader(shader);
            return 0;
        }
        return shader;
    };
    GLuint vs = compile(GL_VERTEX_SHADER, vertex_source);
    GLuint fs = vs != 0 ? compile(GL_FRAGMENT_SHADER, fragment_source) : 0;
    if (vs == 0 || fs == 0) {
        if (vs != 0) {
            _gl.DeleteShader(vs);
        }
        return 0;
    }
    GLuint prog = _gl.CreateProgram();
    _gl.AttachShader(prog, vs);
    _gl.AttachShader(prog, fs);
    if (instanced) {
        _gl.BindAttribLocation(prog, ATTR_QUAD, "a_quad");
        _gl.BindAttribLocation(prog, ATTR_ROW0, "a_row0");
        _gl.BindAttribLocation(prog, ATTR_ROW1, "a_row1");
        _gl.BindAttribLocation(prog, ATTR_ICOLOR, "a_color");
        _gl.BindAttribLocation(prog, ATTR_CUSTOM, "a_custom");
    } else {
        _gl.BindAttribLocation(prog, ATTR_POSITION, "a_position");
        _gl.BindAttribLocation(prog, ATTR_UV, "a_uv");
        _gl.BindAttribLocation(prog, ATTR_COLOR, "a_color");
        _gl.BindAttribLocation(prog, ATTR_TEXTURED, "a_textured");
        _gl.BindAttribLocation(prog, ATTR_VERTEX_CUSTOM, "a_custom");
    }
    if (_binaries.usable()) {
        _binaries.program_parameter(prog, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    }
    _gl.LinkProgram(prog);
    _gl.DeleteShader(vs);
    _gl.DeleteShader(fs);
    GLint linked = 0;
    _gl.GetProgramiv(prog, GL_LINK_STATUS, &linked);
    if (!linked) {
        char info[1024] = {0};
        _gl.GetProgramInfoLog(prog, sizeof(info) - 1, nullptr, info);
        Log::error("GlBackend", "shader " + name + " failed to link: " + info);
        _gl.DeleteProgram(prog);
        return 0;
    }
    return prog;
}

GLuint GlBackend::load_stored_program(const std::string& sources, const std::string& name) {
    const std::optional<ProgramBinaryCache::Binary> stored = ProgramBinaryCache::read(_driver, sources);
    if (!stored) {
        return 0;
    }
    GLuint prog = _gl.CreateProgram();
    _binaries.load(prog, stored->format, stored->bytes.data(), static_cast<GLsizei>(stored->bytes.size()));
    GLint linked = 0;
    _gl.GetProgramiv(prog, GL_LINK_STATUS, &linked);
    if (linked) {
        ++_programs_loaded;
        return prog;
    }
    _gl.DeleteProgram(prog);
    // A refused binary leaves an error behind, which a later check must not take for its own.
    int drained = 0;
    while (drained < 8 && _gl.GetError() != GL_NO_ERROR) {
        ++drained;
    }
    Log::info("GlBackend", "the driver refused the stored program " + name + "; compiling it again");
    return 0;
}

void GlBackend::store_program(GLuint prog, const std::string& sources) {
    GLint length = 0;
    _gl.GetProgramiv(prog, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) {
        return;
    }
    ProgramBinaryCache::Binary binary;
    binary.bytes.resize(static_cast<size_t>(length));
    GLsizei written = 0;
    GLenum format = 0;
    _binaries.get(prog, length, &written, &format, binary.bytes.data());
    if (_gl.GetError() != GL_NO_ERROR || written <= 0) {
        return;
    }
    binary.bytes.resize(static_cast<size_t>(written));
    binary.format = format;
    ProgramBinaryCache::store(_driver, sources, binary);
}

bool GlBackend::build_program(Program& program, const std::string& vertex, const std::string& fragment,
                              bool instanced, const std::string& name) {
    _made_gpu_objects = true;
    const std::string vertex_source = GlShaderSources::with_header(vertex, false);
    const std::string fragment_source = GlShaderSources::with_header(fragment, true);
    // The attribute bindings are linked into a binary along with the sources.
    std::string sources;
    GLuint prog = 0;
    if (_binaries.usable() && ProgramBinaryCache::is_enabled()) {
        sources =
            std::string(instanced ? "instanced\n" : "triangles\n") + vertex_source + '\0' + fragment_source;
        prog = load_stored_program(sources, name);
    }
    if (prog == 0) {
        prog = link_from_sources(vertex_source, fragment_source, instanced, name);
        if (prog == 0) {
            return false;
        }
        if (!sources.empty()) {
            store_program(prog, sources);
        }
    }
    program.name = prog;
    program.u_projection = _gl.GetUniformLocation(prog, "u_projection");
    program.u_texture = _gl.GetUniformLocation(prog, "u_texture");
    program.u_transform = _gl.GetUniformLocation(prog, "u_transform");
    program.u_tint = _gl.GetUniformLocation(prog, "u_tint");
    program.u_quad_size = _gl.GetUniformLocation(prog, "u_quad_size");
    return true;
}

GlBackend::Program& GlBackend::instances_program() {
    if (!_built_in_tried[0]) {
        _built_in_tried[0] = true;
        build_program(_instances_program, GlShaderSources::INSTANCES_VERTEX,
                      GlShaderSources::INSTANCES_FRAGMENT, true, "instances");
    }
    return _instances_program;
}

GlBackend::Program& GlBackend::composite_program() {
    if (!_built_in_tried[1]) {
        _built_in_tried[1] = true;
        build_program(_composite_program, GlShaderSources::COMPOSITE_VERTEX,
                      GlShaderSources::COMPOSITE_FRAGMENT, false, "composite");
    }
    return _composite_program;
}

GlBackend::Program& GlBackend::plain_program() {
    if (!_built_in_tried[2]) {
        _built_in_tried[2] = true;
        build_program(_plain_program, GlShaderSources::TRIANGLES_VERTEX, GlShaderSources::PLAIN_FRAGMENT,
                      false, "plain");
    }
    return _plain_program.name != 0 ? _plain_program : _triangles_program;
}

GlBackend::Program* GlBackend::program_for(const Material* material, bool instanced) {
    // The built-in instanced program is made only when something draws with it: a round whose
    // batches all carry their own shader never holds it, nor the driver's copy of it.
    const auto fallback = [this, instanced] {
        return instanced ? &instances_program() : &_triangles_program;
    };
    if (material == nullptr || !material->shader()) {
        return fallback();
    }
    Program* program =
        custom_program(*material->shader(), instanced ? ProgramKind::INSTANCES : ProgramKind::TRIANGLES);
    return program->name != 0 ? program : fallback();
}

GlBackend::Program* GlBackend::custom_program(const Shader& shader, ProgramKind kind) {
    auto& by_shader = _programs_by_shader[static_cast<size_t>(kind)];
    auto known = by_shader.find(shader.id());
    if (known != by_shader.end()) {
        return known->second;
    }
    // Effects often load their shader anew for each node they make; the same sources compile
    // once all the same, or every play would leave another program (and the driver's compiled
    // variants of it) behind.
    std::string vertex;
    if (kind == ProgramKind::POST) {
        vertex = GlShaderSources::COMPOSITE_VERTEX;
    } else if (!shader.vertex_source().empty()) {
        vertex = shader.vertex_source();
    } else {
        vertex = kind == ProgramKind::INSTANCES ? GlShaderSources::INSTANCES_VERTEX
                                                : GlShaderSources::TRIANGLES_VERTEX;
    }
    std::string key =
        std::to_string(static_cast<int>(kind)) + '\n' + vertex + '\0' + shader.fragment_source();
    auto found = _programs_by_source.find(key);
    if (found == _programs_by_source.end()) {
        Program program;
        build_program(program, vertex, shader.fragment_source(), kind == ProgramKind::INSTANCES,
                      shader.name());
        found = _programs_by_source.emplace(std::move(key), std::move(program)).first;
    }
    by_shader.emplace(shader.id(), &found->second);
    return &found->second;
}

size_t GlBackend::gl_program_count() const {
    size_t count = 0;
    for (const Program* program :
         {&_triangles_program, &_instances_program, &_composite_program, &_plain_program}) {
        count += program->name != 0 ? 1 : 0;
    }
    for (const auto& [key, program] : _programs_by_source) {
        count += program.name != 0 ? 1 : 0;
    }
    return count;
}

void GlBackend::build_requested_programs() {
    for (const ProgramWarmup::Request& request : ProgramWarmup::take_requests()) {
        const ProgramKind kind = request.kind == ProgramWarmup::Kind::INSTANCES ? ProgramKind::INSTANCES
                                 : request.kind == ProgramWarmup::Kind::POST    ? ProgramKind::POST
                                                                                : ProgramKind::TRIANGLES;
        custom_program(*request.shader, kind);
    }
    if (ProgramWarmup::take_compiler_release()) {
        _release_compiler_after_frame = true;
    }
}

void GlBackend::begin_frame(const FrameTarget& target) {
    _stats = RenderStats();
    if (!_ready) {
        return;
    }
    release_dead_objects();
    build_requested_programs();
    _target = target;
    _in_frame = true;
    const int fb_w = std::max(1, static_cast<int>(target.framebuffer_size.x));
    const int fb_h = std::max(1, static_cast<int>(target.framebuffer_size.y));
    const bool post_effect = _post_material != nullptr && _post_material->shader() != nullptr;
    _offscreen_frame =
        (post_effect || _screen_offset.x != 0.0 || _screen_offset.y != 0.0) && ensure_offscreen_target();
    _gl.BindFramebuffer(GL_FRAMEBUFFER, _offscreen_frame ? _frame_fbo : 0);
    _gl.Disable(GL_SCISSOR_TEST);
    _gl.Disable(GL_DEPTH_TEST);
    _gl.Disable(GL_CULL_FACE);
    _gl.Viewport(0, 0, fb_w, fb_h);
    const Color c = target.clear_color;
    _gl.ClearColor(c.r, c.g, c.b, c.a);
    _gl.Clear(GL_COLOR_BUFFER_BIT);
    const Rect& vp = target.viewport;
    _gl.Viewport(static_cast<GLint>(vp.position.x), static_cast<GLint>(fb_h - vp.position.y - vp.size.y),
                 static_cast<GLsizei>(vp.size.x), static_cast<GLsizei>(vp.size.y));
    // Design pixels (y down) to clip space.
    const float w = static_cast<float>(std::max(1.0, target.design_size.x));
    const float h = static_cast<float>(std::max(1.0, target.design_size.y));
    std::memset(_projection, 0, sizeof(_projection));
    _projection[0] = 2.0f / w;
    _projection[5] = -2.0f / h;
    _projection[10] = 1.0f;
    _projection[12] = -1.0f;
    _projection[13] = 1.0f;
    _projection[15] = 1.0f;
    _gl.Enable(GL_BLEND);
    _gl.BlendEquation(GL_FUNC_ADD);
    _current_blend = BlendMode::ADD;  // forces the first apply_blend to set the state
    apply_blend(BlendMode::NORMAL);
    _gl.ActiveTexture(GL_TEXTURE0);
}

void GlBackend::apply_blend(BlendMode blend) {
    if (blend == _current_blend) {
        return;
    }
    _current_blend = blend;
    switch (blend) {
        case BlendMode::NORMAL:
            _gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::ADD:
            _gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
        case BlendMode::MULTIPLY:
            _gl.BlendFuncSeparate(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            break;
    }
}

void GlBackend::apply_clip(const DrawCommand& command) {
    if (!command.clip_enabled) {
        _gl.Disable(GL_SCISSOR_TEST);
        return;
    }
    const Rect& vp = _target.viewport;
    const double sx = vp.size.x / std::max(1.0, _target.design_size.x);
    const double sy = vp.size.y / std::max(1.0, _target.design_size.y);
    const double fb_h = _target.framebuffer_size.y;
    const double x0 = vp.position.x + command.clip.position.x * sx;
    const double y1 = vp.position.y + command.clip.end().y * sy;
    const int w = std::max(0, static_cast<int>(std::lround(command.clip.size.x * sx)));
    const int h = std::max(0, static_cast<int>(std::lround(command.clip.size.y * sy)));
    _gl.Enable(GL_SCISSOR_TEST);
    _gl.Scissor(static_cast<GLint>(std::lround(x0)), static_cast<GLint>(std::lround(fb_h - y1)), w, h);
}

void GlBackend::bind_texture(const Texture* texture, TextureFilter filter) {
    if (texture == nullptr) {
        _gl.BindTexture(GL_TEXTURE_2D, _white_texture);
        return;
    }
    GpuTexture& gpu = _textures[texture->id()];
    if (gpu.name == 0) {
        _gl.GenTextures(1, &gpu.name);
    }
    _gl.BindTexture(GL_TEXTURE_2D, gpu.name);
    const bool grey = texture->is_grey();
    if (gpu.version != texture->version() || gpu.grey != grey) {
        int y0 = 0;
        int y1 = texture->height();
        const bool same_form =
            gpu.width == texture->width() && gpu.height == texture->height() && gpu.grey == grey;
        const std::vector<Texture::Patch>* patches =
            same_form ? texture->patches_since(gpu.version) : nullptr;
        const size_t pitch = static_cast<size_t>(texture->width()) * 4;
        if (patches != nullptr) {
            // Only the new blocks: the CPU copy of the rest is gone, and need not come back for them.
            for (const Texture::Patch& patch : *patches) {
                send_block(patch.x, patch.y, patch.w, patch.h, patch.rgba.data(),
                           static_cast<size_t>(patch.w) * 4, grey);
            }
        } else if (same_form) {
            texture->changed_rows_since(gpu.version, y0, y1);
            send_block(0, y0, texture->width(), y1 - y0, texture->pixels().data() + y0 * pitch, pitch, grey);
        } else {
            // A grey texture (white glyphs on a clear page) is kept as two channels, half the
            // memory of four, and read back as the same four: grey, grey, grey, alpha.
            _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_RED);
            _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, grey ? GL_RED : GL_GREEN);
            _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, grey ? GL_RED : GL_BLUE);
            _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, grey ? GL_GREEN : GL_ALPHA);
            if (grey) {
                _gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RG8, texture->width(), texture->height(), 0, GL_RG,
                               GL_UNSIGNED_BYTE, nullptr);
                // A glyph page is mostly rows no glyph has reached yet: those go as clear rows,
                // without reading (and so making) the pages of the copy that hold them.
                int top = 0;
                int bottom = texture->height();
                // Unknown (the pixels were edited directly): every row is sent as it is.
                texture->written_rows(top, bottom);
                send_clear_rows(0, top, texture->width());
                send_block(0, top, texture->width(), bottom - top, texture->pixels().data() + top * pitch,
                           pitch, true);
                send_clear_rows(bottom, texture->height(), texture->width());
            } else {
                _gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                               GL_UNSIGNED_BYTE, texture->pixels().data());
            }
            _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            gpu.width = texture->width();
            gpu.height = texture->height();
            gpu.grey = grey;
            _made_gpu_objects = true;
        }
        gpu.version = texture->version();
        texture->mark_uploaded();
        ++_stats.texture_uploads;
    }
    const GLint wanted = gl_filter(filter);
    if (gpu.filter != wanted) {
        _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, wanted);
        _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, wanted);
        gpu.filter = wanted;
    }
}

void GlBackend::send_clear_rows(int y0, int y1, int w) {
    if (y1 <= y0 || w <= 0) {
        return;
    }
    // One clear band, sent as often as the rows need: a new texture's storage holds whatever it
    // was given, and a sampler may read any row of it.
    const int band_rows = grey_band_rows(w);
    _grey_band.assign(static_cast<size_t>(w) * std::min(band_rows, y1 - y0) * 2, 0);
    for (int top = y0; top < y1; top += band_rows) {
        const int rows = std::min(band_rows, y1 - top);
        _gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, top, w, rows, GL_RG, GL_UNSIGNED_BYTE, _grey_band.data());
    }
    std::vector<uint8_t>().swap(_grey_band);
}

void GlBackend::send_block(int x, int y, int w, int h, const uint8_t* rgba, size_t pitch, bool grey) {
    if (w <= 0 || h <= 0) {
        return;
    }
    if (!grey) {
        if (pitch == static_cast<size_t>(w) * 4) {
            _gl.TexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
            return;
        }
        for (int row = 0; row < h; ++row) {
            _gl.TexSubImage2D(GL_TEXTURE_2D, 0, x, y + row, w, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                              rgba + row * pitch);
        }
        return;
    }
    // In bands, so that a whole page never needs a second copy on its way.
    const int band_rows = grey_band_rows(w);
    for (int top = 0; top < h; top += band_rows) {
        const int rows = std::min(band_rows, h - top);
        _grey_band.resize(static_cast<size_t>(w) * rows * 2);
        uint8_t* out = _grey_band.data();
        for (int row = 0; row < rows; ++row) {
            const uint8_t* in = rgba + static_cast<size_t>(top + row) * pitch;
            for (int col = 0; col < w; ++col, in += 4) {
                *out++ = in[0];
                *out++ = in[3];
            }
        }
        _gl.TexSubImage2D(GL_TEXTURE_2D, 0, x, y + top, w, rows, GL_RG, GL_UNSIGNED_BYTE, _grey_band.data());
    }
    std::vector<uint8_t>().swap(_grey_band);
}

void GlBackend::apply_material_uniforms(Program& program, const Material* material) {
    if (material == nullptr) {
        return;
    }
    for (const auto& [name, value] : material->uniforms()) {
        auto found = program.uniforms.find(name);
        if (found == program.uniforms.end()) {
            found = program.uniforms.emplace(name, _gl.GetUniformLocation(program.name, name.c_str())).first;
        }
        const GLint location = found->second;
        if (location < 0) {
            continue;
        }
        if (const float* f = std::get_if<float>(&value)) {
            _gl.Uniform1f(location, *f);
        } else if (const int* i = std::get_if<int>(&value)) {
            _gl.Uniform1i(location, *i);
        } else if (const Vector2* v = std::get_if<Vector2>(&value)) {
            _gl.Uniform2f(location, static_cast<float>(v->x), static_cast<float>(v->y));
        } else if (const Color* c = std::get_if<Color>(&value)) {
            _gl.Uniform4f(location, c->r, c->g, c->b, c->a);
        }
    }
}

void GlBackend::submit(const DrawList& list) {
    if (!_ready || !_in_frame) {
        return;
    }
    ++_stats.lists;
    const auto& commands = list.commands();
    if (commands.empty()) {
        return;
    }
    _stats.commands += static_cast<int>(commands.size());
    _stats.vertices += static_cast<int>(list.vertices().size());
    _batcher.build(list);
    if (_stats.lists == 1) {
        clear_leading_fills(list);
    }
    if (!list.vertices().empty()) {
        _gl.BindVertexArray(_triangles_vao);
        _gl.BindBuffer(GL_ARRAY_BUFFER, _vertex_buffer);
        // The first list of a frame writes into the storage kept from the last frame (its draws
        // are done by then), so the driver does not hand out and fault in fresh pages each frame;
        // a later list in the same frame orphans it so it never waits on the draws just queued.
        const bool reuse = _stats.lists == 1;
        upload(GL_ARRAY_BUFFER, _vertex_capacity, list.vertices().data(),
               list.vertices().size() * sizeof(DrawVertex), reuse);
        upload(GL_ELEMENT_ARRAY_BUFFER, _index_capacity, _batcher.indices().data(),
               _batcher.indices().size() * sizeof(uint32_t), reuse);
    }
    // Plain shapes merged into a textured call are cut off into calls of their own on a software
    // renderer when they cover enough pixels to pay for the call; a GPU filters for next to
    // nothing, and keeps every call whole.
    const double fb_pixels_per_design_pixel =
        (_target.viewport.size.x / std::max(1.0, _target.design_size.x)) *
        (_target.viewport.size.y / std::max(1.0, _target.design_size.y));
    const double plain_call_area = SOFTWARE_PLAIN_CALL_PIXELS / std::max(1e-6, fb_pixels_per_design_pixel);
    // A software renderer's first frame goes through the one textured program, plain shapes
    // included: every further program and blend state costs the driver a compile before the frame
    // can show, and a player waits for the first one. From the next frame on, plain fills large
    // enough to pay for a call of their own draw with the cheaper plain program.
    const bool split_plain = _software && _frames_ended > 0;
    const Program* bound = nullptr;
    int unflushed = 0;
    for (const DrawCommand& command : _batcher.commands()) {
        if (_software) {
            // A software rasteriser's threads wait for a flush while this thread still sets up
            // the rest of the frame; handing over every few thousand triangles lets them start
            // on the first part. A GPU driver streams work on its own, and a tiling GPU would
            // pay a pass for every flush.
            unflushed += command.type == DrawCommand::Type::INSTANCES
                             ? (command.batch != nullptr ? 2 * command.batch->visible_count() : 0)
                             : static_cast<int>(command.index_count / 3);
            if (unflushed >= SOFTWARE_FLUSH_TRIANGLES) {
                _gl.Flush();
                unflushed = 0;
            }
        }
        apply_blend(command.blend);
        apply_clip(command);
        if (command.type == DrawCommand::Type::INSTANCES) {
            draw_instances(command);
            bound = nullptr;
            continue;
        }
        if (command.index_count == 0) {
            continue;
        }
        const auto use = [&](Program* program) {
            if (program != bound) {
                _gl.UseProgram(program->name);
                _gl.UniformMatrix4fv(program->u_projection, 1, GL_FALSE, _projection);
                _gl.Uniform1i(program->u_texture, 0);
                bound = program;
            }
        };
        const auto draw = [&](uint32_t index_offset, uint32_t index_count) {
            _gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(index_count), GL_UNSIGNED_INT,
                             offset_ptr(index_offset * sizeof(uint32_t)));
            ++_stats.draw_calls;
        };
        _gl.BindVertexArray(_triangles_vao);
        if (command.material != nullptr) {
            Program* program = program_for(command.material.get(), false);
            use(program);
            apply_material_uniforms(*program, command.material.get());
            bind_texture(command.texture.get(), command.filter);
            draw(command.index_offset, command.index_count);
            continue;
        }
        if (!split_plain) {
            // A plain shape on the one program samples the white texture (null binds it).
            const bool textured = command.texture != nullptr || _software;
            use(textured ? &_triangles_program : &plain_program());
            if (textured) {
                bind_texture(command.texture.get(), command.filter);
            }
            draw(command.index_offset, command.index_count);
            continue;
        }
        if (command.texture) {
            bind_texture(command.texture.get(), command.filter);
        }
        _batcher.plain_runs(list, command, command.texture ? plain_call_area : 0.0, _runs);
        for (const DrawBatcher::Run& run : _runs) {
            use(run.plain ? &plain_program() : &_triangles_program);
            // Opaque plain shapes drawn over replace what is under them, blended or not; unblended,
            // the software rasteriser writes them without reading the frame back.
            const bool unblended = run.opaque && command.blend == BlendMode::NORMAL;
            if (unblended) {
                _gl.Disable(GL_BLEND);
            }
            draw(run.index_offset, run.index_count);
            if (unblended) {
                _gl.Enable(GL_BLEND);
            }
        }
    }
    // A texture that dies after this frame must not be kept alive by the merged calls.
    _batcher.clear();
    _gl.Disable(GL_SCISSOR_TEST);
}

void GlBackend::upload(GLenum target, size_t& capacity, const void* data, size_t bytes, bool reuse) {
    if (!reuse || bytes > capacity) {
        // Room to grow by half again keeps a slowly rising load from reallocating every frame.
        capacity = std::max(capacity, bytes + bytes / 2);
        _gl.BufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    _gl.BufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

void GlBackend::clear_leading_fills(const DrawList& list) {
    // Only whole framebuffer pixels clear exactly as the rectangle would have been filled.
    const int fb_h = std::max(1, static_cast<int>(_target.framebuffer_size.y));
    const Rect& vp = _target.viewport;
    const double sx = vp.size.x / std::max(1.0, _target.design_size.x);
    const double sy = vp.size.y / std::max(1.0, _target.design_size.y);
    const auto to_pixels = [&](const Rect& rect, Rect& pixels) {
        const Rect visible = rect.intersection(Rect(Vector2(), _target.design_size));
        pixels = Rect(vp.position.x + visible.position.x * sx, vp.position.y + visible.position.y * sy,
                      visible.size.x * sx, visible.size.y * sy);
        const auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-4; };
        return visible.size.x > 0.0 && visible.size.y > 0.0 && whole(pixels.position.x) &&
               whole(pixels.position.y) && whole(pixels.end().x) && whole(pixels.end().y);
    };
    _batcher.take_leading_fills(
        list,
        [&](const Rect& rect) {
            Rect pixels;
            return to_pixels(rect, pixels);
        },
        _fills);
    if (_fills.empty()) {
        return;
    }
    _gl.Enable(GL_SCISSOR_TEST);
    for (const DrawBatcher::Fill& fill : _fills) {
        Rect pixels;
        to_pixels(fill.rect, pixels);
        _gl.Scissor(static_cast<GLint>(std::lround(pixels.position.x)),
                    static_cast<GLint>(std::lround(fb_h - pixels.end().y)),
                    static_cast<GLsizei>(std::lround(pixels.size.x)),
                    static_cast<GLsizei>(std::lround(pixels.size.y)));
        _gl.ClearColor(fill.colour.r, fill.colour.g, fill.colour.b, 1.0f);
        _gl.Clear(GL_COLOR_BUFFER_BIT);
    }
    _gl.Disable(GL_SCISSOR_TEST);
    _stats.fills += static_cast<int>(_fills.size());
}

void GlBackend::draw_instances(const DrawCommand& command) {
    const InstanceBatch* batch = command.batch;
    if (batch == nullptr || batch->visible_count() <= 0) {
        return;
    }
    const int count = batch->visible_count();
    const size_t in_stride = static_cast<size_t>(batch->stride());
    const size_t out_stride = in_stride + 2;
    GpuBatch& gpu = _batches[batch->id()];
    if (gpu.buffer == 0) {
        _gl.GenBuffers(1, &gpu.buffer);
    }
    _gl.BindVertexArray(_instances_vao);
    _gl.BindBuffer(GL_ARRAY_BUFFER, gpu.buffer);
    // Every instance goes out as its quad's four corners, each carrying the instance's data, in
    // one indexed draw: a software renderer runs its whole vertex pipeline once per instance of an
    // instanced draw, so a thousand small instances cost several times the same quads drawn
    // plainly, while the shaders read the same attributes either way.
    if (gpu.version != batch->version() || gpu.floats != batch->buffer().size() || gpu.count != count) {
        static constexpr float CORNERS[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
        _expanded.resize(static_cast<size_t>(count) * 4 * out_stride);
        const float* in = batch->buffer().data();
        float* out = _expanded.data();
        for (int i = 0; i < count; ++i) {
            for (int c = 0; c < 4; ++c) {
                out[0] = CORNERS[2 * c];
                out[1] = CORNERS[2 * c + 1];
                std::memcpy(out + 2, in, in_stride * sizeof(float));
                out += out_stride;
            }
            in += in_stride;
        }
        _gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_expanded.size() * sizeof(float)),
                       _expanded.data(), GL_DYNAMIC_DRAW);
        gpu.version = batch->version();
        gpu.floats = batch->buffer().size();
        gpu.count = count;
    }
    if (_quad_index_count < count) {
        const int quads = count + count / 2;
        std::vector<uint32_t> indices(static_cast<size_t>(quads) * 6);
        for (int i = 0; i < quads; ++i) {
            const uint32_t b = static_cast<uint32_t>(i) * 4;
            const uint32_t q[6] = {b, b + 1, b + 2, b + 2, b + 1, b + 3};
            std::memcpy(indices.data() + static_cast<size_t>(i) * 6, q, sizeof(q));
        }
        _gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quad_index_buffer);
        _gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                       indices.data(), GL_STATIC_DRAW);
        _quad_index_count = quads;
    }
    const GLsizei stride = static_cast<GLsizei>(out_stride * sizeof(float));
    _gl.VertexAttribPointer(ATTR_QUAD, 2, GL_FLOAT, GL_FALSE, stride, offset_ptr(0));
    _gl.EnableVertexAttribArray(ATTR_ROW0);
    _gl.VertexAttribPointer(ATTR_ROW0, 4, GL_FLOAT, GL_FALSE, stride, offset_ptr(2 * sizeof(float)));
    _gl.VertexAttribDivisor(ATTR_ROW0, 0);
    _gl.EnableVertexAttribArray(ATTR_ROW1);
    _gl.VertexAttribPointer(ATTR_ROW1, 4, GL_FLOAT, GL_FALSE, stride, offset_ptr(6 * sizeof(float)));
    _gl.VertexAttribDivisor(ATTR_ROW1, 0);
    if (batch->use_colors()) {
        _gl.EnableVertexAttribArray(ATTR_ICOLOR);
        _gl.VertexAttribPointer(ATTR_ICOLOR, 4, GL_FLOAT, GL_FALSE, stride, offset_ptr(10 * sizeof(float)));
        _gl.VertexAttribDivisor(ATTR_ICOLOR, 0);
    } else {
        _gl.DisableVertexAttribArray(ATTR_ICOLOR);
        _gl.VertexAttrib4f(ATTR_ICOLOR, 1.0f, 1.0f, 1.0f, 1.0f);
    }
    if (batch->use_custom_data()) {
        const size_t at = batch->use_colors() ? 14 : 10;
        _gl.EnableVertexAttribArray(ATTR_CUSTOM);
        _gl.VertexAttribPointer(ATTR_CUSTOM, 4, GL_FLOAT, GL_FALSE, stride, offset_ptr(at * sizeof(float)));
        _gl.VertexAttribDivisor(ATTR_CUSTOM, 0);
    } else {
        _gl.DisableVertexAttribArray(ATTR_CUSTOM);
        _gl.VertexAttrib4f(ATTR_CUSTOM, 0.0f, 0.0f, 0.0f, 0.0f);
    }

    Program* program = program_for(command.material.get(), true);
    _gl.UseProgram(program->name);
    _gl.UniformMatrix4fv(program->u_projection, 1, GL_FALSE, _projection);
    _gl.Uniform1i(program->u_texture, 0);
    const Transform& t = command.transform;
    const float m[9] = {static_cast<float>(t.x.x),      static_cast<float>(t.x.y),      0.0f,
                        static_cast<float>(t.y.x),      static_cast<float>(t.y.y),      0.0f,
                        static_cast<float>(t.origin.x), static_cast<float>(t.origin.y), 1.0f};
    _gl.UniformMatrix3fv(program->u_transform, 1, GL_FALSE, m);
    _gl.Uniform4f(program->u_tint, command.tint.r, command.tint.g, command.tint.b, command.tint.a);
    _gl.Uniform2f(program->u_quad_size, static_cast<float>(batch->quad_size().x),
                  static_cast<float>(batch->quad_size().y));
    apply_material_uniforms(*program, command.material.get());
    bind_texture(command.texture.get(), command.filter);
    _gl.DrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_INT, nullptr);
    ++_stats.draw_calls;
    _stats.instances += batch->visible_count();
}

bool GlBackend::ensure_offscreen_target() {
    const int w = std::max(1, static_cast<int>(_target.framebuffer_size.x));
    const int h = std::max(1, static_cast<int>(_target.framebuffer_size.y));
    if (_frame_fbo != 0 && _frame_width == w && _frame_height == h) {
        return true;
    }
    _made_gpu_objects = true;
    if (_frame_fbo == 0) {
        _gl.GenFramebuffers(1, &_frame_fbo);
        _gl.GenTextures(1, &_frame_texture);
    }
    _gl.BindTexture(GL_TEXTURE_2D, _frame_texture);
    _gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    _gl.BindFramebuffer(GL_FRAMEBUFFER, _frame_fbo);
    _gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _frame_texture, 0);
    const bool complete = _gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    _gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log::warning("GlBackend", "offscreen frame target unavailable; screen offset ignored");
        _gl.DeleteFramebuffers(1, &_frame_fbo);
        _gl.DeleteTextures(1, &_frame_texture);
        _frame_fbo = 0;
        _frame_texture = 0;
        return false;
    }
    _frame_width = w;
    _frame_height = h;
    return true;
}

void GlBackend::end_frame() {
    if (!_ready || !_in_frame) {
        return;
    }
    _in_frame = false;
    ++_frames_ended;
    if (_offscreen_frame) {
        // Composite the finished frame onto the window, shifted by the offset.
        _gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        const int fb_w = _frame_width;
        const int fb_h = _frame_height;
        _gl.Viewport(0, 0, fb_w, fb_h);
        _gl.Disable(GL_SCISSOR_TEST);
        const Color c = _target.clear_color;
        _gl.ClearColor(c.r, c.g, c.b, c.a);
        _gl.Clear(GL_COLOR_BUFFER_BIT);
        const double scale = _target.viewport.size.x / std::max(1.0, _target.design_size.x);
        const float dx = static_cast<float>(_screen_offset.x * scale * 2.0 / fb_w);
        const float dy = static_cast<float>(-_screen_offset.y * scale * 2.0 / fb_h);
        const float quad[16] = {-1 + dx, -1 + dy, 0, 0, 1 + dx, -1 + dy, 1, 0,
                                -1 + dx, 1 + dy,  0, 1, 1 + dx, 1 + dy,  1, 1};
        _gl.BindVertexArray(_composite_vao);
        _gl.BindBuffer(GL_ARRAY_BUFFER, _composite_buffer);
        _gl.BufferSubData(GL_ARRAY_BUFFER, 0, sizeof(quad), quad);
        Program* program = nullptr;
        if (_post_material != nullptr && _post_material->shader() != nullptr) {
            Program* post = custom_program(*_post_material->shader(), ProgramKind::POST);
            if (post->name != 0) {
                program = post;
            }
        }
        if (program == nullptr) {
            program = &composite_program();
        }
        _gl.UseProgram(program->name);
        _gl.Uniform1i(program->u_texture, 0);
        if (program != &_composite_program) {
            apply_material_uniforms(*program, _post_material.get());
        }
        _gl.BindTexture(GL_TEXTURE_2D, _frame_texture);
        _gl.Disable(GL_BLEND);
        _gl.DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, 1);
        _gl.Enable(GL_BLEND);
        ++_stats.draw_calls;
    }
    _gl.BindVertexArray(0);
    if (_release_compiler_after_frame) {
        // The screen's programs are built: what the compiler keeps for building more (a software
        // driver's built-in functions, megabytes of them) can go; a later build makes it again.
        _release_compiler_after_frame = false;
        if (_release_shader_compiler != nullptr) {
            _release_shader_compiler();
            _made_gpu_objects = true;
        }
    }
    if (_made_gpu_objects) {
        _made_gpu_objects = false;
        settle_heap();
    }
}

void GlBackend::settle_heap() {
#if defined(__GLIBC__)
    // A frame that built programs or texture storage had the driver compile shader variants (on
    // this thread, as the draws were issued) and copy pixels: the compiler frees what it worked in,
    // but the allocator keeps those pages unless asked to hand them back. A fraction of a
    // millisecond, in the few frames that make something new.
    malloc_trim(0);
#endif
}

bool GlBackend::read_pixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    return read_pixel_rows(0, std::max(1, static_cast<int>(_target.framebuffer_size.y)), rgba, width, height);
}

bool GlBackend::read_pixel_rows(int top, int count, std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!_ready) {
        return false;
    }
    width = std::max(1, static_cast<int>(_target.framebuffer_size.x));
    height = std::max(1, static_cast<int>(_target.framebuffer_size.y));
    top = std::clamp(top, 0, height);
    count = std::clamp(count, 0, height - top);
    rgba.assign(static_cast<size_t>(width) * count * 4, 0);
    if (count == 0) {
        return true;
    }
    _gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    _gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts rows from the bottom: the band starts `top + count` rows below the frame's top.
    _gl.ReadPixels(0, height - top - count, width, count, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (_gl.GetError() != GL_NO_ERROR) {
        Log::warning("GlBackend", "reading the frame's pixels failed");
        return false;
    }
    // GL reads bottom row first; images are stored top row first.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> swap(row);
    for (int y = 0; y < count / 2; ++y) {
        uint8_t* a = rgba.data() + y * row;
        uint8_t* b = rgba.data() + (count - 1 - y) * row;
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    return true;
}

void GlBackend::finish() {
    if (_ready) {
        _gl.Finish();
    }
}

void GlBackend::release_dead_objects() {
    for (uint64_t id : Texture::take_released_ids()) {
        auto found = _textures.find(id);
        if (found != _textures.end()) {
            _gl.DeleteTextures(1, &found->second.name);
            _textures.erase(found);
        }
    }
    for (uint64_t id : InstanceBatch::take_released_ids()) {
        auto found = _batches.find(id);
        if (found != _batches.end()) {
            _gl.DeleteBuffers(1, &found->second.buffer);
            _batches.erase(found);
        }
    }
}

void GlBackend::shutdown() {
    if (!_ready) {
        return;
    }
    for (auto& [id, gpu] : _textures) {
        _gl.DeleteTextures(1, &gpu.name);
    }
    _textures.clear();
    for (auto& [id, gpu] : _batches) {
        _gl.DeleteBuffers(1, &gpu.buffer);
    }
    _batches.clear();
    for (auto& [key, program] : _programs_by_source) {
        if (program.name != 0) {
            _gl.DeleteProgram(program.name);
        }
    }
    _programs_by_source.clear();
    for (auto& by_shader : _programs_by_shader) {
        by_shader.clear();
    }
    for (Program* program :
         {&_triangles_program, &_instances_program, &_composite_program, &_plain_program}) {
        if (program->name != 0) {
            _gl.DeleteProgram(program->name);
        }
        *program = Program();
    }
    const GLuint buffers[4] = {_vertex_buffer, _index_buffer, _quad_index_buffer, _composite_buffer};
    _gl.DeleteBuffers(4, buffers);
    const GLuint arrays[3] = {_triangles_vao, _instances_vao, _composite_vao};
    _gl.DeleteVertexArrays(3, arrays);
    _gl.DeleteTextures(1, &_white_texture);
    if (_frame_fbo != 0) {
        _gl.DeleteFramebuffers(1, &_frame_fbo);
        _gl.DeleteTextures(1, &_frame_texture);
    }
    _frame_fbo = _frame_texture = 0;
    _vertex_buffer = _index_buffer = _quad_index_buffer = _composite_buffer = 0;
    _quad_index_count = 0;
    _vertex_capacity = _index_capacity = 0;
    _triangles_vao = _instances_vao = _composite_vao = _white_texture = 0;
    Texture::set_release_tracking(false);
    InstanceBatch::set_release_tracking(false);
    _ready = false;
}

}  // namespace eng
