// The files the runner itself writes.  Every write is checked to its close,
// so that a full disk or a refused file stops the run before any program
// reads what could not be written; a file that must never be seen half
// written is written under a temporary name and renamed.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace runner {

// Writes `contents` to `file`, replacing it; false with `fault` ("cannot
// write FILE: No space left on device") when a write or the close fails,
// and then no cut file is left behind.
bool write_file(const std::filesystem::path& file, std::string_view contents, std::string& fault);

// As write_file, but the file appears whole or not at all: the contents go
// to FILE.new, which is then renamed, so a runner stopped at any point
// leaves either the earlier file (or none) or the complete new one.
bool write_file_whole(const std::filesystem::path& file, std::string_view contents, std::string& fault);

}  // namespace runner
