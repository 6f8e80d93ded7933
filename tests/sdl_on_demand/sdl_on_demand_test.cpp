// The game executable's own answers to SDL calls (app/sdl_on_demand.cpp), checked against SDL
// itself: this binary links the same file and no SDL, and opens the real library beside it to
// compare. A sound loaded either way must hold the same samples, bit for bit.

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The real library, opened apart from the executable's answers so both can be called.
struct RealSdl {
    // RTLD_LOCAL keeps the library's symbols out of the global lookup, so a plain SDL call in this
    // binary still reaches the linked answers and only get() reaches the library. The handle stays
    // open, so once a RealSdl exists sdl_is_mapped() reports true for the rest of the process; the
    // check that SDL is not mapped has to run before that.
    void* handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);

    // Fn must be the exact pointer type of the named function, since the cast checks nothing.
    template <typename Fn>
    Fn get(const char* name) const {
        return reinterpret_cast<Fn>(dlsym(handle, name));
    }
};

bool sdl_is_mapped() {
    // RTLD_NOLOAD yields a handle only if the library is already in the process, so asking does
    // not load it. A handle obtained this way still counts as a reference, which the dlclose gives
    // back.
    void* handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr) {
        dlclose(handle);
    }
    return handle != nullptr;
}

// Writes the low byte first whatever the host's byte order, as WAV fields need: 22050 (0x5622)
// becomes 0x22, 0x56. Bits above the lowest 16 are dropped.
void put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// Copies exactly four characters and no terminator, so a shorter name must be padded by the
// caller, as "fmt " is.
void put_tag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(tag[i]));
    }
}

struct WavCase {
    const char* name;
    // The format code in the "fmt " chunk: 1 for the integer cases, 3 for floats, which also
    // selects the float pattern in make_wav().
    uint16_t tag;
    uint16_t channels;
    uint16_t bits;
    // Need not be a whole number of frames: 803 bytes of 4-byte stereo frames leave 3 over.
    uint32_t data_bytes;
    bool chunk_before_data;  // an odd-sized chunk (padded) between "fmt " and "data"
};

