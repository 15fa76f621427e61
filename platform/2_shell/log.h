// The program's log: the events worth keeping after the screen is gone (a settings line that
// could not be read, an amount that did not fit its ticket), one line each, also written to
// standard error. Not here: the messages the user answers (platform/2_vcl dialogs).
#pragma once

#include <string>
#include <string_view>

namespace shell {

// The log file, which the program names once it knows its installation ("razir.log" there);
// until then, or with "", warnings go to standard error only.
void SetLogFile(std::string path);
std::string LogFile();

// "<date and time> razir[<pid>]: <message>" appended to the log in one write, so stations
// sharing the file never cut each other's lines; the message alone to standard error. A log
// that cannot be written is left alone: the warning still reaches standard error.
void LogWarning(std::string_view message);

}  // namespace shell
