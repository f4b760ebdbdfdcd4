// The command line: the input is split into arguments at newlines.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    std::vector<std::string> words{"stack-parade"};
    std::string word;
    for (char c : fuzz::Text(data, size)) {
        if (c == '\n') {
            // An empty line becomes an empty argument, but an empty tail doesn't: "a\n\nb\n" gives
            // "a", "" and "b".
            words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    if (words.size() > 64) return 0;
    std::vector<const char*> argv;
    // The pointers reach into words, so words must not change from here on.
    for (const std::string& w : words) argv.push_back(w.c_str());
    app::ParseResult result = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), "assets");
    if (result.ok && !result.exitNow) {
        // What a parsed run relies on.
        if (result.options.level && *result.options.level < 0) __builtin_trap();
        // Written as a negated range so that NaN, which fails both comparisons, traps too.
        if (!(result.options.maxSeconds > 0.0f && result.options.maxSeconds <= 86400.0f)) __builtin_trap();
    }
    std::vector<engine::Int2> taps;
    std::string error;
    // The whole input is read again as a tap list; only a crash counts, so the result is dropped.
    app::ParseTaps(std::string(fuzz::Text(data, size)), taps, error);
    return 0;
}
