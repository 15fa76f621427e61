// The cell walk of the bar-code labels.
//
// C is the product being labelled and R its labels still to place. For each cell: with R > 0
// the label comes from C's row, stepping back one row first when the engine has already moved
// past it; with R <= 0 the walk moves on to the next row with a key and a positive count. A
// label placed takes one from R; at zero the walk moves to the next row and loads C and R from
// it. Past the last row C is empty, R is 0 and the remaining cells are blank.
#include "reports/inventory/label_cells.h"

#include "platform/3_report/value.h"

namespace reportes {
namespace {

std::string Texto(const report::Cursor& filas, const char* campo) {
    const int i = filas.FieldIndex(campo);
    return i < 0 ? std::string() : report::ToText(filas.Get(i));
}

double Numero(const report::Cursor& filas, const char* campo) {
    const int i = filas.FieldIndex(campo);
    return i < 0 ? 0 : report::ToNumber(filas.Get(i));
}

bool ConClave(const report::Cursor& filas) {
    const int i = filas.FieldIndex("producto");
    return i >= 0 && !report::IsNull(filas.Get(i));
}

void Vacia(CeldaCodBar& c) {
    c.imagen->Picture().Clear();
    if (c.precio) c.precio->SetCaption("");
    if (c.descripcion) c.descripcion->SetCaption("");
}

}  // namespace

void RecorridoCeldas::Carga(const report::Cursor& filas) {
    if (filas.Eof()) {
        strProdActual_.clear();
        dblVecesRest_ = 0;
        return;
    }
    strProdActual_ = Texto(filas, "producto");
    dblVecesRest_ = Numero(filas, "Veces");
}

void RecorridoCeldas::Empieza(const report::Cursor& filas) { Carga(filas); }

void RecorridoCeldas::Banda(report::Cursor& filas, std::array<CeldaCodBar, kCeldasCodBar>& celdas,
                            const Dibuja& dibuja, const Formato& formato) {
    for (CeldaCodBar& celda : celdas) {
        if (!celda.imagen) continue;
        if (dblVecesRest_ > 0) {
            if (Texto(filas, "producto") != strProdActual_) {
                filas.Prior();
                strProdActual_ = Texto(filas, "producto");
            }
        } else {
            while (!filas.Eof() && !(ConClave(filas) && Numero(filas, "Veces") > 0)) filas.Next();
            Carga(filas);
        }
        if (filas.Eof() && dblVecesRest_ <= 0) {
            Vacia(celda);
            continue;
        }
        celda.imagen->Picture().Clear();
        dibuja(*celda.imagen, Texto(filas, "producto"));
        if (celda.precio) celda.precio->SetCaption(formato(Numero(filas, "preciop")));
        if (celda.descripcion) celda.descripcion->SetCaption(Texto(filas, "descripcion"));
        dblVecesRest_ -= 1;
        if (dblVecesRest_ <= 0) {
            filas.Next();
            Carga(filas);
        }
    }
    // The engine steps on after the band: step back first while C still has labels to place.
    if (!filas.Eof() && dblVecesRest_ > 0) filas.Prior();
}

}  // namespace reportes
