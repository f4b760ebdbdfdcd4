// Writes every picture of the interface into a folder (normally assets/sprites) and checks that
// none the interface names is missing; or, with --app-icon SIZE FILE, the app's icon.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include <stb/stb_image_write.h>

#include "AppIcon.h"
#include "SpriteBook.h"
#include "framework/ui/HomeSprites.h"
#include "framework/ui/UiSprites.h"

namespace {

// Returns the process exit code: 2 for a bad size, 1 for a failed write, 0 on success.
int WriteAppIcon(const char* sizeText, const char* path) {
    const int size = std::atoi(sizeText);
    // atoi gives 0 for text that isn't a number, so this range check rejects that as well.
    if (size < 16 || size > 2048) {
        std::fprintf(stderr, "spritegen: --app-icon: the size must be 16 to 2048 pixels, not '%s'\n", sizeText);
        return 2;
    }
    const spritegen::SpriteRecipe recipe = spritegen::AppIcon(size);
    const std::vector<uint8_t> pixels = spritegen::Render(recipe);
    // The last argument is the bytes per row, four for each pixel. The writer returns 0 on
    // failure.
    if (!stbi_write_png(path, size, size, 4, pixels.data(), size * 4)) {
        std::fprintf(stderr, "spritegen: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--app-icon") return WriteAppIcon(argv[2], argv[3]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: spritegen OUTPUT_FOLDER\n       spritegen --app-icon SIZE FILE.png\n");
        return 2;
    }
    const std::vector<spritegen::SpriteRecipe> recipes = spritegen::AllSprites();
    std::set<std::string> drawn;
    for (const auto& recipe : recipes) drawn.insert(recipe.name);
    int missing = 0;
    // Copying both name lists into vectors gives them one type, which the braced list needs.
    for (const auto& list :
         {std::vector<std::string_view>(_LMR::UiSprites::kAll.begin(), _LMR::UiSprites::kAll.end()),
          std::vector<std::string_view>(_LMR::HomeSprites::kAll.begin(), _LMR::HomeSprites::kAll.end())})
        for (std::string_view name : list)
            if (!drawn.count(std::string(name))) {
                // A string_view need not end in a null character, so its length is passed along
                // with it.
                std::fprintf(stderr, "spritegen: no drawing for \"%.*s\"\n", static_cast<int>(name.size()),
                             name.data());
                ++missing;
            }
    // Checked before the first write, so a missing drawing leaves the output folder untouched, and
    // only after the loops, so one run reports every missing name.
    if (missing > 0) return 1;

    // Rendering and writing go one picture at a time. The first failed write ends the run, and
    // pictures written before it stay in the folder.
    for (const auto& recipe : recipes) {
        const std::vector<uint8_t> pixels = spritegen::Render(recipe);
        const std::string path = std::string(argv[1]) + "/" + recipe.name + ".png";
        if (!stbi_write_png(path.c_str(), recipe.width, recipe.height, 4, pixels.data(), recipe.width * 4)) {
            std::fprintf(stderr, "spritegen: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("spritegen: wrote %s (%d x %d)\n", path.c_str(), recipe.width, recipe.height);
    }
    return 0;
}