std::vector<uint8_t> make_wav(const WavCase& c) {
    // The body is built first because the RIFF header states its size, which counts everything
    // after the size field. With 400 sample bytes and no extra chunk that is 4 + 24 + 8 + 400 =
    // 436, in a file of 444 bytes.
    std::vector<uint8_t> body;
    put_tag(body, "WAVE");
    put_tag(body, "fmt ");
    put32(body, 16);
    put16(body, c.tag);
    put16(body, c.channels);
    put32(body, 22050);
    // Bytes per second; 16-bit stereo gives 22050 * 2 * 16 / 8 = 88200.
    put32(body, 22050u * c.channels * c.bits / 8);
    put16(body, static_cast<uint16_t>(c.channels * c.bits / 8));
    put16(body, c.bits);
    if (c.chunk_before_data) {
        put_tag(body, "LIST");
        // The size states 3 although 4 bytes follow: the pad byte is not counted, and a reader
        // must skip it to find "data".
        put32(body, 3);
        body.insert(body.end(), {'a', 'b', 'c', 0});
    }
    put_tag(body, "data");
    put32(body, c.data_bytes);
    for (uint32_t i = 0; i < c.data_bytes; ++i) {
        body.push_back(static_cast<uint8_t>((i * 97 + 13) ^ (i >> 3)));
    }
    if (c.tag == 3) {
        // Floats with a plain pattern rather than arbitrary bits (no NaNs to compare).
        for (uint32_t i = 0; i + 4 <= c.data_bytes; i += 4) {
            // i steps by 4, so the values run from -100 / 128 to 96 / 128, all within -1 to 1 and
            // exact in a float.
            const float value = static_cast<float>(static_cast<int>(i % 200) - 100) / 128.0f;
            // The samples are the last data_bytes of the body, so this overwrites the byte pattern
            // in place.
            std::memcpy(body.data() + body.size() - c.data_bytes + i, &value, 4);
        }
    }
    std::vector<uint8_t> file;
    put_tag(file, "RIFF");
    put32(file, static_cast<uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// What the game's sound loader does with a file: load it, then convert to float at its rate, a
// mono file kept mono and any other made stereo.
struct Loaded {
    bool ok = false;
    int freq = 0;
    SDL_AudioFormat format = 0;
    int channels = 0;
    std::vector<uint8_t> raw;
    // Stays -2 if the load failed, a value SDL_BuildAudioCVT does not return (1 to convert, 0 for
    // nothing to do, -1 on error).
    int needed = -2;
    int len_mult = 0;
    // Left empty when no conversion is needed or the conversion fails.
    std::vector<uint8_t> converted;
};

using LoadWav = SDL_AudioSpec* (*)(SDL_RWops*, int, SDL_AudioSpec*, Uint8**, Uint32*);
using BuildCvt = int (*)(SDL_AudioCVT*, SDL_AudioFormat, Uint8, int, SDL_AudioFormat, Uint8, int);
using Convert = int (*)(SDL_AudioCVT*);
using FreeWav = void (*)(Uint8*);

// Runs one library's functions throughout, so the buffer is freed by the side that allocated it.
Loaded load(SDL_RWops* src, LoadWav load_wav, BuildCvt build, Convert convert, FreeWav free_wav) {
    Loaded out;
    SDL_AudioSpec sound_format;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 has the loader close src, on failure too, so callers must not use or close the stream
    // afterwards.
    if (load_wav(src, 1, &sound_format, &buffer, &length) == nullptr) {
        return out;
    }
    out.ok = true;
    out.freq = sound_format.freq;
    out.format = sound_format.format;
    out.channels = sound_format.channels;
    out.raw.assign(buffer, buffer + length);
    free_wav(buffer);
    SDL_AudioCVT cvt;
    const Uint8 channels = sound_format.channels == 1 ? 1 : 2;
    // The rate is the same on both sides, so only sample format and channel count can change.
    out.needed = build(&cvt, sound_format.format, sound_format.channels, sound_format.freq, AUDIO_F32SYS,
                       channels, sound_format.freq);
    out.len_mult = cvt.len_mult;
    // Conversion happens in place, so the buffer must hold the grown result: 400 bytes of 16-bit
    // mono become 800 bytes of float. The extra 16 bytes keep data() usable for an empty sound.
    std::vector<uint8_t> work(out.raw.size() * static_cast<size_t>(std::max(1, cvt.len_mult)) + 16);
    std::copy(out.raw.begin(), out.raw.end(), work.begin());  // an empty sound has no data pointer
    cvt.buf = work.data();
    cvt.len = static_cast<int>(out.raw.size());
    if (out.needed > 0 && convert(&cvt) == 0) {
        // len_cvt is the size of the result; the spare room behind it is left out of the
        // comparison.
        out.converted.assign(work.begin(), work.begin() + cvt.len_cvt);
    }
    return out;
}

// For sounds that load: after a refusal len_mult is still 0 and its check here would fail. That
// factor is only held to a minimum, not compared, because it sizes the buffer and is not part of
// the sound.
void expect_same(const Loaded& own, const Loaded& real) {
    ASSERT_EQ(own.ok, real.ok);
    EXPECT_EQ(own.freq, real.freq);
    EXPECT_EQ(own.format, real.format);
    EXPECT_EQ(own.channels, real.channels);
    EXPECT_EQ(own.raw, real.raw);
    EXPECT_EQ(own.needed, real.needed);
    EXPECT_GE(own.len_mult, 1);
    EXPECT_EQ(own.converted, real.converted);
}

Loaded load_own(SDL_RWops* src) {
    return load(src, &SDL_LoadWAV_RW, &SDL_BuildAudioCVT, &SDL_ConvertAudio, &SDL_FreeWAV);
}

Loaded load_real(const RealSdl& sdl, SDL_RWops* src) {
    return load(src, sdl.get<LoadWav>("SDL_LoadWAV_RW"), sdl.get<BuildCvt>("SDL_BuildAudioCVT"),
                sdl.get<Convert>("SDL_ConvertAudio"), sdl.get<FreeWav>("SDL_FreeWAV"));
}

}  // namespace

// Fonts and sounds are served without SDL; the first call that needs SDL itself loads it.
TEST(SdlOnDemand, LoadsSdlOnlyForWhatNeedsIt) {
    const std::vector<uint8_t> wav = make_wav({"s16", 1, 1, 16, 64, false});
    SDL_RWops* stream = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    ASSERT_NE(stream, nullptr);
    const Loaded own = load_own(stream);
    EXPECT_TRUE(own.ok);
    char* base = SDL_GetBasePath();
    ASSERT_NE(base, nullptr);
    // Appending "" gives the expected path a trailing separator, which SDL's base path has and
    // path equality takes into account.
    EXPECT_EQ(std::filesystem::path(base), std::filesystem::canonical("/proc/self/exe").parent_path() / "");
    SDL_free(base);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
    // Quitting and setting an error must also work with SDL absent; the mapping check below covers
    // all the calls up to there.
    SDL_Quit();
    EXPECT_EQ(SDL_SetError("no %s here", "font"), -1);
    EXPECT_STREQ(SDL_GetError(), "no font here");
    EXPECT_FALSE(sdl_is_mapped());

    // The timer subsystem needs no display or sound device, so this can run on a bare machine.
    ASSERT_EQ(SDL_Init(SDL_INIT_TIMER), 0) << SDL_GetError();
    EXPECT_TRUE(sdl_is_mapped());
    EXPECT_NE(SDL_WasInit(SDL_INIT_TIMER), 0u);
    // Once SDL is there, errors are SDL's own, set from either side.
    SDL_SetError("late %d", 2);
    EXPECT_STREQ(SDL_GetError(), "late 2");
    SDL_Quit();
}

TEST(SdlOnDemand, SoundsMatchSdlSampleForSample) {
    const RealSdl sdl;
    ASSERT_NE(sdl.handle, nullptr) << dlerror();
    const auto real_from_mem = sdl.get<SDL_RWops* (*)(const void*, int)>("SDL_RWFromConstMem");
    const WavCase cases[] = {
        {"s16 mono", 1, 1, 16, 400, false},
        {"s16 stereo", 1, 2, 16, 800, false},
        {"f32 mono", 3, 1, 32, 400, false},
        {"f32 stereo (nothing to convert)", 3, 2, 32, 800, false},
        {"s16 mono with a chunk before the samples", 1, 1, 16, 400, true},
        {"s16 stereo with half a frame at the end", 1, 2, 16, 803, false},
        {"empty", 1, 1, 16, 0, false},
        // Left to SDL: it reads and converts these itself.
        {"u8 mono", 1, 1, 8, 300, false},
        {"s24 mono", 1, 1, 24, 300, false},
    };
    for (const WavCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> wav = make_wav(c);
        // Each side gets a stream of its own over the same bytes, since loading closes it.
        const Loaded own = load_own(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())));
        const Loaded real = load_real(sdl, real_from_mem(wav.data(), static_cast<int>(wav.size())));
        expect_same(own, real);
    }
    // A file longer than its header says, or shorter: SDL's own reading of it is kept.
    for (const int32_t riff_delta : {-100, -1, 7, 1000}) {
        SCOPED_TRACE(riff_delta);
        std::vector<uint8_t> wav = make_wav({"s16 mono", 1, 1, 16, 400, false});
        // The true field is the file size less 8, here 436; a delta of -100 writes 336. It sits in
        // bytes 4 to 7, right after "RIFF".
        const uint32_t riff = static_cast<uint32_t>(static_cast<int64_t>(wav.size()) - 8 + riff_delta);
        for (int i = 0; i < 4; ++i) {
            wav[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
        }
        expect_same(load_own(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()))),
                    load_real(sdl, real_from_mem(wav.data(), static_cast<int>(wav.size()))));
    }
    // Not a sound at all: both refuse it.
    const std::vector<uint8_t> junk(64, 7);
    EXPECT_FALSE(load_own(SDL_RWFromConstMem(junk.data(), static_cast<int>(junk.size()))).ok);
}

