// The manager of the user's own report layouts: the list of RepUsr (name, layout path and the
// two flags the host reads to offer a report in its menu), a tool bar to add, modify and
// delete entries and to preview or print the selected layout as it is, and the entry editor.
// At most ten entries are marked for the menu. Not here: the layouts themselves (made by the
// user) or the host's menu of them (host/razir/gui).
#pragma once

#include <string>

#include "host/velmor/vlmedit.h"
#include "platform/2_db/table.h"
#include "platform/4_adapters/db/grid_source.h"
#include "platform/4_adapters/report/db_dataset.h"
#include "platform/4_adapters/report/printer_dialog.h"
#include "platform/2_vcl/actions.h"
#include "platform/2_vcl/bars.h"
#include "platform/2_vcl/buttons.h"
#include "platform/2_vcl/dbgrid.h"
#include "platform/2_vcl/edits.h"
#include "platform/2_vcl/form.h"
#include "platform/2_vcl/panels.h"

namespace reportes {

// How many entries may be marked for the host's menu.
inline constexpr int kMaximoEnMenu = 10;

// The entry editor: name, layout path (typed, or chosen with F2) and the two flags.
class TfrmDetRepUsr : public vcl::TForm {
public:
    explicit TfrmDetRepUsr(vcl::TComponent* owner);

    vcl::TGroupBox* GroupBox1;
    vcl::TLabel* Label1;
    vcl::TEdit* edtNomRep;
    vcl::TLabel* lblRuta;
    velmor::TVlmEdit* edtRuta;
    vcl::TCheckBox* chkMenu;
    vcl::TCheckBox* chkPantalla;
    vcl::TBitBtn* btnAceptar;
    vcl::TBitBtn* btnCancelar;
    vcl::TBitBtn* btnAyuda;

    void edtRutaBoton1Click(vcl::TObject* sender);
    void btnAceptarClick(vcl::TObject* sender);
    bool FormHelp(vcl::WORD command, int data, bool& callHelp);
};

class TfrmReporteUsr : public vcl::TForm {
public:
    explicit TfrmReporteUsr(vcl::TComponent* owner);
    ~TfrmReporteUsr() override;

    vcl::TImageList* imgsBarra;
    vcl::TToolBar* ToolBar1;
    vcl::TToolButton* tbtnAgregar;
    vcl::TToolButton* tbtnDetalle;
    vcl::TToolButton* btnBorrar;
    vcl::TToolButton* ToolButton1;
    vcl::TToolButton* btnPreview;
    vcl::TToolButton* btnImprimir;
    vcl::TDBGrid* grdRepUsr;
    vcl::TBitBtn* btnCerrar;
    vcl::TActionList* ActionList1;
    vcl::TAction* actNuevo;
    vcl::TAction* actModificar;
    vcl::TAction* actEliminar;
    report::TReportPrinterDialog* dlgRepUsr;
    db::TTable tblRepUsr;

    void actNuevoExecute(vcl::TObject* sender);
    void actModificarExecute(vcl::TObject* sender);
    void actEliminarExecute(vcl::TObject* sender);
    void grdRepUsrDblClick(vcl::TObject* sender);
    void btnPreviewClick(vcl::TObject* sender);
    void btnImprimirClick(vcl::TObject* sender);
    void dlgRepUsrBeforePrint(report::PrintJob& job);
    bool FormHelp(vcl::WORD command, int data, bool& callHelp);

    // True when kMaximoEnMenu entries are already marked for the menu. Leaves the cursor
    // where the count stopped.
    bool MenuLleno();

private:
    // The selected entry's layout path, cut to what the report engine takes; "" when the
    // list is empty.
    std::string RutaActual();
    std::string NombreActual();
    // The editor's texts and flags into the record being edited or inserted.
    void GuardaEntrada(const TfrmDetRepUsr& detalle);

    db::TDataSetGridSource dtsRepUsr{tblRepUsr};
    report::DbDatasetFactory datasets_;
};

// Runs the layout of one entry as the host's menu does: previewed when its "Ver el reporte en
// pantalla" flag is set, otherwise printed at once. Spanish messages, never an exception.
void EjecutaReporteUsr(int numero);

}  // namespace reportes
