// level-table: measures every shipped level on the rules model and writes the table of levels
// (assets/levels/README.md) and the plot of the difficulty curve (assets/levels/curve.svg).
//
//   level-table                 rewrite both files
//   level-table --check         exit 1 when either file differs from what the levels give
//
// Exit code 2 for assets with errors or files that cannot be written.
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "LevelFiles.h"
#include "LevelTable.h"
#include "engine/core/Log.h"
#include "framework/level/assets/AssetLoader.h"

int main(int argc, char** argv) {
    std::string assets = SP_ASSETS_DIR;
    bool check = false;
    CLI::App cli{"Measures the shipped levels and writes assets/levels/README.md and assets/levels/curve.svg."};
    cli.add_option("--assets", assets, "The asset folder")->capture_default_str();
    cli.add_flag("--check", check, "Write nothing; exit 1 when a file is stale");
    CLI11_PARSE(cli, argc, argv);

    engine::Log::SetConsoleEnabled(false);
    _LMR::AssetDatabase database;
    const _LMR::AssetLoadReport report = _LMR::AssetLoader::LoadFolder(assets, database);
    if (report.errors > 0) {
        std::fprintf(stderr, "level-table: %s has %d asset errors\n", assets.c_str(), report.errors);
        return 2;
    }
    const auto rows = level_table::MeasureShippedLevels(database);
    const std::pair<std::string, std::string> files[] = {
        {assets + "/levels/README.md", level_table::TableMarkdown(rows)},
        {assets + "/levels/curve.svg", level_table::CurveSvg(rows)},
    };
    int stale = 0;
    for (const auto& [path, text] : files) {
        if (check) {
            if (level_table::ReadAll(path) != text) {
                std::printf("%s is stale\n", path.c_str());
                ++stale;
            }
            continue;
        }
        if (!level_table::WriteAll(path, text)) {
            std::fprintf(stderr, "level-table: cannot write %s\n", path.c_str());
            return 2;
        }
        std::printf("wrote %s\n", path.c_str());
    }
    for (const auto& row : rows)
        if (!row.solved) std::printf("%s: %s\n", row.name.c_str(), row.problem.c_str());
    return stale > 0 ? 1 : 0;
}
