// The game's executable does not name libSDL2 among the libraries it loads at start. SDL brings
// its whole chain with it (X11, Wayland, PulseAudio with its codecs, D-Bus, systemd), and mapping
// that chain costs a headless run more than the rest of its start-up; a headless run that only
// plays the game's logic needs no window, sound card or input device from it.
//
// Every SDL call of the executable (SDL_ttf is linked in statically for this) lands on one of the
// functions below. Those that fonts and sounds need headless are answered here without SDL: memory,
// errors, reading streams, the base path, and loading plain PCM sounds. All others load SDL the
// first time one is called (a window, an audio device, the event queue) and call straight through.
// A run that will open a window has SDL loaded by a thread of its own meanwhile (load_sdl_beside).
//
// The build checks that the executable does not name libSDL2, so an SDL function the game starts
// to use without an entry here fails the link check instead of loading the chain again.

#include "app/sdl_on_demand.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

constexpr const char* SDL_LIBRARY = "libSDL2-2.0.so.0";

std::atomic<void*> loaded_sdl{nullptr};

bool sdl_loaded() {
    return loaded_sdl.load(std::memory_order_acquire) != nullptr;
}

void* sdl_library() {
    static void* const handle = [] {
        void* opened = dlopen(SDL_LIBRARY, RTLD_LAZY | RTLD_LOCAL);
        if (opened == nullptr) {
            // The executable used to refuse to start without SDL; now it stops where it needs it.
            std::fprintf(stderr, "brimwold: SDL could not be loaded: %s\n", dlerror());
            std::fflush(stderr);
            std::_Exit(1);
        }
        loaded_sdl.store(opened, std::memory_order_release);
        return opened;
    }();
    return handle;
}

template <typename Fn>
Fn sdl_function(const char* name) {
    void* found = dlsym(sdl_library(), name);
    if (found == nullptr) {
        std::fprintf(stderr, "brimwold: SDL has no %s\n", name);
        std::fflush(stderr);
        std::_Exit(1);
    }
    return reinterpret_cast<Fn>(found);
}

// The real function of the loaded SDL, looked up once per call site.
#define SDL_REAL(name)                                                 \
    (*[] {                                                             \
        static const auto fn = sdl_function<decltype(&::name)>(#name); \
        return fn;                                                     \
    }())

// The last error set before SDL was loaded, per thread as SDL keeps its own.
thread_local char own_error[1024] = "";

}  // namespace

namespace app {

void load_sdl_beside() {
    std::thread([] { sdl_library(); }).detach();
}

}  // namespace app

