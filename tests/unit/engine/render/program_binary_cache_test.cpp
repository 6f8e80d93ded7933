/*
 * Checks that ProgramBinaryCache hands back a stored program only when driver, sources and file
 * contents all match. The tests store a sample through the cache, then read or overwrite its file
 * directly to see which changes make a read fail. Writing happens in the background, so a store
 * has to be flushed before the file is looked at. Each test works in its own ScopedUserDir, so
 * none finds another's files.
 */
#include "engine/render/program_binary_cache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/background_file_writer.h"
#include "tests/support/scoped_user_dir.h"

namespace {

using eng::ProgramBinaryCache;

constexpr const char* DRIVER = "Vendor\nRenderer\n4.5\n4.50\n";
// Sources with a NUL between them, as the backend joins its two shaders.
const std::string SOURCES = std::string("triangles\nvoid main() {}") + '\0' + "void main() {}";

// Reads in binary mode so that no byte is translated; a file that cannot be opened gives an empty
// string.
std::string stored_text() {
    std::ifstream in(ProgramBinaryCache::path_for(SOURCES), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_text(const std::string& text) {
    std::ofstream(ProgramBinaryCache::path_for(SOURCES), std::ios::binary | std::ios::trunc) << text;
}

ProgramBinaryCache::Binary sample() {
    ProgramBinaryCache::Binary binary;
    binary.format = 34655;
    // The length is given because the second byte is NUL, where a plain C string would end. The 12
    // bytes are four escapes, a space and seven letters.
    binary.bytes = std::string("\x01\x00\xff\x7f program", 12);
    return binary;
}

void store_and_wait(std::string_view driver, const ProgramBinaryCache::Binary& binary) {
    ProgramBinaryCache::store(driver, SOURCES, binary);
    // Waits for this path's write; without it the next read could run before the file is there.
    eng::BackgroundFileWriter::flush(ProgramBinaryCache::path_for(SOURCES));
}

TEST(ProgramBinaryCache, AStoredProgramIsReadBackWholeForItsDriverAndSourcesOnly) {
    test::ScopedUserDir user;
    EXPECT_FALSE(ProgramBinaryCache::read(DRIVER, SOURCES)) << "nothing stored yet";
    store_and_wait(DRIVER, sample());
    const auto read = ProgramBinaryCache::read(DRIVER, SOURCES);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->format, sample().format);
    EXPECT_EQ(read->bytes, sample().bytes);

    EXPECT_FALSE(ProgramBinaryCache::read("Vendor\nRenderer\n4.6\n4.60\n", SOURCES)) << "another driver";
    // Other sources are another file; the same file holding other sources is not theirs either.
    const std::string other = SOURCES + " ";
    EXPECT_FALSE(ProgramBinaryCache::read(DRIVER, other));
    std::string text = stored_text();
    std::ofstream(ProgramBinaryCache::path_for(other), std::ios::binary) << text;
    // The file now exists under the right path, so only the sources recorded in it can cause the
    // refusal.
    EXPECT_FALSE(ProgramBinaryCache::read(DRIVER, other));

    // Stored again for a new driver, the file is replaced rather than joined by another.
    store_and_wait("Vendor\nRenderer\n4.6\n4.60\n", sample());
    // The path depends on the sources alone, so both drivers share one file and the later store
    // wins.
    EXPECT_FALSE(ProgramBinaryCache::read(DRIVER, SOURCES));
    EXPECT_TRUE(ProgramBinaryCache::read("Vendor\nRenderer\n4.6\n4.60\n", SOURCES));
}

TEST(ProgramBinaryCache, ADamagedFileIsNeverHandedOn) {
    test::ScopedUserDir user;
    store_and_wait(DRIVER, sample());
    const std::string good = stored_text();
    // The undamaged file must read well first, or the refusals below would prove nothing.
    ASSERT_TRUE(ProgramBinaryCache::read(DRIVER, SOURCES));
    const size_t line_end = good.find('\n');
    struct Case {
        const char* what;
        // Takes the text by value, so each case damages a fresh copy of the good file.
        std::function<std::string(std::string)> damage;
    };
    const std::vector<Case> cases = {
        {"cut short", [](std::string t) { return t.substr(0, t.size() - 3); }},
        {"one byte more", [](std::string t) { return t + "x"; }},
        {"a byte of the binary changed",
         [](std::string t) {
             // One flipped bit leaves the length unchanged, so a size check alone would not notice
             // it.
             t.back() ^= 0x20;
             return t;
         }},
        {"another magic",
         [](std::string t) {
             t[1] = 'X';
             return t;
         }},
        {"a checksum of other bytes",
         [line_end](std::string t) {
             // Changes the last character of the first line, for example '4' to '5', and leaves
             // the binary as it was.
             t[line_end - 1] ^= 1;
             return t;
         }},
        {"more on its first line", [line_end](std::string t) { return t.insert(line_end, " 7"); }},
        {"no first line", [line_end](std::string t) { return t.erase(line_end, 1); }},
        {"empty", [](std::string) { return std::string(); }},
    };
    for (const Case& c : cases) {
        write_text(c.damage(good));
        EXPECT_FALSE(ProgramBinaryCache::read(DRIVER, SOURCES)) << c.what;
    }
    // An earlier refusal must not stick: with the good bytes back, the same path reads again.
    write_text(good);
    EXPECT_TRUE(ProgramBinaryCache::read(DRIVER, SOURCES)) << "the good file again";
}

TEST(ProgramBinaryCache, SwitchedOffItNeitherReadsNorStores) {
    test::ScopedUserDir user;
    // Stored while the cache is on, so the failed read below is not for want of a file.
    store_and_wait(DRIVER, sample());
    ProgramBinaryCache::set_enabled(false);
    EXPECT_FALSE(ProgramBinaryCache::read(DRIVER, SOURCES));
    ProgramBinaryCache::Binary changed = sample();
    changed.bytes += "more";
    store_and_wait(DRIVER, changed);
    // The switch is static and outlives the test, so it is turned back on. The read then finds the
    // first sample, which shows that the store made while it was off was dropped.
    ProgramBinaryCache::set_enabled(true);
    const auto read = ProgramBinaryCache::read(DRIVER, SOURCES);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->bytes, sample().bytes);
}

}  // namespace
