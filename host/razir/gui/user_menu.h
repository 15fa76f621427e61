// The user's own reports in the main window's menu: the entries of RepUsr marked "Ver el
// reporte en el menú", listed after "Reportes del usuario..." in the register menu and run
// through the library's REjecutaReporteUsr (on screen or on paper, as the entry says).
// Not here: the list where the user marks them (reports/register/TfrmReporteUsr.*).
#pragma once

#include <string>
#include <vector>

#include "host/razir/gui/report_menu.h"
#include "platform/2_vcl/form.h"
#include "platform/2_vcl/menus.h"

namespace razir::gui {

struct ReporteUsrEnMenu {
    int numero = 0;
    std::string nombre;
};

// The entries marked for the menu, in the table's order; none when RepUsr cannot be read.
std::vector<ReporteUsrEnMenu> ReportesUsrEnMenu();

// How the library runs one entry by its number.
using UserReportEntryPoint = void (*)(int numero);

// Replaces the user reports at the end of `menu` (a separator, then one item per entry,
// named "mnuRepUsr" and the number) with the table's current ones; each runs its entry.
void LlenaReportesUsr(vcl::TForm& owner, vcl::TMenuItem& menu, ReportLibrary& library);

}  // namespace razir::gui
