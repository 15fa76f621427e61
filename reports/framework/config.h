// The host configuration as the reports read it: RazirWinConfig when the host has set it,
// otherwise one with every default, so a dialog never reads through a null pointer; the
// one alias every report's tables and queries are opened through; and where a report printed
// at once goes, as the installation says.
#pragma once

#include <string>

#include "host/velmor/config.h"
#include "platform/4_adapters/report/printer_setup.h"

namespace reportes {

// The database alias of the point-of-sale tables.
inline constexpr const char* kAlias = "RazirWin10";

const velmor::TRazirConfig& Configuracion();

// Points a print without a printer set-up (direct mode, a user report sent to paper) at the
// installation's choice ([Impresora] DestinoDirecto): a PDF named after the layout at `ruta`
// in CarpetaDirecto (the working folder when empty; also without an installation), the
// print server's default printer, or the printer named there. A destination already chosen
// (a printer, or a file path) stands. No default printer, when that is the choice, is a
// report::PrintError.
void DestinoDirecto(report::PrinterSettings& impresora, const std::string& ruta);

}  // namespace reportes
