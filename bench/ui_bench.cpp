/*
 * Times rich text layout over 1000 generated descriptions, once with markup parsing inside the
 * timed loop and once with the spans parsed beforehand, so the gap between the two results is
 * roughly the cost of parsing. Both benchmarks read the same lazily built fixture, which holds the
 * texts, the layout parameters and the text metrics. The texts depend only on their index, so
 * every run measures the same input.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/font_library.h"
#include "engine/ui/approximate_text_metrics.h"
#include "engine/ui/font_library_metrics.h"
#include "engine/ui/rich_text_layout.h"
#include "engine/ui/rich_text_markup.h"

namespace {

constexpr int DESCRIPTION_COUNT = 1000;
constexpr float WRAP_WIDTH = 300.0f;

/// Item descriptions shaped like the ones the cards show: a name line, rule lines with coloured
/// bold keywords and numbers, some Chinese.
std::vector<std::string> make_descriptions() {
    std::vector<std::string> out;
    out.reserve(DESCRIPTION_COUNT);
    for (int i = 0; i < DESCRIPTION_COUNT; ++i) {
        std::string text = "[center][color=#1457DB][b]Item " + std::to_string(i) + "[/b][/color][/center]\n";
        // The remainders vary the numbers independently: i = 48 gives +49, x1.3, $7 and 5 rounds.
        text += "When this ball hits a [color=#5A3B00][b]peg[/b][/color], gain [color=#1559A8][b]+" +
                std::to_string(i % 50 + 1) + "[/b][/color] score and [color=#B42318][b]x1." +
                std::to_string(i % 9) + "[/b][/color] mult.\n";
        // Indices 0, 3, ... 999 get the Chinese line, 334 of the 1000.
        if (i % 3 == 0) {
            text +=
                "每次击中钉子时，获得[color=#136B2E][b]$" + std::to_string(i % 7 + 1) + "[/b][/color]。\n";
        }
        text += "[color=#6A2FA0][b]Destroy[/b][/color] after " + std::to_string(i % 5 + 2) +
                " rounds [lb]temporary[rb].";
        out.push_back(std::move(text));
    }
    return out;
}

struct Fixture {
    Fixture() {
        if (fonts.init()) {
            metrics = std::make_unique<eng::FontLibraryMetrics>(fonts);
        } else {
            // Without fonts the benchmarks still run, but on approximate widths, so their figures
            // don't compare with a run that had fonts.
            metrics = std::make_unique<eng::ApproximateTextMetrics>();
        }
        params.max_width = WRAP_WIDTH;
        params.wrap = eng::WrapMode::WORD;
        params.font_sizes.fill(20);
        descriptions = make_descriptions();
    }
    // Declared before the metrics built on it, so it is destroyed after them.
    eng::FontLibrary fonts;
    std::unique_ptr<eng::TextMetrics> metrics;
    eng::RichTextLayout::Params params;
    std::vector<std::string> descriptions;
};

Fixture& fixture() {
    // Built on the first call, which both benchmarks make before their timed loop.
    static Fixture f;
    return f;
}

void BM_RichTextParseAndLayout1000(benchmark::State& state) {
    Fixture& f = fixture();
    eng::RichTextLayout layout;
    int lines = 0;
    for (auto _ : state) {
        // Reset each pass, so the counter reports the lines of one pass, not a total that grows
        // with the iterations.
        lines = 0;
        for (const std::string& text : f.descriptions) {
            layout.build(eng::RichTextMarkup::parse(text), f.params, *f.metrics);
            lines += layout.line_count();
        }
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = lines;
    // The library multiplies this by the iterations and divides by the time: 10 passes in 2 s
    // report 5000 per second.
    state.counters["descriptions_per_s"] = benchmark::Counter(static_cast<double>(DESCRIPTION_COUNT),
                                                              benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RichTextParseAndLayout1000)->Unit(benchmark::kMillisecond);

void BM_RichTextLayoutOnly1000(benchmark::State& state) {
    Fixture& f = fixture();
    std::vector<std::vector<eng::RichTextSpan>> parsed;
    for (const std::string& text : f.descriptions) {
        parsed.push_back(eng::RichTextMarkup::parse(text));
    }
    eng::RichTextLayout layout;
    for (auto _ : state) {
        for (const auto& spans : parsed) {
            layout.build(spans, f.params, *f.metrics);
            benchmark::DoNotOptimize(layout.content_height());
        }
    }
}
BENCHMARK(BM_RichTextLayoutOnly1000)->Unit(benchmark::kMillisecond);

}  // namespace
