/*
 * Writes a run's JSON report as indented text to stdout, to a file or nowhere, and tells the
 * caller whether that worked, leaving stdout free of errors.
 */
#include "app/HeadlessReport.h"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace app {

bool SendReport(const nlohmann::json& report, const std::string& where) {
    if (where == "-") {
        std::cout << report.dump(2) << std::endl;
        return true;
    }
    if (where.empty()) return true;
    std::ofstream out(where);
    if (!out || !(out << report.dump(2) << '\n')) {
        std::fprintf(stderr, "stack-parade: --report: cannot write '%s'\n", where.c_str());
        return false;
    }
    return true;
}

}  // namespace app
