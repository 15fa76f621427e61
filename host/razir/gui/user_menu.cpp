// RepUsr read for the menu, and the menu items that run its entries.
#include "host/razir/gui/user_menu.h"

#include "platform/2_db/table.h"

namespace razir::gui {

namespace {
// Every item added below carries this prefix, the separator included since its name starts with it
// too, so the removal loop in LlenaReportesUsr finds all earlier ones by name alone.
const char kPrefijo[] = "mnuRepUsr";
const char kSeparador[] = "mnuRepUsrSeparador";
}  // namespace

std::vector<ReporteUsrEnMenu> ReportesUsrEnMenu() {
    std::vector<ReporteUsrEnMenu> out;
    try {
        db::TTable tabla;
        tabla.DatabaseName = "RazirWin10";
        tabla.TableName = "RepUsr";
        tabla.Open();
        // Only rows with VERENMENU true are kept, each as its NUMERO and NOMBRE, in the order the
        // table gives them.
        for (tabla.First(); !tabla.Eof(); tabla.Next())
            if (tabla.FieldByName("VERENMENU").AsBoolean())
                out.push_back({static_cast<int>(tabla.FieldByName("NUMERO").AsInteger()),
                               tabla.FieldByName("NOMBRE").AsString()});
    } catch (const std::exception&) {
        // An installation without the table simply has no user reports to offer.
    }
    return out;
}

void LlenaReportesUsr(vcl::TForm& owner, vcl::TMenuItem& menu, ReportLibrary& library) {
    // Counts down from the last item, so the indexes still to visit lie before any item deleted;
    // rfind(kPrefijo, 0) == 0 is a starts-with test, and items without the prefix stay.
    for (int i = menu.Count() - 1; i >= 0; --i)
        if (menu.Items(i)->Name().rfind(kPrefijo, 0) == 0) delete menu.Items(i);
    // Looked up once for all items: when the export is missing the entries still appear but
    // disabled, and the click handler checks for null as well.
    auto* ejecuta = reinterpret_cast<UserReportEntryPoint>(library.Find("REjecutaReporteUsr"));
    const auto reportes = ReportesUsrEnMenu();
    // With no entries there is no separator either, and the earlier items are already gone, so the
    // menu ends with its own items.
    if (reportes.empty()) return;
    auto* separador = new vcl::TMenuItem(&owner);
    separador->SetName(kSeparador);
    separador->SetCaption("-");
    menu.Add(separador);
    for (const auto& r : reportes) {
        auto* item = new vcl::TMenuItem(&owner);
        // Entry 12 becomes "mnuRepUsr12".
        item->SetName(kPrefijo + std::to_string(r.numero));
        item->SetCaption(r.nombre);
        item->SetEnabled(ejecuta != nullptr);
        // The function pointer and number are captured by value, so the handler does not depend on
        // `reportes`, which ends with this call.
        item->OnClick = [ejecuta, numero = r.numero](vcl::TObject*) {
            if (ejecuta) ejecuta(numero);
        };
        menu.Add(item);
    }
}

}  // namespace razir::gui