extern "C" {

// ---- answered here: memory and strings (SDL's own are the C library's) ----------------------

void* SDL_malloc(size_t size) {
    return std::malloc(size == 0 ? 1 : size);
}

void* SDL_realloc(void* mem, size_t size) {
    return std::realloc(mem, size == 0 ? 1 : size);
}

void SDL_free(void* mem) {
    std::free(mem);
}

void* SDL_memcpy(SDL_OUT_BYTECAP(len) void* dst, SDL_IN_BYTECAP(len) const void* src, size_t len) {
    return std::memcpy(dst, src, len);
}

void* SDL_memset(SDL_OUT_BYTECAP(len) void* dst, int c, size_t len) {
    return std::memset(dst, c, len);
}

size_t SDL_strlen(const char* str) {
    return std::strlen(str);
}

size_t SDL_utf8strlen(const char* str) {
    size_t count = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(str); *p != 0; ++p) {
        if ((*p & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

SDL_bool SDL_HasSSE2(void) {
#if defined(__x86_64__) || defined(__i386__)
    return __builtin_cpu_supports("sse2") ? SDL_TRUE : SDL_FALSE;
#else
    return SDL_FALSE;
#endif
}

const char* SDL_GetPlatform(void) {
#if defined(__linux__)
    return "Linux";
#else
    return SDL_REAL(SDL_GetPlatform)();
#endif
}

// ---- errors ----------------------------------------------------------------------------------

int SDL_SetError(SDL_PRINTF_FORMAT_STRING const char* fmt, ...) {
    if (fmt != nullptr) {
        va_list args;
        va_start(args, fmt);
        std::vsnprintf(own_error, sizeof(own_error), fmt, args);
        va_end(args);
    }
    if (sdl_loaded()) {
        SDL_REAL(SDL_SetError)("%s", own_error);
    }
    return -1;
}

const char* SDL_GetError(void) {
    return sdl_loaded() ? SDL_REAL(SDL_GetError)() : own_error;
}

int SDL_Error(SDL_errorcode code) {
    switch (code) {
        case SDL_ENOMEM:
            return SDL_SetError("Out of memory");
        case SDL_EFREAD:
            return SDL_SetError("Error reading from datastream");
        case SDL_EFWRITE:
            return SDL_SetError("Error writing to datastream");
        case SDL_EFSEEK:
            return SDL_SetError("Error seeking in datastream");
        case SDL_UNSUPPORTED:
            return SDL_SetError("That operation is not supported");
        default:
            return SDL_SetError("Unknown SDL error");
    }
}

// ---- streams: the calls go through the stream's own functions, whoever made it -----------------

Sint64 SDL_RWsize(SDL_RWops* context) {
    return context->size(context);
}

Sint64 SDL_RWseek(SDL_RWops* context, Sint64 offset, int whence) {
    return context->seek(context, offset, whence);
}

Sint64 SDL_RWtell(SDL_RWops* context) {
    return context->seek(context, 0, RW_SEEK_CUR);
}

size_t SDL_RWread(SDL_RWops* context, void* ptr, size_t size, size_t maxnum) {
    return context->read(context, ptr, size, maxnum);
}

int SDL_RWclose(SDL_RWops* context) {
    return context->close(context);
}

}  // extern "C"

namespace {

SDL_RWops* new_stream(Uint32 type) {
    auto* stream = static_cast<SDL_RWops*>(std::calloc(1, sizeof(SDL_RWops)));
    if (stream == nullptr) {
        SDL_Error(SDL_ENOMEM);
        return nullptr;
    }
    stream->type = type;
    return stream;
}

Sint64 SDLCALL memory_size(SDL_RWops* context) {
    return context->hidden.mem.stop - context->hidden.mem.base;
}

Sint64 SDLCALL memory_seek(SDL_RWops* context, Sint64 offset, int whence) {
    Uint8* position = nullptr;
    switch (whence) {
        case RW_SEEK_SET:
            position = context->hidden.mem.base + offset;
            break;
        case RW_SEEK_CUR:
            position = context->hidden.mem.here + offset;
            break;
        case RW_SEEK_END:
            position = context->hidden.mem.stop + offset;
            break;
        default:
            return SDL_SetError("Unknown value for 'whence'");
    }
    position = std::max(position, context->hidden.mem.base);
    position = std::min(position, context->hidden.mem.stop);
    context->hidden.mem.here = position;
    return context->hidden.mem.here - context->hidden.mem.base;
}

size_t SDLCALL memory_read(SDL_RWops* context, void* ptr, size_t size, size_t maxnum) {
    size_t total = maxnum * size;
    if (maxnum == 0 || size == 0 || total / maxnum != size) {
        return 0;
    }
    const auto available = static_cast<size_t>(context->hidden.mem.stop - context->hidden.mem.here);
    total = std::min(total, available);
    std::memcpy(ptr, context->hidden.mem.here, total);
    context->hidden.mem.here += total;
    return total / size;
}

size_t SDLCALL read_only_write(SDL_RWops*, const void*, size_t, size_t) {
    SDL_SetError("Can't write to read-only memory");
    return 0;
}

int SDLCALL memory_close(SDL_RWops* context) {
    std::free(context);
    return 0;
}

Sint64 SDLCALL file_size(SDL_RWops* context) {
    const Sint64 here = SDL_RWseek(context, 0, RW_SEEK_CUR);
    if (here < 0) {
        return -1;
    }
    const Sint64 size = SDL_RWseek(context, 0, RW_SEEK_END);
    SDL_RWseek(context, here, RW_SEEK_SET);
    return size;
}

Sint64 SDLCALL file_seek(SDL_RWops* context, Sint64 offset, int whence) {
    auto* file = static_cast<FILE*>(context->hidden.stdio.fp);
    const int how = whence == RW_SEEK_SET ? SEEK_SET : whence == RW_SEEK_CUR ? SEEK_CUR : SEEK_END;
    if (whence != RW_SEEK_SET && whence != RW_SEEK_CUR && whence != RW_SEEK_END) {
        return SDL_SetError("Unknown value for 'whence'");
    }
    if (fseeko(file, static_cast<off_t>(offset), how) == 0) {
        return static_cast<Sint64>(ftello(file));
    }
    return SDL_Error(SDL_EFSEEK);
}

size_t SDLCALL file_read(SDL_RWops* context, void* ptr, size_t size, size_t maxnum) {
    auto* file = static_cast<FILE*>(context->hidden.stdio.fp);
    const size_t read = std::fread(ptr, size, maxnum, file);
    if (read == 0 && std::ferror(file) != 0) {
        SDL_Error(SDL_EFREAD);
    }
    return read;
}

size_t SDLCALL file_write(SDL_RWops* context, const void* ptr, size_t size, size_t num) {
    auto* file = static_cast<FILE*>(context->hidden.stdio.fp);
    const size_t written = std::fwrite(ptr, size, num, file);
    if (written == 0 && std::ferror(file) != 0) {
        SDL_Error(SDL_EFWRITE);
    }
    return written;
}

int SDLCALL file_close(SDL_RWops* context) {
    int status = 0;
    if (context->hidden.stdio.autoclose && std::fclose(static_cast<FILE*>(context->hidden.stdio.fp)) != 0) {
        status = SDL_Error(SDL_EFWRITE);
    }
    std::free(context);
    return status;
}

}  // namespace

extern "C" {

SDL_RWops* SDL_RWFromConstMem(const void* mem, int size) {
    if (mem == nullptr) {
        SDL_SetError("Parameter '%s' is invalid", "mem");
        return nullptr;
    }
    if (size <= 0) {
        SDL_SetError("Parameter '%s' is invalid", "size");
        return nullptr;
    }
    SDL_RWops* stream = new_stream(SDL_RWOPS_MEMORY_RO);
    if (stream == nullptr) {
        return nullptr;
    }
    stream->size = memory_size;
    stream->seek = memory_seek;
    stream->read = memory_read;
    stream->write = read_only_write;
    stream->close = memory_close;
    auto* base = static_cast<Uint8*>(const_cast<void*>(mem));
    stream->hidden.mem.base = base;
    stream->hidden.mem.here = base;
    stream->hidden.mem.stop = base + size;
    return stream;
}

SDL_RWops* SDL_RWFromFile(const char* file, const char* mode) {
    if (file == nullptr || *file == '\0' || mode == nullptr || *mode == '\0') {
        SDL_SetError("SDL_RWFromFile(): No file or no mode specified");
        return nullptr;
    }
    FILE* opened = std::fopen(file, mode);
    if (opened == nullptr) {
        SDL_SetError("Couldn't open %s", file);
        return nullptr;
    }
    SDL_RWops* stream = new_stream(SDL_RWOPS_STDFILE);
    if (stream == nullptr) {
        std::fclose(opened);
        return nullptr;
    }
    stream->size = file_size;
    stream->seek = file_seek;
    stream->read = file_read;
    stream->write = file_write;
    stream->close = file_close;
    stream->hidden.stdio.autoclose = SDL_TRUE;
    stream->hidden.stdio.fp = opened;
    return stream;
}

// ---- the base path: the executable's folder, as SDL finds it on Linux ------------------------

char* SDL_GetBasePath(void) {
#if defined(__linux__)
    std::string path(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0) {
            return SDL_REAL(SDL_GetBasePath)();
        }
        if (static_cast<size_t>(length) < path.size()) {
            path.resize(static_cast<size_t>(length));
            break;
        }
        path.resize(path.size() * 2);
    }
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return SDL_REAL(SDL_GetBasePath)();
    }
    path.resize(slash + 1);
    auto* copy = static_cast<char*>(std::malloc(path.size() + 1));
    if (copy == nullptr) {
        SDL_Error(SDL_ENOMEM);
        return nullptr;
    }
    std::memcpy(copy, path.c_str(), path.size() + 1);
    return copy;
#else
    return SDL_REAL(SDL_GetBasePath)();
#endif
}

}  // extern "C"

// ---- sounds: plain PCM files are read here, anything else by SDL -----------------------------

namespace {

uint32_t little32(const Uint8* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

uint16_t little16(const Uint8* bytes) {
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

bool read_exactly(SDL_RWops* src, void* out, size_t size) {
    return size == 0 || SDL_RWread(src, out, size, 1) == 1;
}

// A RIFF WAVE of 16-bit integer or 32-bit float PCM, one or two channels, with nothing SDL would
// need to repair or convert on loading. False leaves the stream wherever it stopped.
bool read_plain_wav(SDL_RWops* src, SDL_AudioSpec* sound_format, Uint8** audio_buf, Uint32* audio_len) {
    Uint8 header[12];
    if (!read_exactly(src, header, sizeof(header)) || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0) {
        return false;
    }
    // Every chunk must lie inside the RIFF size the file states: SDL decides for itself what a
    // file that disagrees with its own header holds.
    const uint64_t riff_end = 8 + static_cast<uint64_t>(little32(header + 4));
    uint64_t position = sizeof(header);
    bool have_format = false;
    SDL_AudioFormat format = 0;
    int channels = 0;
    int rate = 0;
    int frame_bytes = 0;
    for (;;) {
        Uint8 chunk[8];
        if (!read_exactly(src, chunk, sizeof(chunk))) {
            return false;
        }
        const uint32_t size = little32(chunk + 4);
        position += sizeof(chunk) + size;
        if (position > riff_end) {
            return false;
        }
        position += size & 1;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (have_format || size != 16) {
                return false;
            }
            Uint8 fmt[16];
            if (!read_exactly(src, fmt, sizeof(fmt))) {
                return false;
            }
            const uint16_t tag = little16(fmt);
            channels = little16(fmt + 2);
            rate = static_cast<int>(little32(fmt + 4));
            const uint32_t byte_rate = little32(fmt + 8);
            const uint16_t block = little16(fmt + 12);
            const uint16_t bits = little16(fmt + 14);
            if (tag == 1 && bits == 16) {
                format = AUDIO_S16LSB;
            } else if (tag == 3 && bits == 32) {
                format = AUDIO_F32LSB;
            } else {
                return false;
            }
            frame_bytes = channels * bits / 8;
            if ((channels != 1 && channels != 2) || rate <= 0 || block != frame_bytes ||
                byte_rate != static_cast<uint32_t>(rate) * static_cast<uint32_t>(frame_bytes)) {
                return false;
            }
            have_format = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!have_format) {
                return false;
            }
            const uint32_t length = size - size % static_cast<uint32_t>(frame_bytes);
            auto* data = static_cast<Uint8*>(std::malloc(length == 0 ? 1 : length));
            if (data == nullptr || !read_exactly(src, data, length)) {
                std::free(data);
                return false;
            }
            SDL_zerop(sound_format);
            sound_format->freq = rate;
            sound_format->format = format;
            sound_format->channels = static_cast<Uint8>(channels);
            sound_format->samples = 4096;
            *audio_buf = data;
            *audio_len = length;
            return true;
        } else if (SDL_RWseek(src, static_cast<Sint64>(size) + (size & 1), RW_SEEK_CUR) < 0) {
            return false;
        }
    }
}

// In place, from the end: each output sample takes more room than its input, so an output never
// lands on an input not yet read. Eight samples at a time are read into a local block first (the
// compiler turns the block into vector code, as SDL's own converters are); the byte copies keep
// either type from being read through a pointer of the other.
constexpr int BLOCK = 8;

void SDLCALL s16_to_f32(SDL_AudioCVT* cvt, SDL_AudioFormat) {
    const auto convert = [buf = cvt->buf](int first, int count) {
        Sint16 in[BLOCK];
        float out[BLOCK];
        std::memcpy(in, buf + sizeof(Sint16) * static_cast<size_t>(first), sizeof(Sint16) * count);
        for (int k = 0; k < count; ++k) {
            out[k] = static_cast<float>(in[k]) * (1.0f / 32768.0f);
        }
        std::memcpy(buf + sizeof(float) * static_cast<size_t>(first), out, sizeof(float) * count);
    };
    int i = cvt->len_cvt / static_cast<int>(sizeof(Sint16));
    for (; i >= BLOCK; i -= BLOCK) {
        convert(i - BLOCK, BLOCK);
    }
    for (; i > 0; --i) {
        convert(i - 1, 1);
    }
    cvt->len_cvt *= 2;
    if (cvt->filters[++cvt->filter_index] != nullptr) {
        cvt->filters[cvt->filter_index](cvt, AUDIO_F32SYS);
    }
}

}  // namespace

extern "C" {

SDL_AudioSpec* SDL_LoadWAV_RW(SDL_RWops* src, int freesrc, SDL_AudioSpec* sound_format, Uint8** audio_buf,
                              Uint32* audio_len) {
    if (src == nullptr || sound_format == nullptr || audio_buf == nullptr || audio_len == nullptr) {
        return SDL_REAL(SDL_LoadWAV_RW)(src, freesrc, sound_format, audio_buf, audio_len);
    }
    const Sint64 start = SDL_RWtell(src);
    if (start >= 0 && read_plain_wav(src, sound_format, audio_buf, audio_len)) {
        if (freesrc != 0) {
            SDL_RWclose(src);
        }
        return sound_format;
    }
    if (start < 0 || SDL_RWseek(src, start, RW_SEEK_SET) != start) {
        if (freesrc != 0) {
            SDL_RWclose(src);
        }
        SDL_SetError("Could not seek in file");
        return nullptr;
    }
    return SDL_REAL(SDL_LoadWAV_RW)(src, freesrc, sound_format, audio_buf, audio_len);
}

void SDL_FreeWAV(Uint8* audio_buf) {
    std::free(audio_buf);
}

int SDL_BuildAudioCVT(SDL_AudioCVT* cvt, SDL_AudioFormat src_format, Uint8 src_channels, int src_rate,
                      SDL_AudioFormat dst_format, Uint8 dst_channels, int dst_rate) {
    // The sound loader's own case: the file's samples as float at the file's rate and channels
    // (the mixer spreads a mono sound itself).
    const bool plain = cvt != nullptr && (src_format == AUDIO_S16LSB || src_format == AUDIO_F32LSB) &&
                       (src_channels == 1 || src_channels == 2) && src_rate > 0 &&
                       dst_format == AUDIO_F32SYS && AUDIO_F32SYS == AUDIO_F32LSB &&
                       dst_channels == src_channels && dst_rate == src_rate;
    if (!plain) {
        return SDL_REAL(SDL_BuildAudioCVT)(cvt, src_format, src_channels, src_rate, dst_format, dst_channels,
                                           dst_rate);
    }
    SDL_zerop(cvt);
    cvt->src_format = src_format;
    cvt->dst_format = dst_format;
    cvt->rate_incr = 1.0;
    cvt->len_mult = 1;
    cvt->len_ratio = 1.0;
    int filters = 0;
    if (src_format == AUDIO_S16LSB) {
        cvt->filters[filters++] = s16_to_f32;
        cvt->len_mult *= 2;
        cvt->len_ratio *= 2.0;
    }
    cvt->needed = filters > 0 ? 1 : 0;
    return cvt->needed;
}

int SDL_ConvertAudio(SDL_AudioCVT* cvt) {
    // As SDL runs its own: the filters of the conversion, whichever side built it, in order.
    if (cvt->buf == nullptr) {
        return SDL_SetError("No buffer allocated for conversion");
    }
    cvt->len_cvt = cvt->len;
    if (cvt->filters[0] == nullptr) {
        return 0;
    }
    cvt->filter_index = 0;
    cvt->filters[0](cvt, cvt->src_format);
    return 0;
}

// ---- subsystems: nothing is running until SDL is loaded --------------------------------------

Uint32 SDL_WasInit(Uint32 flags) {
    return sdl_loaded() ? SDL_REAL(SDL_WasInit)(flags) : 0;
}

void SDL_Quit(void) {
    if (sdl_loaded()) {
        SDL_REAL(SDL_Quit)();
    }
}

void SDL_QuitSubSystem(Uint32 flags) {
    if (sdl_loaded()) {
        SDL_REAL(SDL_QuitSubSystem)(flags);
    }
}

void SDL_FreeSurface(SDL_Surface* surface) {
    if (surface != nullptr) {
        SDL_REAL(SDL_FreeSurface)(surface);
    }
}

// ---- everything else loads SDL and calls it ---------------------------------------------------

// `args` is the call's parenthesised argument list.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define SDL_FORWARD(ret, name, params, args) \
    ret name params {                        \
        return SDL_REAL(name) args;          \
    }
// NOLINTEND(bugprone-macro-parentheses)

SDL_FORWARD(int, SDL_Init, (Uint32 flags), (flags))
SDL_FORWARD(int, SDL_InitSubSystem, (Uint32 flags), (flags))
SDL_FORWARD(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))
SDL_FORWARD(SDL_bool, SDL_SetHintWithPriority,
            (const char* name, const char* value, SDL_HintPriority priority), (name, value, priority))
SDL_FORWARD(int, SDL_PollEvent, (SDL_Event * event), (event))
SDL_FORWARD(int, SDL_PushEvent, (SDL_Event * event), (event))
SDL_FORWARD(Uint32, SDL_GetTicks, (void), ())
SDL_FORWARD(void, SDL_Delay, (Uint32 ms), (ms))
SDL_FORWARD(Uint32, SDL_GetMouseState, (int* x, int* y), (x, y))
SDL_FORWARD(char*, SDL_GetPrefPath, (const char* org, const char* app), (org, app))
SDL_FORWARD(const char*, SDL_GetCurrentVideoDriver, (void), ())
SDL_FORWARD(int, SDL_GetDisplayUsableBounds, (int index, SDL_Rect* rect), (index, rect))
SDL_FORWARD(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
            (title, x, y, w, h, flags))
SDL_FORWARD(void, SDL_DestroyWindow, (SDL_Window * window), (window))
SDL_FORWARD(void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
SDL_FORWARD(void, SDL_ShowWindow, (SDL_Window * window), (window))
SDL_FORWARD(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value))
SDL_FORWARD(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window))
SDL_FORWARD(void, SDL_GL_DeleteContext, (SDL_GLContext context), (context))
SDL_FORWARD(SDL_GLContext, SDL_GL_GetCurrentContext, (void), ())
SDL_FORWARD(int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context), (window, context))
SDL_FORWARD(void, SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h))
SDL_FORWARD(void*, SDL_GL_GetProcAddress, (const char* proc), (proc))
SDL_FORWARD(void, SDL_GL_SwapWindow, (SDL_Window * window), (window))
SDL_FORWARD(SDL_AudioDeviceID, SDL_OpenAudioDevice,
            (const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
             int allowed_changes),
            (device, iscapture, desired, obtained, allowed_changes))
