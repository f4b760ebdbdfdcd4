#pragma once
// A level: an ordered list of parts played first to last, plus how it is announced.
// Levels are read-only while the game runs; the randomizing hooks below are authoring aids that
// no step of the game calls.
#include <span>
#include <string>
#include <vector>

#include "framework/data/BaseLevelData.h"
#include "framework/data/LevelPartData.h"

namespace _LMR {

class LevelData;
class LevelDataRandomizer;

// Reads the contents of a level that was listed before its file was read (LevelData::Read).
class PendingLevelReader {
public:
    virtual ~PendingLevelReader() = default;
    // Fills the level from its file; false, the file's problems logged, when it cannot be played.
    virtual bool ReadLevel(const LevelData& level) const = 0;
};

class LevelData : public BaseLevelData {
public:
    using BaseLevelData::BaseLevelData;

    // Whether the level's contents are there to be played. A level that an asset database only
    // listed at start (a headless run reads just the levels it plays) is read from its file here,
    // the first time it is asked for; false when that file has errors, which are then logged with
    // the file, the field and the reason. Every other level is read already: true.
    bool Read() const;
    // The level is listed but not read yet: its first Read asks reader, which must outlive it.
    void SetPendingReader(const PendingLevelReader* reader) { _pendingReader = reader; }
    bool IsPending() const { return _pendingReader != nullptr; }

    std::span<const LevelPartData* const> LevelParts() const { return levelParts; }
    bool IsHardLevel() const { return isHardLevel; }
    bool RandomizeOnLoad() const { return randomizeOnLoad; }

    // Called by the level loader on every load, just before the level-loaded event. Plain levels
    // have nothing to prepare. It is const because the loader only ever holds read-only levels; a
    // level kind that prepares caches keeps them in mutable members.
    virtual void Initialize() const {}

    // Replaces the seed with a draw from the engine's global generator over the whole int range
    // (the top value itself excluded).
    virtual void RandomizeSeed();

    // Hands the level to its randomizer. Without a randomizer an error is logged and nothing happens.
    virtual void Randomize(bool reloadingTheSameLevel);

    // Appends the given parts, in their order, after the existing ones.
    virtual void AppendLevelParts(std::span<const LevelPartData* const> parts);

    bool isHardLevel = false;
    const LevelDataRandomizer* levelDataRandomizer = nullptr;  // "Randomize settings"
    bool randomizeOnLoad = false;
    // Authored: the difficulty tier the level is made for ("tutorial", "easy", "normal", "hard",
    // "very hard"). The level tools and their tests read it; the game does not.
    std::string tier;
    std::vector<const LevelPartData*> levelParts;

private:
    mutable const PendingLevelReader* _pendingReader = nullptr;
    mutable bool _unreadable = false;
};

}  // namespace _LMR
