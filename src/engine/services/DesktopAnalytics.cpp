/*
 * Turns each game report into one line of JSON and appends it to a file. Both report methods build
 * an ordered object, stamp it from the clock, pass it through Dump and give the text to Append,
 * which opens, writes and closes the file within the call. Nothing is buffered between reports:
 * the path and the clock, set in the constructor, are the whole state.
 */
#include "engine/services/DesktopAnalytics.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/Paths.h"

namespace engine {

namespace {

std::string Dump(const nlohmann::ordered_json& event) {
    // Replace, not throw, on bytes that are not UTF-8: a report must never stop the game.
    return event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace

// A null clock is swapped for the system one here, because calling an empty std::function throws.
DesktopAnalytics::DesktopAnalytics(std::filesystem::path file, WallClock clock)
    : _file(file.empty() ? Paths::DataFolder() / kFileName : std::move(file)),
      _clock(clock ? std::move(clock) : WallClock(SystemUnixSeconds)) {}

void DesktopAnalytics::GameStarted(std::string_view levelName) {
    // ordered_json writes keys in the order they are assigned; plain json would sort them by name.
    nlohmann::ordered_json event;
    event["event"] = "GameStarted";
    event["levelName"] = std::string(levelName);
    event["time"] = FormatUtc(_clock());
    Append(Dump(event));
}

void DesktopAnalytics::GameFinished(bool completed, float score, std::string_view levelName) {
    nlohmann::ordered_json event;
    event["event"] = "GameFinished";
    event["levelName"] = std::string(levelName);
    event["completed"] = completed;
    event["score"] = score;  // a NaN or infinite score is written as null
    event["time"] = FormatUtc(_clock());
    Append(Dump(event));
}

void DesktopAnalytics::Append(const std::string& line) {
    std::error_code ec;
    // A bare file name has no parent to create. The result in ec is not examined: if the folder is
    // still absent, fopen fails and that is logged.
    if (_file.has_parent_path()) std::filesystem::create_directories(_file.parent_path(), ec);
    std::FILE* f = std::fopen(_file.c_str(), "ab");
    if (f == nullptr) {
        Log::Error(
            fmt::format("Could not write the analytics event to \"{}\": {}", _file.string(), std::strerror(errno)));
        return;
    }
    bool ok = std::fwrite(line.data(), 1, line.size(), f) == line.size();
    // fclose stands first so that it runs even after a short write. It also flushes stdio's
    // buffer, so a full disk may show up only here.
    ok = std::fclose(f) == 0 && ok;
    if (!ok)
        Log::Error(
            fmt::format("Could not write the analytics event to \"{}\": {}", _file.string(), std::strerror(errno)));
}

}  // namespace engine
