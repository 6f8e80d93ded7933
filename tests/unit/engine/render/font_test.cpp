#include "engine/render/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/core/array.h"
#include "engine/core/project_settings.h"
#include "engine/render/draw_list.h"
#include "engine/render/font_library.h"
#include "engine/render/line_breaker.h"
#include "tests/support/log_capture.h"
#include "tests/support/missing_facility.h"

namespace {

using eng::Font;
using eng::FontLibrary;

// Fonts come from the machine's font files; no video subsystem is involved anywhere here, which
// is the headless case the game relies on for layout.
class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These count the faces and glyphs they make themselves: nothing is made ahead of them.
        eng::ProjectSettings::set_override("brimwold/fonts/prewarm", eng::Variant(eng::Array{}));
        if (!_library.init()) {
            SKIP_WITHOUT_FACILITY("the font family " << FontLibrary::FAMILY << " is not installed");
        }
    }
    void TearDown() override { eng::ProjectSettings::clear_overrides(); }
    FontLibrary _library;
};

// The content's Latin face draws first, the collection standing behind it for what it lacks.
TEST_F(FontTest, FindsTheLatinFaceAndTheSimplifiedChineseCollectionForBothWeights) {
    std::string latin_regular;
    std::string latin_bold;
    if (FontLibrary::find_latin_font_files(latin_regular, latin_bold)) {
        EXPECT_EQ(_library.regular_path(), latin_regular);
        EXPECT_NE(_library.bold_path(), _library.regular_path());
        EXPECT_NE(_library.fallback_regular_path().find(".ttc"), std::string::npos);
        EXPECT_NE(_library.fallback_bold_path(), _library.fallback_regular_path());
    } else {
        EXPECT_NE(_library.regular_path().find(".ttc"), std::string::npos);
        EXPECT_EQ(_library.regular_index(), 2);
    }
    // Where the system's package put the collection, fontconfig agrees with the named location.
    std::string path;
    int index = -1;
    if (FontLibrary::find_known_font_file(false, path, index)) {
        EXPECT_EQ(index, 2);
        std::string asked;
        int asked_index = -1;
        ASSERT_TRUE(FontLibrary::find_font_file(FontLibrary::FAMILY, false, asked, asked_index));
        EXPECT_EQ(std::filesystem::weakly_canonical(asked), std::filesystem::weakly_canonical(path));
        EXPECT_EQ(asked_index, index);
    }
    EXPECT_FALSE(FontLibrary::find_font_file("No Such Family Anywhere", false, path, index));
}

// The content names a Latin face: the fonts the project settings list, the first found winning.
class LatinFirstFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::ProjectSettings::set_override(
            "brimwold/fonts/latin_regular",
            eng::Variant(eng::Array{"NotoSans-Regular.ttf", "DejaVuSans.ttf"}));
        eng::ProjectSettings::set_override(
            "brimwold/fonts/latin_bold",
            eng::Variant(eng::Array{"NotoSans-Bold.ttf", "DejaVuSans-Bold.ttf"}));
        eng::ProjectSettings::set_override("brimwold/fonts/prewarm", eng::Variant(eng::Array{}));
        std::string regular;
        std::string bold;
        if (!FontLibrary::find_latin_font_files(regular, bold) || !_library.init() ||
            _library.fallback_regular_path().empty()) {
            GTEST_SKIP() << "no Latin font file or no CJK collection here";
        }
        EXPECT_EQ(_library.regular_path(), regular);
        EXPECT_EQ(_library.bold_path(), bold);
    }
    void TearDown() override { eng::ProjectSettings::clear_overrides(); }
    FontLibrary _library;
};

