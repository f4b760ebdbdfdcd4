/*
 * Reads and writes whole files in binary mode, so line endings pass through unchanged.
 */
#include "LevelFiles.h"

#include <fstream>
#include <sstream>

namespace level_table {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WriteAll(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    // Flushing here lets a late write error show in the result.
    return out && (out << text) && out.flush();
}

}  // namespace level_table
