// brimwold_sounds CONTENT_DIR
// Synthesises the board and card sounds as 16-bit mono WAV files under CONTENT_DIR/assets/audio.
// Every sound is a pure function of fixed seeds, so two builds write the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int SAMPLE_RATE = 44100;
constexpr double PI = 3.14159265358979323846;

// A tiny linear congruential noise source: the build must not depend on a library's generator.
class Noise {
public:
    // The seed fixes the whole sequence, and each sound builds its own Noise, so the order of
    // synthesis does not affect the bytes.
    explicit Noise(uint32_t seed) : _state(seed) {}
    double next() {
        // Unsigned arithmetic wraps modulo 2^32, which the generator relies on.
        _state = _state * 1664525u + 1013904223u;
        // Keeps the upper 24 bits, since the low bits of such a generator repeat soonest. They
        // scale to [0, 1) and then to [-1, 1): a shifted value of 0 gives -1.0 and 1 << 23 gives
        // 0.0.
        return static_cast<double>(_state >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
    }

private:
    uint32_t _state;
};

std::vector<float> make_buffer(double seconds) {
    return std::vector<float>(static_cast<size_t>(seconds * SAMPLE_RATE), 0.0f);
}

// A struck bright body: a few inharmonic partials with fast exponential decay and a click.
std::vector<float> peg_hit(double base_hz, uint32_t seed) {
    std::vector<float> out = make_buffer(0.22);
    Noise noise(seed);
    const double partials[] = {1.0, 2.32, 4.25, 6.63};
    const double gains[] = {0.6, 0.3, 0.18, 0.08};
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        double v = 0.0;
        for (int p = 0; p < 4; ++p) {
            // Higher partials die faster, at rates from 28 to 70 per second, so the tone dulls as
            // it rings. After 0.1 s the lowest is at about 6% of its gain and the highest at about
            // 0.1%.
            v += gains[p] * std::sin(2.0 * PI * base_hz * partials[p] * t) * std::exp(-t * (28.0 + 14.0 * p));
        }
        // The click is down to about 2% after 10 ms, leaving only the partials.
        v += 0.25 * noise.next() * std::exp(-t * 400.0);
        out[i] = static_cast<float>(v);
    }
    return out;
}

// A soft thud with a falling pitch and a short rattle.
std::vector<float> bucket_land(double base_hz, uint32_t seed) {
    std::vector<float> out = make_buffer(0.35);
    Noise noise(seed);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        const double hz = base_hz * (1.0 + 1.5 * std::exp(-t * 30.0));
        // The pitch changes per sample, from 2.5 times base_hz down towards base_hz (275 Hz to 110
        // Hz for a base of 110), so the phase is accumulated. Computing sin(2 * PI * hz * t)
        // instead would bend the pitch wrongly.
        phase += 2.0 * PI * hz / SAMPLE_RATE;
        double v = 0.8 * std::sin(phase) * std::exp(-t * 14.0);
        v += 0.2 * noise.next() * std::exp(-t * 60.0);
        out[i] = static_cast<float>(v);
    }
    return out;
}

// A metallic ring with a slow shimmer, for the shield's block.
std::vector<float> shield_block() {
    std::vector<float> out = make_buffer(0.6);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        const double shimmer = 1.0 + 0.004 * std::sin(2.0 * PI * 7.0 * t);
        double v = 0.5 * std::sin(2.0 * PI * 880.0 * shimmer * t) + 0.3 * std::sin(2.0 * PI * 1318.5 * t) +
                   0.15 * std::sin(2.0 * PI * 2637.0 * t);
        // The min() term fades the ring in over the first 2.5 ms, then stays at 1 while the
        // exponential takes over.
        out[i] = static_cast<float>(v * std::exp(-t * 6.0) * std::min(1.0, t * 400.0));
    }
    return out;
}

// Paper sliding on felt: band-limited noise swelling and fading.
std::vector<float> card_deal() {
    std::vector<float> out = make_buffer(0.18);
    Noise noise(0xC0FFEEu);
    double low = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        const double n = noise.next();
        // low follows the noise as a one-pole low-pass, and subtracting it below leaves the hiss.
        // From low = 0, a sample of 1.0 moves low to 0.35 and passes 0.65 on.
        low += 0.35 * (n - low);
        // The half sine spans the buffer's 0.18 s, so the sound starts and ends near zero; change
        // both lengths together or the tail is cut or silent.
        const double envelope = std::sin(PI * std::min(1.0, t / 0.18)) * std::exp(-t * 8.0);
        out[i] = static_cast<float>((n - low) * 0.7 * envelope);
    }
    return out;
}

