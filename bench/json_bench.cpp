// Reading the game's real JSON files, the pages' layouts (assets/ui) and prefabs.json, into the
// nlohmann values the loaders walk: with the quick reader ParseJsonText uses (rapidjson's event
// reader building the value) and with nlohmann's own parser as before, in the same run.
// scripts/bench prints the ratio. Each iteration reads every file once; bytes/s is their text.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/level/assets/FastJson.h"

namespace {

const std::vector<std::string>& Files() {
    static const std::vector<std::string> files = [] {
        std::vector<std::filesystem::path> paths;
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(SP_ASSETS_DIR) / "ui"))
            if (entry.path().extension() == ".json") paths.push_back(entry.path());
        std::sort(paths.begin(), paths.end());
        paths.push_back(std::filesystem::path(SP_ASSETS_DIR) / "prefabs.json");
        std::vector<std::string> texts;
        for (const auto& path : paths) {
            std::ifstream in(path, std::ios::binary);
            texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return texts;
    }();
    return files;
}

int64_t Bytes() {
    int64_t bytes = 0;
    for (const std::string& text : Files()) bytes += static_cast<int64_t>(text.size());
    return bytes;
}

void JsonQuick(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& text : Files()) {
            std::optional<nlohmann::json> value = _LMR::ParseJsonQuickly(text);
            if (!value) state.SkipWithError("the quick reader left a shipped file to nlohmann");
            benchmark::DoNotOptimize(value);
        }
    }
    state.SetBytesProcessed(state.iterations() * Bytes());
}
BENCHMARK(JsonQuick);

void JsonNlohmann(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& text : Files()) {
            nlohmann::json value = nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true);
            benchmark::DoNotOptimize(value);
        }
    }
    state.SetBytesProcessed(state.iterations() * Bytes());
}
BENCHMARK(JsonNlohmann);

}  // namespace