// The 19 MB collection stays shut while every glyph asked for is Latin; the first Chinese one
// opens it and is measured and drawn from it, on the Latin text's baseline.
TEST_F(LatinFirstFontTest, TheCollectionOpensOnlyForAGlyphTheLatinFaceLacks) {
    Font* font = _library.get(32);
    ASSERT_NE(font, nullptr);
    font->measure("Score 1,234 x2");
    ASSERT_NE(font->glyph(U'S', 2), nullptr);
    EXPECT_EQ(_library.open_face_count(), 1u);

    FontLibrary collection;
    collection.set_font_files(_library.fallback_regular_path(), 2, "", 0);
    ASSERT_TRUE(collection.init());
    EXPECT_TRUE(font->has_glyph(U'分'));
    EXPECT_FLOAT_EQ(font->advance(U'分'), collection.get(32)->advance(U'分'));
    EXPECT_EQ(_library.open_face_count(), 2u);
    const eng::AtlasGlyph* chinese = font->glyph(U'分', 0);
    const eng::AtlasGlyph* latin = font->glyph(U'H', 0);
    ASSERT_NE(chinese, nullptr);
    ASSERT_NE(latin, nullptr);
    EXPECT_NEAR(chinese->offset.y + chinese->region.size.y, latin->offset.y + latin->region.size.y, 5.0);
    EXPECT_GT(_library.get(32, true)->advance(U'分'), 0.0f);
    EXPECT_EQ(_library.open_face_count(), 3u);  // the Latin bold file: measuring opens no collection
    ASSERT_NE(_library.get(32, true)->glyph(U'分', 0), nullptr);
    EXPECT_EQ(_library.open_face_count(), 4u);  // drawing opens the collection's bold
    EXPECT_GE(font->line_height(), font->ascent() + font->descent());
}

// Measuring Chinese (a hidden label of an English screen) keeps the collection shut and gives the
// widths the collection itself gives, at every size and both weights; a glyph drawn opens it.
TEST_F(LatinFirstFontTest, MeasuringIdeographsLeavesTheCollectionShutAndAgreesWithIt) {
    const std::string chinese = "中文分数一龥";
    FontLibrary collection;
    collection.set_font_files(_library.fallback_regular_path(), 2, _library.fallback_bold_path(), 2);
    ASSERT_TRUE(collection.init());
    for (bool bold : {false, true}) {
        for (int size : {11, 17, 20, 24, 33, 68}) {
            SCOPED_TRACE(::testing::Message() << size << (bold ? " bold" : " regular"));
            EXPECT_FLOAT_EQ(_library.get(size, bold)->measure(chinese),
                            collection.get(size, bold)->measure(chinese));
            EXPECT_FLOAT_EQ(_library.get(size, bold)->measure("a中b"),
                            _library.get(size, bold)->measure("ab") + size);
        }
    }
    EXPECT_EQ(_library.open_face_count(), 2u) << "the Latin files only";
    ASSERT_NE(_library.get(24)->glyph(U'中', 0), nullptr);
    EXPECT_EQ(_library.open_face_count(), 3u);
    EXPECT_FLOAT_EQ(_library.get(24)->advance(U'龥'), 24.0f);
}

TEST(FontLibraryChoice, WhenNoneOfTheLatinFilesIsThereTheCollectionDrawsEverything) {
    eng::ProjectSettings::set_override("brimwold/fonts/latin_regular",
                                       eng::Variant(eng::Array{"NoSuchFace.ttf"}));
    FontLibrary library;
    test::ScopedLogCapture capture;
    const bool ready = library.init();
    eng::ProjectSettings::clear_overrides();
    std::string path;
    int index = 0;
    if (!FontLibrary::find_known_font_file(false, path, index)) {
        GTEST_SKIP() << "the CJK collection is not installed";
    }
    ASSERT_TRUE(ready);
    EXPECT_EQ(library.regular_path(), path);
    EXPECT_EQ(library.regular_index(), 2);
    EXPECT_NE(library.bold_path(), library.regular_path());
    EXPECT_TRUE(library.fallback_regular_path().empty());
    EXPECT_TRUE(capture.contains("none of the Latin font files found"));
    ASSERT_NE(library.get(20), nullptr);
    EXPECT_GT(library.get(20)->advance(U'分'), library.get(20)->advance(U'i'));
    EXPECT_EQ(library.open_face_count(), 1u);
}

TEST_F(FontTest, OneOpenFacePerFileWhateverTheSizesAndOutlines) {
    EXPECT_EQ(_library.open_face_count(), 0u);  // nothing is opened before it is needed
    for (int size : {12, 20, 24, 40, 68}) {
        ASSERT_NE(_library.get(size), nullptr);
        ASSERT_NE(_library.get(size)->glyph(U'A', 3), nullptr);
    }
    EXPECT_EQ(_library.open_face_count(), 1u);
    ASSERT_NE(_library.get(24, true), nullptr);
    EXPECT_EQ(_library.open_face_count(), 2u);
}

