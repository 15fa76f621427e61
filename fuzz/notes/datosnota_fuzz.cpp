// Fuzzes the "datosnota" settings file: any contents give handshake counts and a pause within
// their bounds (lines that cannot be read are told and keep their defaults); never a crash.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz/scratch.h"
#include "notes/datosnota.h"
#include "platform/2_shell/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = FuzzScratch("datosnota");
    static const bool sinBitacora = (shell::SetLogFile(""), true);  // warnings to stderr only
    (void)sinBitacora;
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    notix::TDatosNota d;
    d = notix::LeerDatosNota(path);
    if (d.Sleep < 0 || d.Sleep > notix::TDatosNota::kMaxSleep || d.Proceso1 < 0 || d.Proceso2 < 0 || d.Proceso3 < 0)
        std::abort();
    return 0;
}
