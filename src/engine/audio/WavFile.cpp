/*
 * Reads and writes 16-bit PCM WAV files. LoadWav walks the chunk list, keeps the format and the
 * place of the data chunk, and returns a clip whose length comes from those numbers alone;
 * ReadSamples later reopens the path and unpacks the bytes. The file therefore has to stay in
 * place and unchanged until then. WriteWav builds header and samples in memory and writes them in
 * one go.
 */
#include "engine/audio/WavFile.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include <sys/stat.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Little-endian. The top byte is cast first because shifting it by 24 as an int could reach the
// sign bit.
uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void Put32(std::vector<unsigned char>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void Put16(std::vector<unsigned char>& b, uint16_t v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
}  // namespace

namespace {
using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// A failed fopen gives an empty File, and unique_ptr does not call fclose on null.
File OpenFile(const std::string& path) { return File(std::fopen(path.c_str(), "rb"), &std::fclose); }

bool ReadAt(std::FILE* file, long offset, unsigned char* out, size_t bytes) {
    return std::fseek(file, offset, SEEK_SET) == 0 && std::fread(out, 1, bytes, file) == bytes;
}

// The samples of the data chunk, read again from the file when they are first asked for.
std::vector<int16_t> ReadSamples(const std::string& path, long offset, size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    File file = OpenFile(path);
    if (!file || !ReadAt(file.get(), offset, raw.data(), bytes)) {
        Log::Warning(path + ": the sound file cannot be read any more; the sound stays silent");
        return {};
    }
    // An odd last byte is dropped: 7 bytes give 3 samples.
    std::vector<int16_t> pcm(bytes / 2);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>(U16(raw.data() + 2 * i));
    return pcm;
}
}  // namespace

AudioClipPtr LoadWav(const std::string& path, const std::string& clipName, std::string& error) {
    // Only the chunk headers are read here: the samples are read and unpacked when something first
    // asks for them (a device backend, when it first plays the sound). A run without a sound device
    // never reads them.
    File file = OpenFile(path);
    struct stat info {};
    // Opening a directory for reading can succeed on some systems, so only regular files pass.
    if (!file || fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode)) {
        error = path + ": cannot open the sound file";
        return nullptr;
    }
    const size_t length = static_cast<size_t>(info.st_size);
    unsigned char head[16];
    if (length < 12 || !ReadAt(file.get(), 0, head, 12) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0) {
        error = path + ": not a WAV file";
        return nullptr;
    }
    int channels = 0, rate = 0, bits = 0, format = 0;
    size_t samplesAt = 0, sampleBytes = 0;
    size_t pos = 12;
    while (pos + 8 <= length && ReadAt(file.get(), static_cast<long>(pos), head, 8)) {
        uint32_t size = U32(&head[4]);
        const size_t avail = length - pos - 8;
        // A chunk may claim more than the file holds, as in a cut-off recording. With 1000 bytes
        // and a header at 36, a stated size of 2000 becomes 956.
        if (size > avail) size = static_cast<uint32_t>(avail);
        if (std::memcmp(head, "fmt ", 4) == 0 && size >= 16) {
            // This overwrites the chunk header in head; its size was taken out above.
            if (!ReadAt(file.get(), static_cast<long>(pos + 8), head, 16)) break;
            format = U16(head);
            channels = U16(head + 2);
            rate = static_cast<int>(U32(head + 4));
            bits = U16(head + 14);
        } else if (std::memcmp(head, "data", 4) == 0) {
            samplesAt = pos + 8;
            sampleBytes = size;
        }
        // Chunks start at even offsets, so an odd size has a pad byte after it: a 5-byte chunk
        // moves pos by 14.
        pos += 8 + size + (size & 1);
    }
    // A missing format chunk also ends here, since the fields are still 0.
    if (format != 1 || bits != 16 || channels < 1 || channels > 2 || rate <= 0) {
        error = path + ": only 16-bit PCM mono or stereo WAV files are supported";
        return nullptr;
    }
    if (samplesAt == 0 || sampleBytes < 2) {
        error = path + ": the file holds no sound data";
        return nullptr;
    }
    const size_t frames = sampleBytes / 2 / static_cast<size_t>(channels);
    const float seconds = static_cast<float>(frames) / static_cast<float>(rate);
    // The path is captured by value because the generator runs after this function has returned
    // and closed its file.
    return AudioClip::FromGenerator(clipName, rate, channels, seconds, [path, samplesAt, sampleBytes]() {
        return ReadSamples(path, static_cast<long>(samplesAt), sampleBytes);
    });
}

bool WriteWav(const std::string& path, const AudioClip& clip, std::string& error) {
    const auto& s = clip.Samples();
    std::vector<unsigned char> b;
    uint32_t dataBytes = static_cast<uint32_t>(s.size() * 2);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // Counts what follows this field: 4 for WAVE, 24 for the format chunk and 8 for the data
    // header. 100 samples give 236.
    Put32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, static_cast<uint16_t>(clip.Channels()));
    Put32(b, static_cast<uint32_t>(clip.SampleRate()));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    Put32(b, static_cast<uint32_t>(clip.SampleRate() * clip.Channels() * 2));
    Put16(b, static_cast<uint16_t>(clip.Channels() * 2));
    Put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Put32(b, dataBytes);
    for (int16_t v : s) Put16(b, static_cast<uint16_t>(v));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()))) {
        error = path + ": cannot write the sound file";
        return false;
    }
    return true;
}

}  // namespace engine
