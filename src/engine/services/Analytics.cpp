/*
 * Appends each report to one list in call order, so starts and finishes stay interleaved;
 * StartedLevels filters that list into copies of the names. A start carries false and 0 as its
 * result.
 */
#include "engine/services/Analytics.h"

namespace engine {

void RecordingAnalytics::GameStarted(std::string_view levelName) {
    _events.push_back({Event::Kind::Started, std::string(levelName), false, 0.0f});
}

void RecordingAnalytics::GameFinished(bool completed, float score, std::string_view levelName) {
    _events.push_back({Event::Kind::Finished, std::string(levelName), completed, score});
}

std::vector<std::string> RecordingAnalytics::StartedLevels() const {
    std::vector<std::string> out;
    for (const Event& e : _events)
        if (e.kind == Event::Kind::Started) out.push_back(e.levelName);
    return out;
}

}  // namespace engine
