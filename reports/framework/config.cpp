/*
 * Gives the reports the host configuration, or a default-constructed one while RazirWinConfig is
 * null, and sends a print that has no destination of its own where the installation's direct-print
 * setting says. DestinoDirecto acts only on a file destination with an empty file path; in every
 * other case it leaves the settings as they are.
 */
#include "reports/framework/config.h"

#include <filesystem>

#include "host/velmor/installation.h"
#include "platform/3_report/printers.h"

namespace reportes {

const velmor::TRazirConfig& Configuracion() {
    static const velmor::TRazirConfig porOmision;
    return velmor::RazirWinConfig ? *velmor::RazirWinConfig : porOmision;
}

void DestinoDirecto(report::PrinterSettings& impresora, const std::string& ruta) {
    if (impresora.destination != report::kFileDestination || !impresora.filePath.empty()) return;
    const velmor::Installation* inst = velmor::CurrentInstallation();
    if (!inst) return;  // the file destination's default: <layout>.pdf in the working folder
    using To = velmor::Installation::DirectTo;
    switch (inst->DirectDestination) {
        case To::File:
            if (!inst->DirectFolder.empty())
                impresora.filePath = inst->DirectFolder + std::filesystem::path(ruta).stem().string() + ".pdf";
            break;
        case To::DefaultPrinter:
            impresora.destination = report::DefaultDestination();
            if (impresora.destination.empty()) {
                // The destination goes back to file before the throw, so a caller that catches the
                // error is not left with an empty destination.
                impresora.destination = report::kFileDestination;
                throw report::PrintError(
                    "El servidor de impresión no tiene impresora predeterminada (DestinoDirecto=predeterminada "
                    "en razir.ini): no se imprimió nada");
            }
            break;
        case To::Printer:
            impresora.destination = inst->DirectPrinter;
            break;
    }
}

}  // namespace reportes
