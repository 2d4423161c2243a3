// What the program ends and the console need of the channel table in io.cpp.
// Not for use outside platform/: routines use io.h and host.h.
#pragma once

#include <string>
#include <string_view>

namespace platform::channels {

// Flushes and closes every open channel on the way out of the program.
// Never reports through the error path (the program is already ending); a
// file that cannot be completed is named on standard error and the result
// is false.
bool close_all_at_end();

// Console output: one record, or text that leaves the record open (a prompt).
void console_write(std::string_view text, bool end_record);
// One line typed on the console, without its line end; false at end of input.
bool console_read(std::string& line);
// Brings standard output up to date before something goes to standard error.
void console_flush();

// The one line that names a file fault: the channel, the file (and where a
// system name lies on this machine) and the fault.
std::string file_fault_line(int unit, std::string_view file, std::string_view fault);

}  // namespace platform::channels
