#include "engine/audio/WavFile.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {

namespace {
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

AudioClipPtr LoadWav(const std::string& path, const std::string& clipName, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the sound file";
        return nullptr;
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.size() < 12 || std::memcmp(data.data(), "RIFF", 4) != 0 || std::memcmp(data.data() + 8, "WAVE", 4) != 0) {
        error = path + ": not a WAV file";
        return nullptr;
    }
    int channels = 0, rate = 0, bits = 0, format = 0;
    const unsigned char* samples = nullptr;
    size_t sampleBytes = 0;
    size_t pos = 12;
    while (pos + 8 <= data.size()) {
        uint32_t size = U32(&data[pos + 4]);
        const unsigned char* body = &data[pos + 8];
        size_t avail = data.size() - pos - 8;
        if (size > avail) size = static_cast<uint32_t>(avail);
        if (std::memcmp(&data[pos], "fmt ", 4) == 0 && size >= 16) {
            format = U16(body);
            channels = U16(body + 2);
            rate = static_cast<int>(U32(body + 4));
            bits = U16(body + 14);
        } else if (std::memcmp(&data[pos], "data", 4) == 0) {
            samples = body;
            sampleBytes = size;
        }
        pos += 8 + size + (size & 1);
    }
    if (format != 1 || bits != 16 || channels < 1 || channels > 2 || rate <= 0) {
        error = path + ": only 16-bit PCM mono or stereo WAV files are supported";
        return nullptr;
    }
    if (!samples || sampleBytes < 2) {
        error = path + ": the file holds no sound data";
        return nullptr;
    }
    std::vector<int16_t> pcm(sampleBytes / 2);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>(U16(samples + 2 * i));
    return AudioClip::FromSamples(clipName, rate, channels, std::move(pcm));
}

bool WriteWav(const std::string& path, const AudioClip& clip, std::string& error) {
    const auto& s = clip.Samples();
    std::vector<unsigned char> b;
    uint32_t dataBytes = static_cast<uint32_t>(s.size() * 2);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    Put32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, static_cast<uint16_t>(clip.Channels()));
    Put32(b, static_cast<uint32_t>(clip.SampleRate()));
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
