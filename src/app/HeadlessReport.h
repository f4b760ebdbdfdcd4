#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace app {

// Sends a headless run's report where --report asks: "-" prints it on stdout (then the only
// output there), a path writes it to that file, empty sends it nowhere. False, with the reason on
// stderr, when the file cannot be written.
bool SendReport(const nlohmann::json& report, const std::string& where);

}  // namespace app
