/*
 * Reads a JSON music description and expands it into a flat MusicScore of timed notes. Read parses
 * instruments first, then the voices that refer to them, then the sections, and last walks the
 * form, where PlayBar writes each bar of each listed voice into that voice's track. Helpers report
 * bad input by throwing a Fault that names the field; ReadMusicScore turns it into an error text
 * and a false result. LoadMusicClip wraps a score in a clip whose samples are rendered only when
 * asked for.
 */
#include "engine/audio/MusicScoreFile.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

namespace engine {

namespace {

using nlohmann::json;

// Thrown with "field: reason" while reading; the caller adds the file.
struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& field, const std::string& reason) { throw Fault(field + ": " + reason); }

// For required members: the reference returned points into the document, so it is valid only as
// long as the document is.
const json& Member(const json& object, const std::string& key, const std::string& field) {
    if (!object.is_object()) Fail(field, "expected an object");
    auto it = object.find(key);
    if (it == object.end()) Fail(field + "." + key, "missing");
    return *it;
}

// For optional members: a missing key gives the fallback, which is not range-checked, while a
// value that is present must be a number within min..max, both ends included.
double Number(const json& object, const std::string& key, const std::string& field, double fallback, double min,
              double max) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_number()) Fail(field + "." + key, "expected a number");
    const double v = it->get<double>();
    // Written as a negated test so that NaN, which fails every comparison, is refused too.
    if (!(v >= min && v <= max)) Fail(field + "." + key, fmt::format("{} is outside {}..{}", v, min, max));
    return v;
}

std::string Text(const json& object, const std::string& key, const std::string& field) {
    const json& v = Member(object, key, field);
    if (!v.is_string()) Fail(field + "." + key, "expected a string");
    return v.get<std::string>();
}

