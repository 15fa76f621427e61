// The walk that lays the bar-code labels out six to a band: each product of the label table
// takes as many consecutive cells as its count of labels, left to right and band by band,
// while the report engine steps one row per band; the walk moves the same cursor back and on
// so that the engine's own step lands on the product still being labelled.
// Not here: drawing the symbol (the caller's `dibuja`) or filling the label table.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/3_report/cursor.h"
#include "platform/3_report/item.h"

namespace reportes {

inline constexpr int kCeldasCodBar = 6;

// One label place of the band; any of the three may be missing from the layout.
struct CeldaCodBar {
    report::Image* imagen = nullptr;
    report::Label* precio = nullptr;
    report::Label* descripcion = nullptr;
};

class RecorridoCeldas {
public:
    using Dibuja = std::function<void(report::Image& imagen, const std::string& clave)>;
    using Formato = std::function<std::string(double precio)>;

    // The report has been loaded: the walk starts at the cursor's current (first) row.
    void Empieza(const report::Cursor& filas);
    // One band: fills the cells in order, a cell without an image skipped, and leaves the
    // cursor where the engine's next step finds the product still being labelled.
    void Banda(report::Cursor& filas, std::array<CeldaCodBar, kCeldasCodBar>& celdas,
               const Dibuja& dibuja, const Formato& formato);

    const std::string& ProdActual() const { return strProdActual_; }
    double VecesRest() const { return dblVecesRest_; }

private:
    void Carga(const report::Cursor& filas);
    std::string strProdActual_;
    double dblVecesRest_ = 0;
};

}  // namespace reportes
