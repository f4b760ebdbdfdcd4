// Writes the game's sounds into a folder (normally assets/sounds).
#include <cstdio>
#include <string>

#include "SoundSynth.h"
#include "engine/audio/WavFile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUTPUT_FOLDER\n");
        return 2;
    }
    for (const auto& s : soundgen::MakeAllSounds()) {
        std::string error;
        std::string path = std::string(argv[1]) + "/" + s.file;
        if (!engine::WriteWav(path, *s.clip, error)) {
            std::fprintf(stderr, "soundgen: %s\n", error.c_str());
            return 1;
        }
        std::printf("soundgen: wrote %s (%.2f s)\n", path.c_str(), s.clip->Length());
    }
    return 0;
}