// A quick snap: a noise click followed by a short low knock.
std::vector<float> card_flip() {
    std::vector<float> out = make_buffer(0.12);
    Noise noise(0xF11Fu);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        double v = 0.6 * noise.next() * std::exp(-t * 120.0);
        v += 0.5 * std::sin(2.0 * PI * 320.0 * t) * std::exp(-t * 45.0);
        out[i] = static_cast<float>(v);
    }
    return out;
}

// WAV fields are little-endian, so the bytes are split by hand and do not depend on the host:
// 44100 (0xAC44) is written as 44 AC 00 00.
void put_u32(std::ofstream& out, uint32_t value) {
    const char bytes[4] = {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
                           static_cast<char>((value >> 16) & 0xFF), static_cast<char>((value >> 24) & 0xFF)};
    out.write(bytes, 4);
}

void put_u16(std::ofstream& out, uint16_t value) {
    const char bytes[2] = {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
    out.write(bytes, 2);
}

// Scales the samples to a common peak and writes them as a PCM WAV, replacing an existing file.
// Returns false if the file cannot be opened or the stream has failed by the end.
bool write_wav(const std::filesystem::path& path, std::vector<float> samples) {
    float peak = 0.0f;
    for (float s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    // Every sound peaks at 0.89 of full scale, so the gains in the synthesis functions set only
    // the balance within a sound. A silent buffer gets gain 0 rather than a division by zero.
    const float gain = peak > 0.0f ? 0.89f / peak : 0.0f;
    std::error_code error;
    // The error code keeps this call from throwing; if the folder is still absent, the open below
    // fails and reports it.
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        std::fprintf(stderr, "brimwold_sounds: cannot write %s\n", path.string().c_str());
        return false;
    }
    const uint32_t data_bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36.
    put_u32(out, 36 + data_bytes);
    out.write("WAVEfmt ", 8);
    put_u32(out, 16);
    put_u16(out, 1);
    put_u16(out, 1);
    put_u32(out, SAMPLE_RATE);
    put_u32(out, SAMPLE_RATE * 2);
    put_u16(out, 2);
    put_u16(out, 16);
    out.write("data", 4);
    put_u32(out, data_bytes);
    for (float s : samples) {
        const long value = std::lround(std::clamp(s * gain, -1.0f, 1.0f) * 32767.0f);
        // Going through int16_t keeps the two's complement pattern of negative samples: -1 becomes
        // 0xFFFF.
        put_u16(out, static_cast<uint16_t>(static_cast<int16_t>(value)));
    }
    return static_cast<bool>(out);
}

}  // namespace

// Exits with 0 when all files were written, 1 when at least one failed and 2 when the argument is
// missing.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: brimwold_sounds CONTENT_DIR\n");
        return 2;
    }
    const std::filesystem::path root = std::filesystem::path(argv[1]) / "assets" / "audio";
    bool ok = true;
    const double peg_pitches[] = {1046.5, 1174.7, 1318.5};
    const double bucket_pitches[] = {110.0, 123.5, 98.0};
    for (int i = 0; i < 3; ++i) {
        const std::string number = std::to_string(i + 1);
        // write_wav stands left of && so that it still runs after an earlier failure; with ok
        // first, the remaining sounds would be skipped.
        ok = write_wav(root / "sfx" / ("peg_hit_" + number + ".wav"), peg_hit(peg_pitches[i], 17u + i)) && ok;
        ok = write_wav(root / "sfx" / ("bucket_land_" + number + ".wav"),
                       bucket_land(bucket_pitches[i], 91u + i)) &&
             ok;
    }
    ok = write_wav(root / "sfx" / "shield_block.wav", shield_block()) && ok;
    ok = write_wav(root / "ui" / "card_deal.wav", card_deal()) && ok;
    ok = write_wav(root / "ui" / "card_flip.wav", card_flip()) && ok;
    return ok ? 0 : 1;
}