SDL_FORWARD(void, SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pause_on), (dev, pause_on))
SDL_FORWARD(void, SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev))
SDL_FORWARD(int, SDL_NumHaptics, (void), ())
SDL_FORWARD(SDL_Haptic*, SDL_HapticOpen, (int index), (index))
SDL_FORWARD(void, SDL_HapticClose, (SDL_Haptic * haptic), (haptic))
SDL_FORWARD(int, SDL_HapticRumbleSupported, (SDL_Haptic * haptic), (haptic))
SDL_FORWARD(int, SDL_HapticRumbleInit, (SDL_Haptic * haptic), (haptic))
SDL_FORWARD(int, SDL_HapticRumblePlay, (SDL_Haptic * haptic, float strength, Uint32 length),
            (haptic, strength, length))
SDL_FORWARD(SDL_Surface*, SDL_CreateRGBSurfaceWithFormatFrom,
            (void* pixels, int width, int height, int depth, int pitch, Uint32 format),
            (pixels, width, height, depth, pitch, format))
SDL_FORWARD(SDL_Surface*, SDL_ConvertSurfaceFormat, (SDL_Surface * src, Uint32 pixel_format, Uint32 flags),
            (src, pixel_format, flags))
SDL_FORWARD(int, SDL_LockSurface, (SDL_Surface * surface), (surface))
SDL_FORWARD(void, SDL_UnlockSurface, (SDL_Surface * surface), (surface))
SDL_FORWARD(int, SDL_SetColorKey, (SDL_Surface * surface, int flag, Uint32 key), (surface, flag, key))
SDL_FORWARD(int, SDL_SetSurfaceBlendMode, (SDL_Surface * surface, SDL_BlendMode mode), (surface, mode))

}  // extern "C"
