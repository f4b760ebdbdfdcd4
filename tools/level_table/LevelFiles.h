#pragma once
// Whole text files, as the level tools and the level gate read and write them.
#include <string>

namespace level_table {

// The file's bytes; empty when it cannot be read.
std::string ReadAll(const std::string& path);
// Replaces the file with text; false when it cannot be written.
bool WriteAll(const std::string& path, const std::string& text);

}  // namespace level_table