TEST(SdlOnDemand, ShippedSoundsMatchSdl) {
    const RealSdl sdl;
    ASSERT_NE(sdl.handle, nullptr) << dlerror();
    const auto real_from_file = sdl.get<SDL_RWops* (*)(const char*, const char*)>("SDL_RWFromFile");
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(BRIMWOLD_TEST_CONTENT_DIR)) {
        if (entry.path().extension() != ".wav") {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        const Loaded own = load_own(SDL_RWFromFile(entry.path().c_str(), "rb"));
        EXPECT_TRUE(own.ok) << SDL_GetError();
        expect_same(own, load_real(sdl, real_from_file(entry.path().c_str(), "rb")));
        ++count;
    }
    // Without this, a folder with no sounds would pass unnoticed.
    EXPECT_GT(count, 0);
    EXPECT_EQ(SDL_RWFromFile("/no/such/file.wav", "rb"), nullptr);
    EXPECT_STREQ(SDL_GetError(), "Couldn't open /no/such/file.wav");
}

// Fonts are read from memory through these; every step answers as SDL's own stream does.
TEST(SdlOnDemand, MemoryStreamsAnswerAsSdlDoes) {
    const RealSdl sdl;
    ASSERT_NE(sdl.handle, nullptr) << dlerror();
    const auto real_from_mem = sdl.get<SDL_RWops* (*)(const void*, int)>("SDL_RWFromConstMem");
    const char text[] = "0123456789";
    // The length of 10 leaves out the terminator, so the stream ends after '9'.
    SDL_RWops* own = SDL_RWFromConstMem(text, 10);
    SDL_RWops* real = real_from_mem(text, 10);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(own->type, real->type);
    EXPECT_EQ(SDL_RWsize(own), SDL_RWsize(real));
    struct Step {
        Sint64 offset;
        int whence;
        size_t size;
        size_t count;
    };
    // The steps share one position: the first reads "3456" and stops at 7, the second steps back
    // to 6 and reads "6789". The third asks for five 2-byte units with 3 bytes left, the next two
    // seek beyond either end, and the last has a unit size of 0.
    const Step steps[] = {{3, RW_SEEK_SET, 2, 2},  {-1, RW_SEEK_CUR, 1, 4},  {-3, RW_SEEK_END, 2, 5},
                          {40, RW_SEEK_SET, 1, 1}, {-40, RW_SEEK_CUR, 3, 1}, {0, RW_SEEK_SET, 0, 3}};
    for (const Step& step : steps) {
        // Zeroed and longer than the largest request of 10 bytes, so what was read is always
        // terminated for the string comparison.
        char own_out[16] = {};
        char real_out[16] = {};
        EXPECT_EQ(SDL_RWseek(own, step.offset, step.whence), SDL_RWseek(real, step.offset, step.whence));
        EXPECT_EQ(SDL_RWread(own, own_out, step.size, step.count),
                  SDL_RWread(real, real_out, step.size, step.count));
        EXPECT_STREQ(own_out, real_out);
        EXPECT_EQ(SDL_RWtell(own), SDL_RWtell(real));
    }
    EXPECT_EQ(SDL_RWclose(own), 0);
    EXPECT_EQ(SDL_RWclose(real), 0);
    EXPECT_EQ(SDL_RWFromConstMem(nullptr, 4), nullptr);
}
