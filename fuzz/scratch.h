// Where a harness writes the file it feeds to a reader that only takes paths. A memory file
// system when the machine has one: the slow targets spend most of their time writing and
// syncing that file, and a tmpfs makes them several times faster.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <string>

inline std::string FuzzScratch(const std::string& name, const std::string& ext = "") {
    std::string dir = "/tmp";
    if (const char* env = std::getenv("RAZIR_FUZZ_TMP")) {
        dir = env;
    } else if (::access("/dev/shm", W_OK) == 0) {
        dir = "/dev/shm";
    }
    return dir + "/razir_fuzz_" + name + "_" + std::to_string(::getpid()) + ext;
}
