#pragma once
// Analytics on desktop: one JSON object per line appended to analytics.jsonl in the data folder,
//   {"event":"GameStarted","levelName":"12_0_Level13","time":"2024-05-01T12:00:00Z"}
//   {"event":"GameFinished","levelName":"12_0_Level13","completed":true,"score":0.0,"time":"..."}
// The file is opened and closed for each report, so each line is handed to the system whole before
// the call returns (a crash of the game loses nothing already reported). A level name that is not
// valid UTF-8 has its bad bytes replaced.
#include <filesystem>

#include "engine/services/Analytics.h"
#include "engine/services/WallClock.h"

namespace engine {

class DesktopAnalytics : public AnalyticsService {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    // Empty file: analytics.jsonl in the data folder as it is when this is made.
    explicit DesktopAnalytics(std::filesystem::path file = {}, WallClock clock = SystemUnixSeconds);

    void GameStarted(std::string_view levelName) override;
    void GameFinished(bool completed, float score, std::string_view levelName) override;

    const std::filesystem::path& File() const { return _file; }

private:
    void Append(const std::string& line);

    std::filesystem::path _file;
    WallClock _clock;
};

}  // namespace engine
