// Lock waits around Edit and Post. SQLite locks whole files, so "locked" here means another
// station is writing the table or holds it open exclusively.
#include "host/tolmabase/seguro.h"

#include <algorithm>
#include <thread>

#include "platform/2_db/error.h"
#include "platform/2_db/table.h"

namespace tolmabase {
namespace {

// The table as the user knows it: its table name, else the component's name.
std::string Nombre(const db::TDataSet& tabla) {
    // Only a TTable with a table name gives it; otherwise the component's Name, else "de datos",
    // which reads "la tabla de datos" in the messages.
    if (const auto* t = dynamic_cast<const db::TTable*>(&tabla); t && !t->TableName.empty()) return t->TableName;
    return tabla.Name.empty() ? std::string("de datos") : tabla.Name;
}

template <typename F>
void ConEspera(db::TDataSet& tabla, const EsperaBloqueo& espera, const char* accion, F operacion) {
    // Only Locked errors are retried; any other database error, and any other exception, leaves at
    // once.
    for (int intento = 1;; ++intento) {
        try {
            operacion();
            return;
        } catch (const db::EDatabaseError& e) {
            if (e.Kind() != db::ErrorKind::Locked) throw;
            // With intentos 3, attempts 1 and 2 sleep and the third throws; with 1 or less, the
            // first lock throws at once, and there is no pause after the last attempt.
            if (intento >= espera.intentos)
                throw db::EDatabaseError("No se pudo " + std::string(accion) + " el registro: la tabla " +
                                             Nombre(tabla) + " está en uso por otro usuario. "
                                             "Intente de nuevo en unos momentos.",
                                         db::ErrorKind::Locked);
            std::this_thread::sleep_for(espera.pausa);
        }
    }
}

}  // namespace

void EditSeguroEnTabla(db::TDataSet& tabla, EsperaBloqueo espera) {
    ConEspera(tabla, espera, "modificar", [&] {
        // Opening inside the attempt means a lock met while opening is waited out too.
        if (!tabla.Active()) tabla.Open();
        tabla.Edit();
    });
}

void PostSeguroEnTabla(db::TDataSet& tabla, EsperaBloqueo espera) {
    // Outside edit or insert there is nothing to post, and it returns without error.
    if (tabla.State() != db::TDataSetState::dsEdit && tabla.State() != db::TDataSetState::dsInsert) return;
    try {
        ConEspera(tabla, espera, "guardar", [&] { tabla.Post(); });
    } catch (const db::EDatabaseError& e) {
        if (e.Kind() != db::ErrorKind::KeyViolation) throw;
        // The rejected record is cancelled before the error goes up, so the dataset is out of edit
        // or insert when the caller sees it.
        tabla.Cancel();
        throw db::EDatabaseError("Ya existe un registro con la misma clave en la tabla " + Nombre(tabla) +
                                     "; el registro no se guardó.",
                                 db::ErrorKind::KeyViolation);
    }
}

void BorraSeguroEnTabla(db::TDataSet& tabla, int intentos) {
    // An inactive table deletes nothing and raises nothing.
    if (!tabla.Active()) return;
    // At least one attempt, even for zero or negative `intentos`.
    const int veces = std::max(intentos, 1);
    std::string motivo;
    // Unlike ConEspera there is no pause between attempts and any std::exception is retried; the
    // last message is kept, and the final error is marked Locked whatever the cause.
    for (int intento = 0; intento < veces; ++intento) {
        try {
            // Reading is refused too while another station writes: inside the attempt.
            if (tabla.IsEmpty()) return;
            tabla.Delete();
            return;
        } catch (const std::exception& e) {
            motivo = e.what();
        }
    }
    throw db::EDatabaseError("No se pudo borrar el registro de la tabla " + Nombre(tabla) + " después de " +
                                 std::to_string(veces) + " intentos: " + motivo,
                             db::ErrorKind::Locked);
}

}  // namespace tolmabase