TEST_F(FontTest, SizesSharingAFaceMeasureAndDrawAsIfAlone) {
    FontLibrary alone;
    ASSERT_TRUE(alone.init());
    Font* reference = alone.get(24);
    const float width = reference->measure("Wave 分");
    const eng::AtlasGlyph reference_glyph = *reference->glyph(U'g', 0);

    // Other sizes, outlines and the emboldened face in between leave size 24 as it was.
    Font* big = _library.get(40);
    big->glyph(U'g', 4);
    Font* font = _library.get(24);
    big->measure("Wave");
    _library.get(24, true)->glyph(U'g', 2);
    EXPECT_FLOAT_EQ(font->measure("Wave 分"), width);
    const eng::AtlasGlyph* glyph = font->glyph(U'g', 0);
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->region.size, reference_glyph.region.size);
    EXPECT_EQ(glyph->offset, reference_glyph.offset);
    EXPECT_FLOAT_EQ(font->ascent(), reference->ascent());
    EXPECT_FLOAT_EQ(font->line_height(), reference->line_height());
}

TEST_F(FontTest, SameSizeAndWeightIsOneFont) {
    Font* a = _library.get(24);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(_library.get(24, false), a);
    EXPECT_NE(_library.get(24, true), a);
    EXPECT_NE(_library.get(25), a);
    EXPECT_EQ(_library.get(0)->size(), 1);  // sizes are clamped, never refused
}

TEST_F(FontTest, MetricsAndMeasuringNeedNoGpuAndAgreeWithShaping) {
    Font* font = _library.get(32);
    ASSERT_NE(font, nullptr);
    EXPECT_GT(font->ascent(), 20.0f);
    EXPECT_GT(font->descent(), 0.0f);
    EXPECT_GE(font->line_height(), font->ascent() + font->descent() - 1.0f);
    const float w = font->measure("Score");
    EXPECT_GT(w, 40.0f);
    EXPECT_FLOAT_EQ(font->measure("ScoreScore"), 2 * w);
    // A Chinese character is about one em wide; Latin letters are narrower.
    EXPECT_NEAR(font->advance(U'分'), 32.0f, 2.0f);
    EXPECT_LT(font->advance(U'i'), font->advance(U'分'));
    EXPECT_GT(_library.get(32, true)->measure("Score"), 0.0f);

    const eng::TextRun run = font->shape("a\nb分", eng::Color(1, 0, 0));
    ASSERT_EQ(run.glyphs.size(), 3u);  // the newline is not a glyph
    EXPECT_FLOAT_EQ(run.glyphs[2].x, font->advance(U'a') + font->advance(U'b'));
    EXPECT_FLOAT_EQ(run.width, font->measure("ab分"));
    EXPECT_EQ(run.color, eng::Color(1, 0, 0));
}

TEST_F(FontTest, GlyphsRasteriseIntoTheSharedAtlasOncePerOutline) {
    Font* font = _library.get(40);
    const eng::AtlasGlyph* plain = font->glyph(U'O', 0);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(plain->texture, nullptr);
    EXPECT_EQ(font->glyph(U'O', 0), plain);
    for (int outline : {1, 3, 6}) {
        const eng::AtlasGlyph* outlined = font->glyph(U'O', outline);
        ASSERT_NE(outlined, nullptr);
        EXPECT_EQ(plain->texture, outlined->texture);  // one page, so outline and fill batch together
        EXPECT_NEAR(outlined->region.size.x, plain->region.size.x + 2 * outline, 1.0);
        // The outline surrounds the fill: same centre relative to the pen.
        const eng::Vector2 plain_centre = plain->offset + plain->region.size * 0.5;
        const eng::Vector2 outline_centre = outlined->offset + outlined->region.size * 0.5;
        EXPECT_NEAR(plain_centre.x, outline_centre.x, 1.0) << outline;
        EXPECT_NEAR(plain_centre.y, outline_centre.y, 1.0) << outline;
    }
    // Above the baseline: a capital's top is about the ascent's height up.
    EXPECT_LT(plain->offset.y, -20.0);
    EXPECT_EQ(font->glyph(U' ', 0)->texture, nullptr);
    EXPECT_EQ(_library.atlas().page_count(), 1u);
}

