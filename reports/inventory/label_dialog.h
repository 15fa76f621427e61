// What the two label dialogs share: the product range, the line, how many labels each product
// gets (total stock, a fixed number or a percentage of stock), the layout to use, and Preview
// and Print around a label table the dialog owns and deletes on every way out.
// Not here: what each dialog writes into its label table, or its own controls.
#pragma once

#include <string>
#include <vector>

#include "host/velmor/vlmedit.h"
#include "platform/2_db/query.h"
#include "platform/2_db/table.h"
#include "platform/2_vcl/edits.h"
#include "platform/2_vcl/file_dialog.h"
#include "platform/2_vcl/lists.h"
#include "reports/framework/criteria.h"
#include "reports/framework/dialog.h"
#include "reports/framework/temp_table.h"

namespace reportes {

enum CuantasEtiquetas { PorExistencia = 0, NumeroFijo = 1, PorcentajeExistencia = 2 };

// How many labels a product gets: `existencia` whole units, the fixed number, or the
// percentage of the stock; anything below one gives none, 2.5 gives two.
int EtiquetasDeProducto(int cuantas, int numero, double existencia);

// The captions that differ between the two dialogs (their accelerators).
struct TextosEtiquetas {
    const char* grupoProducto;
    const char* grupoEtiquetas;
    const char* items[3];
};

class TfrmEtiquetas : public TfrmReporte {
public:
    // Controls placed for the continuous labels; a dialog may move them. `archivo` is the
    // default layout, `campos` the label table's fields.
    TfrmEtiquetas(vcl::TComponent* owner, std::string_view clase, std::string_view caption, int ayuda,
                  const char* archivo, const TextosEtiquetas& textos, std::vector<db::FieldDef> campos);

    velmor::TVlmEdit* edtProdIni;
    velmor::TVlmEdit* edtProdFin;
    velmor::TVlmEdit* edtLinea2;
    vcl::TRadioGroup* rgrpEtiqueta;
    vcl::TSpinEdit* spnEtiqueta;
    // The layout's path; its F2 button opens dlgQr2 to choose another.
    velmor::TVlmEdit* edtReporte;
    vcl::TOpenDialog* dlgQr2;
    db::TTable tblLineas;
    TTablaTemporal* tblTemp;

    void rgrpEtiquetaClick(vcl::TObject* sender);
    void edtReporteBoton1Click(vcl::TObject* sender);
    void Preliminar();
    void Imprime();

protected:
    std::string ArchivoReporte() override { return archivo_; }
    void AlAbrirDataset(report::Dataset& ds) override { tblTemp->Apunta(ds); }

    // The label table is created and open as `tabla`; the query holds the chosen products.
    virtual void LlenaEtiquetas(db::TQuery& productos, db::TTable& tabla) = 0;
    // Before the preview: a dialog that takes print requests from the preview window asks here.
    virtual void AntesDeVistaPrevia() {}
    // After the preview, the label table gone: true to print now.
    virtual bool ImprimirTrasVistaPrevia() { return false; }
    // The labels of the product on the query's current row, by the radio group and spin edit.
    int Etiquetas(db::TQuery& productos) const;
    // A caption on the left of `control`, its accelerator focusing it.
    vcl::TLabel* Etiqueta(vcl::TWinControl* parent, const std::string& name, const char* caption,
                          vcl::TWinControl* control, int left, int top, int width);
    vcl::TGroupBox* gbProducto;
    Criterios criterios_;

private:
    std::string Ruta() const;
    // The chosen products into a new label table.
    void Llena();
    std::string archivo_;
};

}  // namespace reportes
