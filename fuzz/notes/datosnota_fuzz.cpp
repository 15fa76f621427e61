// Fuzzes the "datosnota" settings file: any contents give handshake counts and a pause within
// their bounds, or the malformed-line error the reader documents; never a crash.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz/scratch.h"
#include "notes/datosnota.h"
#include "platform/1_text/ini.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = FuzzScratch("datosnota");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    notix::TDatosNota d;
    try {
        d = notix::LeerDatosNota(path);
    } catch (const text::ConfigError&) {
        return 0;  // a malformed line is reported by design, not a fault
    }
    if (d.Sleep < 0 || d.Sleep > notix::TDatosNota::kMaxSleep || d.Proceso1 < 0 || d.Proceso2 < 0 || d.Proceso3 < 0)
        std::abort();
    return 0;
}
