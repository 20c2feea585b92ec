// Reading content: the JSON parse of a long list of objects, which must grow in proportion to
// the text (the depth limit is kept by a pass of its own, not by the parser's callback).

#include "engine/core/Content.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string ListOfEmptyObjects(int64_t count) {
    std::string text = R"({"objects": [)";
    for (int64_t i = 0; i < count; ++i)
        text += i ? ",{}" : "{}";
    return text + "]}";
}

void ParseLongList(benchmark::State& state) {
    std::string text = ListOfEmptyObjects(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::ParseJsonText(text));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ParseLongList)
    ->RangeMultiplier(2)
    ->Range(50000, 400000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
