#include "plotscript/PlotScriptParser.h"

#include "support/MPBenchMain.h"

#include <benchmark/benchmark.h>

// A script of n groups (begin_group, x, two y, title, legend, end_group)
// after axis and variable statements: parsed whole, and lexed alone as the
// reference. Parsing 20,000 groups against 10,000 shows whether it is linear.

namespace {

QString scriptText(int groups)
{
    QString text = QStringLiteral("script plot_type scatter prefix \"run_\" auto_save yes save_mode png\n"
                                  "x axis limits 0 100\ny axis log\ny axis label format fixed 2\n"
                                  "x axis major interval 10\ny2 axis link show_ticks\n"
                                  "variable 1 to 3 color 4\nvariable 2 marker_size 6\nadd_fit 1 linear\n");
    text.reserve(text.size() + groups * 80);
    for (int i = 0; i < groups; ++i) {
        const int base = (i % 300) * 3;
        text += QStringLiteral("begin_group x %1 y %2 y %3 title \"Plot %4\" legend \"Series %4\" end_group\n")
                    .arg(base)
                    .arg(base + 1)
                    .arg(base + 2)
                    .arg(i);
    }
    return text;
}

void BM_ParseScript(benchmark::State &state)
{
    const int groups = int(state.range(0));
    QString text = scriptText(groups);
    for (auto _ : state) {
        int position = -1;
        initPlotScriptLex(&text, &position, false);
        if (plotScriptALG_parse() != 0 || getScriptParserData().scriptData.groups.size() != groups) {
            state.SkipWithError("the script did not parse");
            break;
        }
        state.PauseTiming();
        // The document of the last parse goes before the next one starts.
        getScriptParserData().resetPlotScript();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * groups);
}
BENCHMARK(BM_ParseScript)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_LexScript(benchmark::State &state)
{
    const int groups = int(state.range(0));
    QString text = scriptText(groups);
    for (auto _ : state) {
        int position = -1;
        initPlotScriptLex(&text, &position, false);
        int tokens = 0;
        while (plotScriptALG_lex() != 0)
            ++tokens;
        benchmark::DoNotOptimize(tokens);
    }
    state.SetItemsProcessed(state.iterations() * groups);
}
BENCHMARK(BM_LexScript)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

MP_BENCH_MAIN()