TEST_F(FontTest, OutlinedTextRunDrawsOutlineFirstInOneCommand) {
    Font* font = _library.get(28);
    eng::TextRun run = font->shape("Hi 你好", eng::Color(1, 1, 1));
    run.outline_size = 2;
    run.outline_color = eng::Color(0, 0, 0, 1);
    run.glyphs[1].has_color = true;
    run.glyphs[1].color = eng::Color(1, 0, 0, 0.5f);
    eng::DrawList list;
    list.draw_text_run(run, eng::Vector2(10, 50));
    ASSERT_EQ(list.command_count(), 1u);
    ASSERT_EQ(list.vertices().size(), 4u * 4u * 2u);  // four inked glyphs, outline and fill
    EXPECT_FLOAT_EQ(list.vertices()[0].r, 0.0f);      // outline pass first
    EXPECT_FLOAT_EQ(list.vertices()[4].a, 0.5f);      // the coloured glyph's outline fades with it
    EXPECT_FLOAT_EQ(list.vertices()[16].r, 1.0f);
    EXPECT_FLOAT_EQ(list.vertices()[20].g, 0.0f);  // its fill takes its own colour
}

TEST_F(FontTest, BreaksRealTextWithinTheWidth) {
    Font* font = _library.get(24);
    const auto lines = eng::LineBreaker::break_text(*font, "Gain 2 gold when a ball lands 获得金币", 150,
                                                    eng::WrapMode::WORD);
    ASSERT_GE(lines.size(), 3u);
    for (const auto& line : lines) {
        EXPECT_LE(line.width, 150.0f) << line.text;
        EXPECT_FLOAT_EQ(line.width, font->measure(line.text)) << line.text;
    }
    EXPECT_EQ(lines.front().text, "Gain 2 gold");
}

// The first glyph drawn, whatever it is, makes the listed ones first; drawing them later makes
// nothing new. A malformed entry is skipped with one line and the rest still made.
TEST(FontLibraryPrewarm, TheFirstGlyphDrawnMakesTheListedOnesAndOnlyOnce) {
    eng::ProjectSettings::set_override(
        "brimwold/fonts/prewarm",
        eng::Variant(eng::Array{"30 bold 0,3 +12", "30 heavy 0 9", "30 bold 2", "x regular 0 1",
                                "20 regular 0,x 1", "20 regular 0 a分"}));
    FontLibrary library;
    test::ScopedLogCapture capture;
    if (!library.init()) {
        eng::ProjectSettings::clear_overrides();
        SKIP_WITHOUT_FACILITY("the font family " << FontLibrary::FAMILY << " is not installed");
    }
    Font* bold = library.get(30, true);
    ASSERT_NE(bold, nullptr);
    bold->measure("+12");
    EXPECT_EQ(library.atlas().glyph_count(), 0u) << "measuring makes no glyph image";
    ASSERT_NE(library.get(12)->glyph(U'Q', 0), nullptr);
    eng::ProjectSettings::clear_overrides();
    EXPECT_EQ(library.atlas().glyph_count(), 3u * 2u + 2u + 1u);  // the Q drawn, a分 from two faces
    for (char32_t cp : {U'+', U'1', U'2'}) {
        bold->glyph(cp, 0);
        bold->glyph(cp, 3);
    }
    library.get(20)->glyph(U'分', 0);
    EXPECT_EQ(library.atlas().glyph_count(), 9u);
    EXPECT_EQ(std::count_if(
                  capture.lines.begin(), capture.lines.end(),
                  [](const std::string& line) { return line.find("prewarm entry") != std::string::npos; }),
              4);
}

TEST(FontLibraryErrors, MissingFilesReturnNullAndLogOnce) {
    FontLibrary library;
    library.set_font_files("/nonexistent/font.ttc", 0, "", 0);
    ASSERT_TRUE(library.init());
    test::ScopedLogCapture capture;
    EXPECT_EQ(library.get(20), nullptr);
    EXPECT_EQ(library.get(20), nullptr);
    EXPECT_EQ(capture.lines.size(), 1u);
    EXPECT_TRUE(capture.contains("Font: cannot open /nonexistent/font.ttc"));
    library.shutdown();
    EXPECT_EQ(library.get(20), nullptr);
}

}  // namespace