// An empty part in the middle is kept, but one after a last separator is not: "C|G|" gives two
// parts and "C||G" gives three.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    return parts;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// "C", "F#", "Bb": the pitch class (0..11) and how many characters it took; -1 if none.
int PitchClass(const std::string& s, size_t& used) {
    static const int kLetters[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (s.empty() || s[0] < 'A' || s[0] > 'G') return -1;
    int pc = kLetters[s[0] - 'A'];
    used = 1;
    if (s.size() > 1 && (s[1] == '#' || s[1] == 'b')) {
        pc += s[1] == '#' ? 1 : -1;
        used = 2;
    }
    // Wraps accidentals that leave the octave: Cb is 0 - 1 and becomes 11, B# is 11 + 1 and
    // becomes 0.
    return (pc + 12) % 12;
}

struct Chord {
    int root = 0;  // pitch class
    std::vector<int> intervals;
};

// Splits the name into root and kind: "F#m7" has root 6 with 2 characters used, and the remaining
// "m7" gives the intervals 0, 3, 7, 10. An empty kind is a major triad.
Chord ParseChord(const std::string& name, const std::string& field) {
    size_t used = 0;
    const int root = PitchClass(name, used);
    if (root < 0) Fail(field, fmt::format("\"{}\" is not a chord (a root A..G first)", name));
    const std::string quality = name.substr(used);
    static const std::map<std::string, std::vector<int>> kQualities = {{"", {0, 4, 7}},         {"m", {0, 3, 7}},
                                                                       {"7", {0, 4, 7, 10}},    {"m7", {0, 3, 7, 10}},
                                                                       {"maj7", {0, 4, 7, 11}}, {"sus4", {0, 5, 7}}};
    auto it = kQualities.find(quality);
    if (it == kQualities.end())
        Fail(field, fmt::format("\"{}\": unknown chord kind \"{}\" (m, 7, m7, maj7, sus4)", name, quality));
    return {root, it->second};
}

// "STEP" or "STEP:BEATS".
std::pair<std::string, double> Step(const std::string& word, const std::string& field) {
    const size_t colon = word.find(':');
    if (colon == std::string::npos) return {word, 1.0};
    double beats = 0.0;
    try {
        size_t read = 0;
        beats = std::stod(word.substr(colon + 1), &read);
        // stod stops quietly at the first character it can't use, so "2x" would pass as 2 without
        // this check. The exception is caught just below and reported like any other bad number.
        if (read != word.size() - colon - 1) throw std::invalid_argument("trailing");
    } catch (const std::exception&) {
        Fail(field, fmt::format("\"{}\": the length after ':' is not a number", word));
    }
    if (!(beats > 0.0 && beats <= 64.0))
        Fail(field, fmt::format("\"{}\": a length must be above 0 and at most 64 beats", word));
    return {word.substr(0, colon), beats};
}

// Gives the MIDI number: F#4 is 12 * (4 + 1) + 5 + 1 = 66. Unlike PitchClass, the accidental is
// not wrapped, so Cb4 is 59, the same key as B3. The octave is one digit, 0 to 8.
int NotePitch(const std::string& name, const std::string& field) {
    static const int kLetters[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    auto bad = [&]() { Fail(field, fmt::format("\"{}\" is not a note (like C5, F#4, Bb3)", name)); };
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') bad();
    int pitch = kLetters[name[0] - 'A'];
    size_t at = 1;
    if (name[at] == '#' || name[at] == 'b') pitch += name[at++] == '#' ? 1 : -1;
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') bad();
    return 12 * (name[at] - '0' + 1) + pitch;  // C4 = 60
}

// The melody is either empty or has exactly one entry per bar, which ReadSection checks and
// PlayBar relies on when it indexes both by the same bar number.
struct Section {
    std::vector<std::vector<Chord>> bars;        // the chords of each bar
    std::vector<std::vector<MusicNote>> melody;  // notes of each bar, beats from the bar's start
};

// A voice either follows the section's melody, using only transpose, or plays its pattern over the
// chords, using octave as well. The pattern stays empty for a melody voice.
struct Voice {
    int instrument = 0;
    float gain = 0.1f;
    bool melody = false;
    int transpose = 0;
    int octave = 4;
    std::vector<std::pair<std::string, double>> pattern;
};

// Bars are separated by '|' and the chords within a bar by spaces, so "C | Am F" is one bar of C
// and one shared by Am and F.
Section ReadSection(const json& s, const std::string& field, int beatsPerBar) {
    Section section;
    for (const std::string& bar : Split(Text(s, "chords", field), '|')) {
        std::vector<Chord> chords;
        for (const std::string& name : Words(bar)) chords.push_back(ParseChord(name, field + ".chords"));
        if (chords.empty()) Fail(field + ".chords", fmt::format("bar {} has no chord", section.bars.size() + 1));
        section.bars.push_back(std::move(chords));
    }
    if (s.contains("melody")) {
        const std::vector<std::string> bars = Split(Text(s, "melody", field), '|');
        if (bars.size() != section.bars.size())
            Fail(field + ".melody", fmt::format("{} bars, but the chords have {}", bars.size(), section.bars.size()));
        for (size_t b = 0; b < bars.size(); ++b) {
            std::vector<MusicNote> notes;
            double at = 0.0;
            for (const std::string& word : Words(bars[b])) {
                auto [name, beats] = Step(word, field + ".melody");
                // A rest adds no note but still moves the time on below. A silent bar of four
                // beats must therefore be written "-:4"; a blank one lasts 0 beats and is refused.
                if (name != "-") notes.push_back({at, beats, NotePitch(name, field + ".melody"), 1.0f});
                at += beats;
            }
            // The tolerance absorbs rounding in sums of fractional lengths such as 0.1, which have
            // no exact binary form.
            if (std::fabs(at - beatsPerBar) > 1e-6)
                Fail(field + ".melody", fmt::format("bar {} lasts {} beats, not {}", b + 1, at, beatsPerBar));
            section.melody.push_back(std::move(notes));
        }
    }
    return section;
}

// Chords share the bar equally: with two chords in four beats, beat 1 gives index 0 and beat 2
// gives index 1. The min keeps a product that rounds up from running past the last chord.
const Chord& ChordAt(const std::vector<Chord>& bar, double beat, int beatsPerBar) {
    const size_t index = static_cast<size_t>(beat / beatsPerBar * static_cast<double>(bar.size()));
    return bar[std::min(index, bar.size() - 1)];
}

// Appends one bar of a voice to its track, turning times within the bar into beats from the start
// of the piece. A pattern starts anew in each bar and runs once: a shorter one leaves the rest of
// the bar silent, a longer one is cut off.
void PlayBar(const Voice& voice, const MusicInstrument& instrument, const Section& section, size_t bar, double barStart,
             int beatsPerBar, MusicTrack& track) {
    if (voice.melody) {
        if (section.melody.empty()) return;
        for (MusicNote note : section.melody[bar]) {
            note.beat += barStart;
            note.pitch += voice.transpose;
            track.notes.push_back(note);
        }
        return;
    }
    double at = 0.0;
    for (const auto& [step, beats] : voice.pattern) {
        if (at >= beatsPerBar) break;
        // Shortens a step that would cross the bar line: one of 2 beats starting at beat 3 of 4
        // lasts 1 beat.
        const double length = std::min(beats, beatsPerBar - at);
        if (instrument.drum != DrumKind::None) {
            // Other steps are silent on a drum but still take up their time. The pitch 60 only
            // fills the field, as drums ignore it.
            if (step == "x" || step == "o")
                track.notes.push_back({barStart + at, length, 60, step == "x" ? 1.0f : 0.5f});
        } else if (step != "-") {
            const Chord& chord = ChordAt(section.bars[bar], at, beatsPerBar);
            // The chord's root in the voice's octave: octave 4 with Am gives 12 * 5 + 9 = 69. Step
            // "5" then adds 7 for 76, and "12" another octave for 88.
            const int base = 12 * (voice.octave + 1) + chord.root + voice.transpose;
            auto degree = [&](size_t i) {
                // A chord without that degree gives the root an octave up, so step "7" on a plain
                // triad sounds the same as "8".
                return i < chord.intervals.size() ? chord.intervals[i] : chord.intervals[0] + 12;
            };
            std::vector<int> pitches;
            if (step == "C")
                for (size_t i = 0; i < chord.intervals.size(); ++i) pitches.push_back(base + chord.intervals[i]);
            else if (step == "R") pitches.push_back(base);
            else if (step == "3") pitches.push_back(base + degree(1));
            else if (step == "5") pitches.push_back(base + degree(2));
            else if (step == "7") pitches.push_back(base + degree(3));
            else if (step == "8") pitches.push_back(base + 12);
            else if (step == "10") pitches.push_back(base + 12 + degree(1));
            else if (step == "12") pitches.push_back(base + 12 + degree(2));
            for (int p : pitches) track.notes.push_back({barStart + at, length, p, 1.0f});
        }
        at += beats;
    }
}

// Fills the score in place and throws on the first fault, so a failed read leaves it partly
// filled; ReadMusicScore passes in a local one for that reason.
void Read(const json& doc, MusicScore& score) {
    if (!doc.is_object()) Fail("(top)", "expected an object");
    score.tempo = Number(doc, "tempo", "tempo", 110.0, 30.0, 300.0);
    // The cast drops any fraction, so 3.5 beats a bar counts as 3.
    const int beatsPerBar = static_cast<int>(Number(doc, "beatsPerBar", "beatsPerBar", 4.0, 1.0, 16.0));
    score.sampleRate = static_cast<int>(Number(doc, "sampleRate", "sampleRate", 22050.0, 8000.0, 48000.0));
    score.peak = static_cast<float>(Number(doc, "peak", "peak", 0.7, 0.05, 1.0));

    std::map<std::string, int> instrumentIndex;
    const json& instruments = Member(doc, "instruments", "(top)");
    if (!instruments.is_object() || instruments.empty()) Fail("instruments", "expected an object of instruments");
    for (auto it = instruments.begin(); it != instruments.end(); ++it) {
        const std::string field = "instruments." + it.key();
        if (!it->is_object()) Fail(field, "expected an object");
        MusicInstrument in;
        in.name = it.key();
        if (it->contains("drum")) {
            const std::string drum = Text(*it, "drum", field);
            in.drum = drum == "kick"    ? DrumKind::Kick
                      : drum == "snare" ? DrumKind::Snare
                      : drum == "hat"   ? DrumKind::Hat
                                        : DrumKind::None;
            if (in.drum == DrumKind::None) Fail(field + ".drum", fmt::format("\"{}\" is not kick, snare or hat", drum));
        }
        if (auto h = it->find("harmonics"); h != it->end()) {
            if (!h->is_array() || h->empty() || h->size() > 16) Fail(field + ".harmonics", "expected 1 to 16 numbers");
            // The given list replaces the default single harmonic instead of adding to it.
            in.harmonics.clear();
            for (const json& v : *h) {
                if (!v.is_number()) Fail(field + ".harmonics", "expected numbers");
                in.harmonics.push_back(v.get<float>());
            }
        }
        in.attack = static_cast<float>(Number(*it, "attack", field, in.attack, 0.0, 10.0));
        in.decay = static_cast<float>(Number(*it, "decay", field, in.decay, 0.001, 30.0));
        in.sustain = static_cast<float>(Number(*it, "sustain", field, in.sustain, 0.0, 1.0));
        in.release = static_cast<float>(Number(*it, "release", field, in.release, 0.001, 10.0));
        in.vibrato = static_cast<float>(Number(*it, "vibrato", field, 0.0, 0.0, 0.1));
        in.detune = static_cast<float>(Number(*it, "detune", field, 0.0, 0.0, 0.1));
        // Taken before the push, so the size is the index the instrument is about to get. Voices
        // and tracks refer to instruments by this index.
        instrumentIndex[in.name] = static_cast<int>(score.instruments.size());
        score.instruments.push_back(in);
    }

    std::map<std::string, Voice> voices;
    const json& voiceList = Member(doc, "voices", "(top)");
    if (!voiceList.is_object()) Fail("voices", "expected an object of voices");
    for (auto it = voiceList.begin(); it != voiceList.end(); ++it) {
        const std::string field = "voices." + it.key();
        Voice v;
        const std::string instrument = Text(*it, "instrument", field);
        auto found = instrumentIndex.find(instrument);
        if (found == instrumentIndex.end())
            Fail(field + ".instrument", fmt::format("no instrument \"{}\"", instrument));
        v.instrument = found->second;
        v.gain = static_cast<float>(Number(*it, "gain", field, 0.1, 0.0, 2.0));
        v.transpose = static_cast<int>(Number(*it, "transpose", field, 0.0, -48.0, 48.0));
        v.octave = static_cast<int>(Number(*it, "octave", field, 4.0, 0.0, 8.0));
        const std::string play = Text(*it, "play", field);
        v.melody = play == "melody";
        if (!v.melody) {
            static const char* kSteps[] = {"R", "3", "5", "7", "8", "10", "12", "C", "x", "o", "-"};
            // Steps are checked here, while the voice's field name is at hand for the message;
            // PlayBar has no error path and would play an unknown step as silence.
            for (const std::string& word : Words(play)) {
                auto step = Step(word, field + ".play");
                if (std::find(std::begin(kSteps), std::end(kSteps), step.first) == std::end(kSteps))
                    Fail(field + ".play", fmt::format("\"{}\" is not a step (R 3 5 7 8 10 12 C x o -)", step.first));
                v.pattern.push_back(step);
            }
            if (v.pattern.empty()) Fail(field + ".play", "no steps");
        }
        voices[it.key()] = v;
    }

    std::map<std::string, Section> sections;
    const json& sectionList = Member(doc, "sections", "(top)");
    if (!sectionList.is_object()) Fail("sections", "expected an object of sections");
    for (auto it = sectionList.begin(); it != sectionList.end(); ++it)
        sections[it.key()] = ReadSection(*it, "sections." + it.key(), beatsPerBar);

    const json& form = Member(doc, "form", "(top)");
    if (!form.is_array() || form.empty()) Fail("form", "expected a list of sections");
    // One track per voice, filled section by section.
    std::map<std::string, size_t> trackOf;
    // Beats from the start of the piece to the start of the current section. With 4 beats a bar, a
    // first section of 2 bars puts the next one at beat 8.
    double beat = 0.0;
    for (size_t i = 0; i < form.size(); ++i) {
        const std::string field = fmt::format("form[{}]", i);
        const std::string name = Text(form[i], "section", field);
        auto s = sections.find(name);
        if (s == sections.end()) Fail(field + ".section", fmt::format("no section \"{}\"", name));
        const json& used = Member(form[i], "voices", field);
        if (!used.is_array()) Fail(field + ".voices", "expected a list of voice names");
        for (const json& vname : used) {
            if (!vname.is_string() || !voices.count(vname.get<std::string>()))
                Fail(field + ".voices", fmt::format("no voice {}", vname.dump()));
            const std::string key = vname.get<std::string>();
            const Voice& voice = voices.at(key);
            // The track is made the first time the form uses the voice, and later sections add to
            // it. A voice the form never names gets no track.
            if (!trackOf.count(key)) {
                trackOf[key] = score.tracks.size();
                score.tracks.push_back({voice.instrument, voice.gain, {}});
            }
            MusicTrack& track = score.tracks[trackOf[key]];
            for (size_t bar = 0; bar < s->second.bars.size(); ++bar)
                PlayBar(voice, score.instruments[voice.instrument], s->second, bar,
                        beat + static_cast<double>(bar * beatsPerBar), beatsPerBar, track);
        }
        // Moves on by the section's full length whichever voices play, so a section with an empty
        // voice list is a pause.
        beat += static_cast<double>(s->second.bars.size() * beatsPerBar);
    }
    score.lengthBeats = beat;
    // Checked once the beats are added up, as the length in seconds depends on tempo too: 1200
    // beats at 120 a minute are just within the limit.
    if (score.LengthSeconds() > 600.0) Fail("form", fmt::format("{:.0f} s long; at most 600 s", score.LengthSeconds()));
}

}  // namespace

// Writes to out only on success and to error only on failure, so a caller's earlier score survives
// a bad document.
bool ReadMusicScore(const json& document, const std::string& source, MusicScore& out, std::string& error) {
    MusicScore score;
    try {
        Read(document, score);
    } catch (const Fault& fault) {
        error = fmt::format("{}: {}", source, fault.what());
        return false;
    } catch (const json::exception& e) {
        error = fmt::format("{}: {}", source, e.what());
        return false;
    }
    out = std::move(score);
    return true;
}

bool LoadMusicScore(const std::string& path, const std::string& source, MusicScore& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("{}: cannot be read", path);
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The arguments turn exceptions off, so bad text gives a discarded value to test for, and let
    // the file contain comments.
    json doc = json::parse(text.str(), nullptr, false, true);
    if (doc.is_discarded()) {
        error = fmt::format("{}: not valid JSON", source);
        return false;
    }
    return ReadMusicScore(doc, source, out, error);
}

AudioClipPtr LoadMusicClip(const std::string& path, const std::string& clipName, std::string& error) {
    MusicScore score;
    if (!LoadMusicScore(path, clipName, score, error)) return nullptr;
    // Uses whole frames instead of LengthSeconds(), so that the clip's stated length matches the
    // number of samples RenderMusic returns.
    const float seconds = static_cast<float>(score.FrameCount()) / static_cast<float>(score.sampleRate);
    // The score moves into the recipe, which owns it until the samples are made; faults in the
    // file have already been reported by then.
    return AudioClip::FromGenerator(clipName, score.sampleRate, 1, seconds,
                                    [score = std::move(score)]() { return RenderMusic(score); });
}

}  // namespace engine
