// The customer catalogue library of our own: the clients of Clientes (alias "RazirWin10") in the
// base library's lookup window, the chosen one's fields into the caller's record.
// Not here: the calling contract (catclie.h), the lookup window itself (host/tolmabase).
#include "host/zodinter/catclie.h"

#include <cstring>
#include <exception>
#include <string>

#include "host/tolmabase/consultas.h"
#include "platform/2_db/table.h"
#include "platform/2_vcl/control.h"
#include "platform/2_vcl/dialogs.h"

namespace {

// The record's fields, in the order of its texts.
constexpr const char* kCampos[] = {"ClaveCli", "Nombre", "Direccion", "Ciudad", "RFC", "Telefono"};

void Copia(char (&destino)[256], const std::string& texto) {
    size_t n = std::min(texto.size(), sizeof destino - 1);
    // Never half a UTF-8 character at the cut.
    while (n > 0 && n < texto.size() && (static_cast<unsigned char>(texto[n]) & 0xC0) == 0x80) --n;
    std::memcpy(destino, texto.data(), n);
    destino[n] = '\0';
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int CatClieZOD(void* edit, zodinter::TDatosCliente* datos, int,
                                                                 int, std::uint8_t, int) {
    if (!datos) return 0;
    try {
        auto* control = static_cast<vcl::TWinControl*>(edit);
        db::TTable clientes;
        clientes.Name = "tblClientes";
        clientes.DatabaseName = "RazirWin10";
        clientes.TableName = "Clientes";
        clientes.Open();
        std::string clave;
        if (!tolmabase::Consultas(control ? vcl::GetParentForm(control) : nullptr, clientes, nullptr,
                                  {"ClaveCli", "Nombre"}, {"Clave", "Nombre"}, "Clientes", "", "ClaveCli", &clave))
            return 0;
        if (clave.empty() || !clientes.Locate("ClaveCli", {db::Value(clave)})) return 0;
        for (size_t i = 0; i < std::size(kCampos); ++i) Copia(datos->Textos[i], clientes.FieldByName(kCampos[i]).AsString());
        return 1;
    } catch (const std::exception& e) {
        // Nothing may cross into the caller: the user is told, the record stays empty.
        vcl::MessageBox(std::string("No se pudo consultar el catálogo de clientes: ") + e.what(), "Advertencia",
                        vcl::MB_OK | vcl::MB_ICONEXCLAMATION);
    } catch (...) {
    }
    return 0;
}
