// Writes the game's sound effects into a folder (normally assets/sounds), or, with --music, the
// music a score file makes as a WAV file to listen to.
#include <chrono>
#include <cstdio>
#include <string>

#include "SoundSynth.h"
#include "engine/audio/MusicScoreFile.h"
#include "engine/audio/WavFile.h"

namespace {

// Loads the score as a clip and writes it as a WAV file, returning the process exit code: 0 when
// written, 1 when either step fails, with the reason printed from error.
int WriteMusic(const std::string& scorePath, const std::string& wavPath) {
    std::string error;
    engine::AudioClipPtr clip = engine::LoadMusicClip(scorePath, scorePath, error);
    if (!clip) {
        std::fprintf(stderr, "soundgen: %s\n", error.c_str());
        return 1;
    }
    // The clock covers only the Samples() call, so loading the score and writing the file are not
    // in the printed time.
    const auto start = std::chrono::steady_clock::now();
    const size_t samples = clip->Samples().size();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!engine::WriteWav(wavPath, *clip, error)) {
        std::fprintf(stderr, "soundgen: %s\n", error.c_str());
        return 1;
    }
    std::printf("soundgen: wrote %s (%.2f s, %zu samples, synthesised in %.0f ms)\n", wavPath.c_str(), clip->Length(),
                samples, ms);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The music mode needs both paths, hence four arguments counting the program's name; any other
    // count except two ends in the usage text and exit code 2.
    if (argc == 4 && std::string(argv[1]) == "--music") return WriteMusic(argv[2], argv[3]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUTPUT_FOLDER\n       soundgen --music SCORE.json OUTPUT.wav\n");
        return 2;
    }
    for (const auto& s : soundgen::MakeAllSounds()) {
        std::string error;
        std::string path = std::string(argv[1]) + "/" + s.file;
        // The first failed write ends the run with 1; files written before it stay in the folder.
        if (!engine::WriteWav(path, *s.clip, error)) {
            std::fprintf(stderr, "soundgen: %s\n", error.c_str());
            return 1;
        }
        std::printf("soundgen: wrote %s (%.2f s)\n", path.c_str(), s.clip->Length());
    }
    return 0;
}
