/*
 * Turns JSON text into a PrefabConfig, keeping a default for what is missing or malformed. Load
 * fetches the text and hands it to Parse, which starts from a default config and lets a reader for
 * each section overwrite it in place. The variable given to a Read therefore holds the default on
 * entry and the result on return, so a range check afterwards needs its own copy of the default.
 * Problems are reported with the field's path to one message collector shared by all sections, and
 * reading goes on with the next field.
 */
#include "app/PrefabConfig.h"

#include <cctype>
#include <cstdlib>
#include <functional>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "framework/level/assets/AssetSource.h"
#include "framework/level/assets/JsonReader.h"

namespace app {

using _LMR::JsonObject;
using engine::Color;
using engine::Vec3;
using nlohmann::json;

namespace {

// ---- Defaults --------------------------------------------------------------------------------

EffectValues Burst(Vec3 offset, int count, float lifeMin, float lifeMax, float speedMin, float speedMax, float sizeMin,
                   float sizeMax, Color color, float endSize, float gravity, float radius) {
    // A one-shot puff: the emission rate is zero and a single burst at time 0 releases all the
    // particles, so maxParticles equal to count is just enough room. The particles fade out fully,
    // as the end alpha is 0.
    EffectValues e;
    e.offset = offset;
    engine::ParticleSettings& p = e.particles;
    p.duration = 0.1f;
    p.looping = false;
    p.playOnEnable = true;
    p.startLifetimeMin = lifeMin;
    p.startLifetimeMax = lifeMax;
    p.startSpeedMin = speedMin;
    p.startSpeedMax = speedMax;
    p.startSizeMin = sizeMin;
    p.startSizeMax = sizeMax;
    p.startColor = color;
    p.endSizeMultiplier = endSize;
    p.endAlphaMultiplier = 0.0f;
    p.gravity = gravity;
    p.emissionRate = 0.0f;
    p.bursts = {{0.0f, count}};
    p.shape = engine::ParticleShape::Sphere;
    p.radius = radius;
    p.maxParticles = count;
    return e;
}

// ---- Messages --------------------------------------------------------------------------------

std::string Describe(float v) { return fmt::format("{}", v); }
std::string Describe(int v) { return fmt::format("{}", v); }
std::string Describe(bool v) { return v ? "true" : "false"; }
std::string Describe(const std::string& v) { return fmt::format("\"{}\"", v); }
std::string Describe(Vec3 v) { return fmt::format("[{}, {}, {}]", v.x, v.y, v.z); }
std::string Describe(engine::Emblem e) { return engine::ToString(e); }
std::string Describe(const Color& c) {
    // Clamps, then rounds to the nearest byte, so 0.5 becomes 128 and prints as 80. The result has
    // the same form that ParseColor reads, so a colour quoted in a message can be pasted into the
    // file; alpha is left out when it is full, which is what the short form means.
    auto byte = [](float f) { return static_cast<int>(engine::Clamp01(f) * 255.0f + 0.5f); };
    if (c.a >= 1.0f) return fmt::format("\"#{:02X}{:02X}{:02X}\"", byte(c.r), byte(c.g), byte(c.b));
    return fmt::format("\"#{:02X}{:02X}{:02X}{:02X}\"", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// The field, or none with a warning that names the default kept.
template <typename T>
const json* Present(JsonObject& o, std::string_view key, const T& kept) {
    // kept is the caller's output variable before anything is written to it, which is why its
    // current value can be reported as the default in use. A null return tells the caller to leave
    // that variable alone.
    const json* v = o.Get(key);
    if (v == nullptr) o.Warning(o.FieldName(key), fmt::format("missing; using {}", Describe(kept)));
    return v;
}

// The Read overloads share one contract: out comes in holding the default, and a missing field
// leaves it as it was after one warning. The output's type picks the overload, so changing a
// field's type in the config struct also changes what the file may contain.
void Read(JsonObject& o, std::string_view key, float& out) {
    if (Present(o, key, out)) o.ReadFloat(key, out);
}
void Read(JsonObject& o, std::string_view key, int& out) {
    if (Present(o, key, out)) o.ReadInt(key, out);
}
void Read(JsonObject& o, std::string_view key, bool& out) {
    if (Present(o, key, out)) o.ReadBool(key, out);
}
void Read(JsonObject& o, std::string_view key, std::string& out) {
    if (Present(o, key, out)) o.ReadString(key, out);
}
void Read(JsonObject& o, std::string_view key, Vec3& out) {
    const json* v = Present(o, key, out);
    if (v == nullptr) return;
    // Parsed into a local first, so a bad third number cannot leave out half changed: [1, 2, "x"]
    // keeps all three old components, and the message can still quote them.
    Vec3 read;
    if (!v->is_array() || v->size() != 3 || !_LMR::JsonToFloat((*v)[0], read.x) ||
        !_LMR::JsonToFloat((*v)[1], read.y) || !_LMR::JsonToFloat((*v)[2], read.z)) {
        o.Error(o.FieldName(key),
                fmt::format("expected [x, y, z], found {}; using {}", _LMR::JsonPreview(*v), Describe(out)));
        return;
    }
    out = read;
}
void Read(JsonObject& o, std::string_view key, Color& out) {
    const json* v = Present(o, key, out);
    if (v == nullptr) return;
    // Relies on ParseColor writing to out only when it succeeds; otherwise the message would name
    // the wrong colour as the one in use.
    if (!ParseColor(*v, out))
        o.Error(o.FieldName(key),
                fmt::format("expected \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] in 0..1, found {}; using {}",
                            _LMR::JsonPreview(*v), Describe(out)));
}
// Builds the list for error messages from the enum itself, so a new emblem shows up without an
// edit here. It needs the values to run from 0 to kEmblemCount - 1 without gaps. The first name
// gets the prefix "one of ", later ones a comma.
std::string EmblemChoices() {
    std::string names;
    for (int i = 0; i < engine::kEmblemCount; ++i)
        names += fmt::format("{}{}", i > 0 ? ", " : "one of ", engine::ToString(static_cast<engine::Emblem>(i)));
    return names;
}
// Turns the exception for an unknown name into a plain false, so a misspelt emblem costs one
// message instead of ending the whole load. out is assigned after the lookup has returned, so it
// keeps its value on failure.
bool TryParseEmblem(const json& value, engine::Emblem& out) {
    if (!value.is_string()) return false;
    try {
        out = engine::EmblemFromString(value.get<std::string>());
        return true;
    } catch (const std::out_of_range&) {
        return false;
    }
}
void Read(JsonObject& o, std::string_view key, engine::Emblem& out) {
    const json* v = Present(o, key, out);
    if (v == nullptr) return;
    if (!TryParseEmblem(*v, out))
        o.Error(o.FieldName(key),
                fmt::format("expected {}, found {}; using {}", EmblemChoices(), _LMR::JsonPreview(*v), Describe(out)));
}
// [min, max], or one number for both.
void ReadRange(JsonObject& o, std::string_view key, float& min, float& max) {
    const json* v = o.Get(key);
    if (v == nullptr) {
        o.Warning(o.FieldName(key), fmt::format("missing; using [{}, {}]", min, max));
        return;
    }
    // Both ends go through locals, so min and max change together or not at all. A plain 0.5 sets
    // both to 0.5, which gives a fixed value instead of a range.
    float a = 0.0f, b = 0.0f;
    if (_LMR::JsonToFloat(*v, a)) {
        min = max = a;
        return;
    }
    if (v->is_array() && v->size() == 2 && _LMR::JsonToFloat((*v)[0], a) && _LMR::JsonToFloat((*v)[1], b)) {
        min = a;
        max = b;
        return;
    }
    o.Error(o.FieldName(key),
            fmt::format("expected [min, max] or a number, found {}; using [{}, {}]", _LMR::JsonPreview(*v), min, max));
}

// Runs fill on the object at key; a missing or malformed section keeps every default.
void Section(JsonObject& parent, std::string_view key, const std::function<void(JsonObject&)>& fill) {
    // The nested object gets the parent's file name and message collector and its own full path,
    // so fields inside it are reported from the root down. fill is not run for a missing or
    // malformed section, which gives one message for the section instead of one for each field.
    const json* v = parent.Get(key);
    if (v == nullptr) {
        parent.Warning(parent.FieldName(key), "missing; using the default values");
        return;
    }
    if (!v->is_object()) {
        parent.Error(parent.FieldName(key),
                     fmt::format("expected an object, found {}; using the default values", _LMR::JsonTypeName(*v)));
        return;
    }
    JsonObject o(*v, parent.File(), parent.FieldName(key), parent.Messages());
    fill(o);
    // Has to follow fill, when the fields this section knows have been asked for.
    o.WarnAboutUnknownFields();
}

// Zero passes. The fallback must be a default taken from elsewhere, because value already holds
// the number from the file by the time this runs.
void NotNegative(JsonObject& o, std::string_view key, float& value, float fallback) {
    if (value >= 0.0f) return;
    o.Error(o.FieldName(key), fmt::format("must not be negative, found {}; using {}", value, fallback));
    value = fallback;
}

// ---- Sections --------------------------------------------------------------------------------

void ReadCell(JsonObject& o, CellPrefabValues& c) {
    Read(o, "tileSize", c.tileSize);
    Read(o, "color", c.color);
}

void ReadCharacter(JsonObject& o, CharacterPrefabValues& c) {
    // Saved before the read overwrites c.speed, so there is something to go back to. Unlike the
    // times checked with NotNegative, a speed of 0 is refused as well.
    const float defaultSpeed = c.speed;
    Read(o, "speed", c.speed);
    if (c.speed <= 0.0f) {
        o.Error(o.FieldName("speed"), fmt::format("must be above 0, found {}; using {}", c.speed, defaultSpeed));
        c.speed = defaultSpeed;
    }
    Read(o, "figureScale", c.figureScale);
    Read(o, "colliderCenter", c.colliderCenter);
    Read(o, "colliderSize", c.colliderSize);
    Read(o, "smoothness", c.smoothness);
    // Nested in the file but flat in the struct: "scale" here lands in inactiveScale, apart from
    // figureScale above.
    Section(o, "inactive", [&](JsonObject& in) {
        Read(in, "scale", c.inactiveScale);
        Read(in, "lightness", c.inactiveLightness);
        Read(in, "chroma", c.inactiveChroma);
    });
    // Read by hand instead of through Section because the keys are type names chosen by the file's
    // author, so there is no fixed set of known fields to check them against. The fixed fields
    // start one level down, in each entry.
    const json* types = o.Get("types");
    if (types == nullptr) {
        o.Warning(o.FieldName("types"),
                  "missing; every character type takes its entity type's colour and an emblem of its own");
        return;
    }
    if (!types->is_object()) {
        o.Error(o.FieldName("types"),
                fmt::format("expected an object of type name to look, found {}", _LMR::JsonTypeName(*types)));
        return;
    }
    for (auto it = types->begin(); it != types->end(); ++it) {
        JsonObject entry(it.value(), o.File(), fmt::format("{}.{}", o.FieldName("types"), it.key()), o.Messages());
        if (!entry.IsObject()) continue;  // reported by JsonObject
        // A fresh look for each type, filled in only where the file gives a valid value. Colour
        // and emblem are judged separately, so a bad colour does not cost the type its emblem.
        CharacterTypeLook look;
        if (const json* color = entry.Get("color")) {
            Color read;
            if (ParseColor(*color, read)) look.color = read;
            else
                entry.Error(entry.FieldName("color"),
                            fmt::format("expected \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] in 0..1, found {}; "
                                        "using the entity type's colour",
                                        _LMR::JsonPreview(*color)));
        } else {
            entry.Warning(entry.FieldName("color"), "missing; using the entity type's colour");
        }
        if (const json* emblem = entry.Get("emblem")) {
            engine::Emblem read = engine::Emblem::None;
            if (TryParseEmblem(*emblem, read)) look.emblem = read;
            else
                entry.Error(entry.FieldName("emblem"),
                            fmt::format("expected {}, found {}; using an emblem no other type wears", EmblemChoices(),
                                        _LMR::JsonPreview(*emblem)));
        } else {
            entry.Warning(entry.FieldName("emblem"), "missing; using an emblem no other type wears");
        }
        entry.WarnAboutUnknownFields();
        // Stored even when both fields were missing or wrong; an entry that is not an object was
        // skipped above and adds nothing to the map.
        c.types[it.key()] = look;
    }
}

void ReadAnimation(JsonObject& o, CharacterAnimationSettings& a) {
    // An untouched set of defaults for the range checks, since a is overwritten as the sections
    // are read. Durations, the idle period and the match's end scale must not be negative;
    // heights, angles and the other factors are taken with their sign. Each check follows its Read
    // within the same section, so its message carries that section's path.
    const CharacterAnimationSettings d;
    Section(o, "idle", [&](JsonObject& s) {
        Read(s, "period", a.idlePeriod);
        Read(s, "amplitude", a.idleAmplitude);
        Read(s, "inactiveFactor", a.inactiveIdleFactor);
        NotNegative(s, "period", a.idlePeriod, d.idlePeriod);
    });
    Section(o, "walk", [&](JsonObject& s) {
        Read(s, "stepDuration", a.walkStepDuration);
        Read(s, "bounceHeight", a.walkBounceHeight);
        Read(s, "swayDegrees", a.walkSwayDegrees);
        Read(s, "blendDuration", a.walkBlendDuration);
        NotNegative(s, "stepDuration", a.walkStepDuration, d.walkStepDuration);
        NotNegative(s, "blendDuration", a.walkBlendDuration, d.walkBlendDuration);
    });
    Section(o, "fromOtherEntity", [&](JsonObject& s) {
        Read(s, "duration", a.popDuration);
        Read(s, "startScale", a.popStartScale);
        Read(s, "hopHeight", a.popHopHeight);
        NotNegative(s, "duration", a.popDuration, d.popDuration);
    });
    Section(o, "open", [&](JsonObject& s) {
        Read(s, "duration", a.openDuration);
        Read(s, "squash", a.openSquash);
        NotNegative(s, "duration", a.openDuration, d.openDuration);
    });
    Section(o, "match", [&](JsonObject& s) {
        Read(s, "duration", a.matchDuration);
        Read(s, "turns", a.matchTurns);
        Read(s, "endScale", a.matchEndScale);
        Read(s, "rise", a.matchRise);
        NotNegative(s, "duration", a.matchDuration, d.matchDuration);
        NotNegative(s, "endScale", a.matchEndScale, d.matchEndScale);
    });
    Section(o, "angry", [&](JsonObject& s) {
        Read(s, "duration", a.angryDuration);
        Read(s, "degrees", a.angryDegrees);
        Read(s, "shakesPerSecond", a.angryShakesPerSecond);
        NotNegative(s, "duration", a.angryDuration, d.angryDuration);
    });
    Section(o, "lose", [&](JsonObject& s) {
        Read(s, "duration", a.loseDuration);
        Read(s, "degrees", a.loseDegrees);
        Read(s, "shakesPerSecond", a.loseShakesPerSecond);
        Read(s, "sag", a.loseSag);
        NotNegative(s, "duration", a.loseDuration, d.loseDuration);
    });
}

void ReadBox(JsonObject& o, BoxPrefabValues& b) {
    Read(o, "prefab", b.prefab);
    Read(o, "size", b.size);
    Read(o, "color", b.color);
    Read(o, "lidColor", b.lidColor);
    Read(o, "emblem", b.emblem);
}

// Each read here stands alone, as in the box and wall readers, so their order decides nothing but
// the order of the messages. A new field needs a default in its struct, since that is what a file
// without it will use.
void ReadPipe(JsonObject& o, PipePrefabValues& p) {
    Read(o, "prefab", p.prefab);
    Read(o, "radius", p.radius);
    Read(o, "height", p.height);
    Read(o, "color", p.color);
    Read(o, "mouthColor", p.mouthColor);
    Read(o, "capColor", p.capColor);
    Read(o, "textSize", p.textSize);
    Read(o, "textHeight", p.textHeight);
    Read(o, "textColor", p.textColor);
}

void ReadWall(JsonObject& o, WallPrefabValues& w) {
    Read(o, "prefab", w.prefab);
    Read(o, "color", w.color);
    Read(o, "height", w.height);
}

void ReadEffect(JsonObject& o, EffectValues& e) {
    engine::ParticleSettings& p = e.particles;
    // A copy, not a reference, taken before the first read. It holds the defaults of this very
    // effect when the name is a built-in one, so "Walk" with maxParticles 0 goes back to 6 and not
    // to a general value.
    const engine::ParticleSettings defaults = p;
    Read(o, "offset", e.offset);
    Read(o, "duration", p.duration);
    Read(o, "looping", p.looping);
    Read(o, "startDelay", p.startDelay);
    ReadRange(o, "lifetime", p.startLifetimeMin, p.startLifetimeMax);
    ReadRange(o, "speed", p.startSpeedMin, p.startSpeedMax);
    ReadRange(o, "size", p.startSizeMin, p.startSizeMax);
    Read(o, "color", p.startColor);
    Read(o, "endSize", p.endSizeMultiplier);
    Read(o, "endAlpha", p.endAlphaMultiplier);
    Read(o, "gravity", p.gravity);
    Read(o, "rate", p.emissionRate);
    if (const json* bursts = o.Get("bursts")) {
        // The list is taken whole or not at all: the first bad entry ends the loop and the bursts
        // already in p stay. An empty list is valid and removes the default bursts.
        std::vector<engine::ParticleBurst> read;
        bool ok = bursts->is_array();
        for (size_t i = 0; ok && i < bursts->size(); ++i) {
            const json& b = (*bursts)[i];
            engine::ParticleBurst burst;
            // The order of these tests matters. Indexing a const json object with a key it lacks
            // is undefined behaviour, so contains must come before b["time"] and b["count"], and
            // is_object before both.
            ok = b.is_object() && b.contains("time") && b.contains("count") &&
                 _LMR::JsonToFloat(b["time"], burst.time) && _LMR::JsonToInt(b["count"], burst.count) &&
                 burst.count >= 0 && burst.time >= 0.0f;
            read.push_back(burst);
        }
        if (ok) p.bursts = std::move(read);
        else
            o.Error(o.FieldName("bursts"), fmt::format("expected a list of {{\"time\": seconds, \"count\": "
                                                       "particles}}, found {}; using the default bursts",
                                                       _LMR::JsonPreview(*bursts)));
    } else {
        o.Warning(o.FieldName("bursts"), "missing; using the default bursts");
    }
    // The enum goes through its text form so that the common string Read can name the default in
    // its warning. The comparison is exact: "sphere" is reported and p.shape stays as it was.
    std::string shape = p.shape == engine::ParticleShape::Cone ? "Cone" : "Sphere";
    Read(o, "shape", shape);
    if (shape == "Sphere") p.shape = engine::ParticleShape::Sphere;
    else if (shape == "Cone") p.shape = engine::ParticleShape::Cone;
    else o.Error(o.FieldName("shape"), fmt::format("expected \"Sphere\" or \"Cone\", found \"{}\"", shape));
    Read(o, "radius", p.radius);
    Read(o, "coneAngle", p.coneAngle);
    Read(o, "maxParticles", p.maxParticles);
    if (p.maxParticles < 1) {
        o.Error(o.FieldName("maxParticles"),
                fmt::format("must be at least 1, found {}; using {}", p.maxParticles, defaults.maxParticles));
        p.maxParticles = defaults.maxParticles;
    }
    // These checks run after all the reads and compare with the copy from the top. The two ends of
    // the lifetime are checked one by one: for "Walk", whose default is 0.3 to 0.5, a file value
    // of [-1, 0.4] ends as 0.3 to 0.4.
    NotNegative(o, "duration", p.duration, defaults.duration);
    NotNegative(o, "startDelay", p.startDelay, defaults.startDelay);
    NotNegative(o, "lifetime", p.startLifetimeMin, defaults.startLifetimeMin);
    NotNegative(o, "lifetime", p.startLifetimeMax, defaults.startLifetimeMax);
    NotNegative(o, "rate", p.emissionRate, defaults.emissionRate);
    // A pooled effect goes back when its particles are gone; a looping one never is.
    if (p.looping)
        o.Warning(o.FieldName("looping"),
                  "a looping effect never returns to the pool by itself; give it a lifetime where it is spawned");
    p.playOnEnable = true;  // a pooled copy plays each time it is handed out
}

void ReadEffects(JsonObject& o, engine::OrderedMap<std::string, EffectValues>& effects) {
    // o has to be the root object, because the paths below are written out as "effects.name"
    // instead of being built from o's own path. Like the character types, the keys are free names,
    // so Section does not fit.
    const json* v = o.Get("effects");
    if (v == nullptr) {
        o.Warning("effects", "missing; using the default effects");
        return;
    }
    if (!v->is_object()) {
        o.Error("effects",
                fmt::format("expected an object of effect name to values, found {}; using the default effects",
                            _LMR::JsonTypeName(*v)));
        return;
    }
    const auto defaults = PrefabConfig::DefaultEffects();
    // This loop just reports built-in effects the file leaves out; it does not touch the map.
    for (const auto& [name, values] : defaults) {
        if (!v->contains(name)) o.Warning(fmt::format("effects.{}", name), "missing; using the default effect");
    }
    for (auto it = v->begin(); it != v->end(); ++it) {
        // A built-in name starts from its own default values, so a field left out keeps what suits
        // that effect. A new name starts from a plain EffectValues and is added to the map as an
        // extra effect.
        EffectValues values;
        if (const EffectValues* known = engine::Lookup(defaults, it.key())) values = *known;
        JsonObject entry(it.value(), o.File(), fmt::format("effects.{}", it.key()), o.Messages());
        // Skipping here leaves the effect of that name, if the map has one, as it was.
        if (!entry.IsObject()) continue;
        ReadEffect(entry, values);
        entry.WarnAboutUnknownFields();
        effects[it.key()] = values;
    }
}

void ReadTutorialHand(JsonObject& o, TutorialHandValues& h) {
    Read(o, "position", h.position);
    Read(o, "rotation", h.rotation);
    Read(o, "scale", h.scale);
    Read(o, "color", h.color);
    Read(o, "tapDepth", h.tapDepth);
    Read(o, "tapDuration", h.tapDuration);
    // The default comes from a newly built TutorialHandValues, since h.tapDuration has already
    // been overwritten.
    NotNegative(o, "tapDuration", h.tapDuration, TutorialHandValues{}.tapDuration);
}

// Gives 0 to 15, or -1 for a character that is no hex digit; 'C' and 'c' both give 12. The cast to
// unsigned char is needed because tolower is undefined for negative values, which a plain char can
// hold for non-ASCII text.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    return -1;
}

}  // namespace

// Writes out only on success, and the callers above depend on that to keep and report their
// defaults.
bool ParseColor(const json& value, Color& out) {
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        // Seven characters are '#' and three pairs, nine add a pair for alpha. Both lengths are
        // odd, so the loop below finds a second digit for each pair and text[i + 1] stays inside
        // the string.
        if (text.size() != 7 && text.size() != 9) return false;
        if (text[0] != '#') return false;
        // Alpha starts at 1, so the short form gives an opaque colour. "#FF8000" becomes 255/255 =
        // 1, 128/255 = about 0.5, and 0.
        float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        for (size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
            const int hi = HexDigit(text[i]);
            const int lo = HexDigit(text[i + 1]);
            if (hi < 0 || lo < 0) return false;
            channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = Color(channels[0], channels[1], channels[2], channels[3]);
        return true;
    }
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        // Numbers must already lie in 0..1; a colour written as [255, 128, 0] is refused, not
        // scaled or clamped.
        float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        for (size_t i = 0; i < value.size(); ++i)
            if (!_LMR::JsonToFloat(value[i], channels[i]) || channels[i] < 0.0f || channels[i] > 1.0f) return false;
        out = Color(channels[0], channels[1], channels[2], channels[3]);
        return true;
    }
    return false;
}

engine::OrderedMap<std::string, EffectValues> PrefabConfig::DefaultEffects() {
    // The keys are the names a file uses under "effects" to change these, so renaming one turns an
    // existing entry into a new effect. Positive gravity pulls down, as for the splinters; the
    // dust and the cloud have a slightly negative one and an end size above 1, so they rise and
    // grow while they fade.
    engine::OrderedMap<std::string, EffectValues> effects;
    // Splinters of the box flying out and falling.
    effects["Box_Explosion"] = Burst({0.0f, 0.4f, 0.0f}, 22, 0.35f, 0.6f, 2.0f, 4.0f, 0.1f, 0.2f,
                                     Color(0.78f, 0.58f, 0.35f, 1.0f), 0.4f, 0.8f, 0.3f);
    // A spray of light where characters come out of a pipe.
    effects["Pipe_Spawn"] = Burst({0.0f, 0.3f, 0.0f}, 16, 0.4f, 0.6f, 1.2f, 2.6f, 0.08f, 0.16f,
                                  Color(0.81f, 0.94f, 1.0f, 1.0f), 0.2f, 0.5f, 0.2f);
    // A little dust at the feet of a character setting off.
    effects["Walk"] = Burst({0.0f, 0.05f, 0.0f}, 6, 0.3f, 0.5f, 0.3f, 0.8f, 0.1f, 0.16f,
                            Color(0.91f, 0.89f, 0.82f, 0.8f), 1.8f, -0.05f, 0.15f);
    // The cloud a matched character vanishes in.
    effects["Poof"] =
        Burst({0.0f, 0.3f, 0.0f}, 14, 0.3f, 0.5f, 0.8f, 1.8f, 0.18f, 0.28f, Color::White(), 1.6f, -0.1f, 0.2f);
    return effects;
}

PrefabConfig PrefabConfig::Load(const _LMR::AssetSource& source, std::string_view relativePath) {
    std::string whyNot;
    std::optional<std::string> text = source.ReadText(relativePath, whyNot);
    if (!text) {
        engine::Log::Warning(
            fmt::format("{}: cannot be read ({}); using the default prefab values", relativePath, whyNot));
        // An unreadable file is no failure for the caller: it gets a complete config. source is
        // still set, so the config names the file that was asked for, just as after a successful
        // Parse.
        PrefabConfig defaults;
        defaults.source = std::string(relativePath);
        return defaults;
    }
    return Parse(*text, relativePath);
}

PrefabConfig PrefabConfig::Parse(std::string_view text, std::string_view fileName) {
    // Starts with every default in place, so each early return below hands back something usable.
    // The readers then change this one object through references.
    PrefabConfig config;
    config.source = std::string(fileName);
    _LMR::AssetMessages messages;
    std::optional<json> parsed = _LMR::ParseJsonText(text, fileName, messages);
    if (!parsed) {
        engine::Log::Warning(fmt::format("{}: using the default prefab values", fileName));
        return config;
    }
    JsonObject root(*parsed, fileName, "", messages);
    // Valid JSON of the wrong kind, such as a list at the top level, also ends with the defaults.
    if (!root.IsObject()) return config;
    Section(root, "cell", [&](JsonObject& o) { ReadCell(o, config.cell); });
    Section(root, "character", [&](JsonObject& o) { ReadCharacter(o, config.character); });
    Section(root, "animation", [&](JsonObject& o) { ReadAnimation(o, config.animation); });
    Section(root, "box", [&](JsonObject& o) { ReadBox(o, config.box); });
    Section(root, "pipe", [&](JsonObject& o) { ReadPipe(o, config.pipe); });
    Section(root, "wall", [&](JsonObject& o) { ReadWall(o, config.wall); });
    // Gets the root itself, not a section, because it looks up "effects" on its own.
    ReadEffects(root, config.effects);
    Section(root, "tutorialHand", [&](JsonObject& o) { ReadTutorialHand(o, config.tutorialHand); });
    // Must stay after the last section, "tutorialHand" included, so that every known key has been
    // asked for by then. A new section belongs above this line.
    root.WarnAboutUnknownFields();
    return config;
}

}  // namespace app
