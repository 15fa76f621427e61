// Appending to the program's log: one write of a whole line with O_APPEND, so concurrent
// writers interleave lines, never characters.
#include "platform/2_shell/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <ctime>
#include <iostream>

namespace shell {
namespace {

std::string& Place() {
    static std::string path;
    return path;
}

}  // namespace

void SetLogFile(std::string path) { Place() = std::move(path); }

std::string LogFile() { return Place(); }

void LogWarning(std::string_view message) {
    std::cerr << message << std::endl;
    const std::string path = LogFile();
    if (path.empty()) return;
    char when[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
    std::string line = std::string(when) + " razir[" + std::to_string(::getpid()) + "]: ";
    for (char c : message) line += c == '\n' ? ' ' : c;
    line += '\n';
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return;
    [[maybe_unused]] const ssize_t written = ::write(fd, line.data(), line.size());
    ::close(fd);
}

}  // namespace shell
