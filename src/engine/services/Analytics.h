#pragma once
// Reports to the publisher's analytics: a level part started, a level part finished.
// The game builds the level name ("12_0_Level13") and sends no extra event properties.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void GameStarted(std::string_view levelName) = 0;
    virtual void GameFinished(bool completed, float score, std::string_view levelName) = 0;
};

// Remembers every report, for tests.
class RecordingAnalytics : public AnalyticsService {
public:
    struct Event {
        enum class Kind { Started, Finished };
        Kind kind;
        std::string levelName;
        bool completed = false;  // for Finished
        float score = 0.0f;      // for Finished
    };

    void GameStarted(std::string_view levelName) override;
    void GameFinished(bool completed, float score, std::string_view levelName) override;

    const std::vector<Event>& Events() const { return _events; }
    // The level names of the game-started reports, in order.
    std::vector<std::string> StartedLevels() const;
    void Clear() { _events.clear(); }

private:
    std::vector<Event> _events;
};

}  // namespace engine
