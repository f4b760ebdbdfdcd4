/*
 * Sends each line to the spdlog console logger, if the console is on, and then to the registered
 * sinks in the order they were added. The sinks, the next id and the console flag sit in one state
 * shared by all the static calls. LogCapture is a sink tied to a scope: it registers on
 * construction, and on destruction unregisters and puts the console flag back.
 */
#include "engine/core/Log.h"

#include <utility>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {

namespace {
struct SinkEntry {
    int id;
    Log::Sink sink;
};
struct LogState {
    std::vector<SinkEntry> sinks;
    int nextId = 1;
    bool console = true;
};
LogState& State() {
    static LogState state;
    return state;
}

// Log lines go to standard error, so a report written to standard output stays clean.
spdlog::logger& Console() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        // spdlog throws when a name is registered twice, so a logger already there under this name
        // is reused.
        auto l = spdlog::get("stack-parade");
        return l ? l : spdlog::stderr_color_mt("stack-parade");
    }();
    return *logger;
}
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (s.console) {
        switch (level) {
            case LogLevel::Info:
                // The text goes in as an argument, not as the format, so braces in it print as
                // they are.
                Console().info("{}", text);
                break;
            case LogLevel::Warning:
                Console().warn("{}", text);
                break;
            case LogLevel::Error:
                Console().error("{}", text);
                break;
        }
    }
    // A sink may remove itself while it runs: iterate over a count fixed at the start.
    for (size_t i = 0; i < s.sinks.size(); ++i) s.sinks[i].sink(level, text);
}

void Log::SetConsoleEnabled(bool enabled) { State().console = enabled; }
bool Log::ConsoleEnabled() { return State().console; }

int Log::AddSink(Sink sink) {
    LogState& s = State();
    int id = s.nextId++;
    s.sinks.push_back({id, std::move(sink)});
    return id;
}

// Ids count up and are not handed out again, so an id already removed matches nothing and the call
// does nothing.
void Log::RemoveSink(int id) {
    auto& v = State().sinks;
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i].id == id) {
            v.erase(v.begin() + static_cast<long>(i));
            return;
        }
    }
}

LogCapture::LogCapture(bool muteConsole) {
    // Read before muting, or the destructor would restore the muted state.
    _wasConsole = Log::ConsoleEnabled();
    if (muteConsole) Log::SetConsoleEnabled(false);
    // The sink holds this, so it must be removed before the capture goes away. The text arrives as
    // a view, so each line keeps its own string.
    _sink = Log::AddSink([this](LogLevel level, std::string_view text) {
        _lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(_sink);
    Log::SetConsoleEnabled(_wasConsole);
}

// Matches the whole line, not a part of it.
bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const auto& l : _lines)
        if (l.level == level && l.text == text) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& l : _lines) n += l.level == level;
    return n;
}

int LogCapture::CountText(std::string_view text) const {
    int n = 0;
    for (const auto& l : _lines) n += l.text == text;
    return n;
}

}  // namespace engine
