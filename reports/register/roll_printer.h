// The register's note printer as the Dispos table describes it, shared by the reprint of notes
// and by the 40-column reports: port kind and number, line settings, control sequences, blank
// lines between notes, the installation's port map and code page. And the roll printer of a
// 40-column report: the lines of its layout sent through the note engine's port output to the
// ticket printer of the register chosen in the dialog.
// Not here: what a note holds (note_fill.cpp), laying a report out (the report component).
#pragma once

#include <string>
#include <vector>

#include "notes/report.h"
#include "platform/2_db/dataset.h"
#include "platform/2_db/table.h"
#include "reports/framework/dialog.h"

namespace reportes {

enum class SalidaDispositivo {
    Puerto,   // a serial ("S...") or parallel ("P...") line: the port settings are applied
    Sistema,  // a printer of the system (any other kind, or NOMPUERTO "MANEJ")
};

// The installation's port map, printer code page and "datosnota" file on `imp`.
void AjustesDeInstalacion(notix::TNtaReporte& imp);
// Applies the Dispos record `dispo` is on to `imp` and says where that device prints.
SalidaDispositivo AplicaDispositivo(notix::TNtaReporte& imp, db::TDataSet& dispo);

// The ticket printer of the register on the current record of `cajas`: its Impresor in Dispos
// when that device is on a port. A register without one (or with a system printer) has none,
// and its 40-column layouts print through the report component.
class RolloDeCaja : public ImpresoraDeRollo {
public:
    explicit RolloDeCaja(db::TDataSet& cajas);
    bool Disponible() override;
    void Imprime(const std::vector<std::string>& lineas) override;

private:
    db::TDataSet& cajas_;
    db::TTable tblDispo_;
    notix::TNtaReporte imp_;
};

// For the dialogs: VarianteCuarenta(cajas, "X40.QR2", Rollo(cajas)).
inline std::unique_ptr<ImpresoraDeRollo> Rollo(db::TDataSet& cajas) {
    return std::make_unique<RolloDeCaja>(cajas);
}

}  // namespace reportes
