// The register's note printer as the Dispos table describes it, for the reprint of notes and
// the 40-column reports' roll printer.
// Not here: what a note holds (note_fill.cpp).
#include "host/velmor/installation.h"
#include "platform/2_db/quote.h"
#include "platform/1_text/format.h"
#include "platform/2_vcl/application.h"
#include "platform/6_schema/tables.h"
#include "reports/framework/config.h"
#include "reports/framework/report_table.h"
#include "reports/register/reprint.h"
#include "reports/framework/day_files.h"
#include "reports/register/roll_printer.h"

namespace reportes {
namespace {

// The stored codes of the device catalogue are positions in these lists, in the order the
// catalogue's editor offers them (6 is 9600 baud, data bits 3 is 8 bits).
constexpr ports::TBaudRate kVelocidades[] = {
    ports::br110,   ports::br300,   ports::br600,    ports::br1200,   ports::br2400,
    ports::br4800,  ports::br9600,  ports::br14400,  ports::br19200,  ports::br38400,
    ports::br56000, ports::br57600, ports::br115200, ports::br128000, ports::br256000};
// Codes 3 and 4 both give 8 data bits.
constexpr ports::TDataBits kBitsDeDatos[] = {ports::db5, ports::db6, ports::db7, ports::db8,
                                             ports::db8};
// Parity 0, 1, 2 are even, odd and none.
constexpr ports::TParity kParidades[] = {ports::paEven, ports::paOdd, ports::paNone};
// Stop-bit codes 0, 1 and 2 are 1, 1.5 and 2 bits.
constexpr ports::TStopBits kBitsDeParada[] = {ports::sb1, ports::sb1_5, ports::sb2};

// N comes from the list's own size, so growing a list widens the accepted codes with no other
// change.
template <class T, std::size_t N>
void PorPosicion(const T (&valores)[N], long long posicion, T& destino) {
    // A code outside the list leaves the setting as it was.
    if (posicion >= 0 && posicion < static_cast<long long>(N)) destino = valores[posicion];
}

}  // namespace

// Puts the current installation's port map, printer code page and note data file into the printer.
// A code page whose name is not known keeps the printer's page. Without an installation, nothing
// changes.
void AjustesDeInstalacion(notix::TNtaReporte& imp) {
    if (const velmor::Installation* inst = velmor::CurrentInstallation()) {
        imp.SetMapaDePuertos(ports::PortMap(inst->Ports.begin(), inst->Ports.end()));
        if (auto cp = text::CodePageByName(inst->PrinterCodePage)) imp.PaginaDeCodigos = *cp;
        imp.ArchivoDatosNota = inst->Folder + "datosnota";
    }
}

// The first letter of Puerto picks the kind of port: S for serial, P for parallel, either case.
// Only a serial port takes the speed, bits and parity codes. Example: Puerto "Serie" with
// NOMPUERTO "COM01" sets serial port 1 and returns Puerto. A serial or parallel port named
// kPuertoManejador, or any other letter, returns Sistema.
SalidaDispositivo AplicaDispositivo(notix::TNtaReporte& imp, db::TDataSet& dispo) {
    const std::string puerto = dispo.FieldByName("Puerto").AsString();
    const char letra = puerto.empty() ? ' ' : puerto[0];
    const bool serie = letra == 'S' || letra == 's';
    const bool paralelo = letra == 'P' || letra == 'p';
    if (serie) {
        auto& c = imp.ConfigPuerto;
        PorPosicion(kVelocidades, dispo.FieldByName("BaudRate").AsInteger(), c.BitsPorSegundo);
        PorPosicion(kBitsDeDatos, dispo.FieldByName("DataBits").AsInteger(), c.BitDeDatos);
        PorPosicion(kParidades, dispo.FieldByName("Parity").AsInteger(), c.Paridad);
        PorPosicion(kBitsDeParada, dispo.FieldByName("StopBit").AsInteger(), c.BitDeParada);
    }
    const std::string nombre = dispo.FieldByName("NOMPUERTO").AsString();
    if (serie || paralelo) {
        imp.Puerto = serie ? notix::SERIE : notix::PARALELO;
        // "COM01", "LPT02": characters 4 and 5 are the port's number. A name without one
        // keeps the number the report has.
        if (auto n = text::TryStrToInt(nombre.size() > 3 ? nombre.substr(3, 2) : std::string()); n && *n > 0)
            imp.SetPuertoNumero(std::to_string(*n));
        // Secuencia2 is never read. Enviar is emptied instead, so a send sequence from an earlier
        // device cannot stay on this printer.
        auto& s = imp.Secuencias;
        auto sec = [&](int k) { return dispo.FieldByName("Secuencia" + std::to_string(k)).AsString(); };
        s.Inicializar = sec(1);
        s.Enviar.clear();
        s.SaltoDeLinea = sec(3);
        s.ColumnaInicial = sec(4);
        s.CortadoParcial = sec(5);
        s.CortadoTotal = sec(6);
        s.EnvioAlterno = sec(7);
        s.Confirma = sec(8);
    }
    // The note spacing and the printer's name are applied whatever the kind of port, including for
    // a system printer.
    imp.EspacioEntreNotas = static_cast<int>(dispo.FieldByName("EntreNotas").AsInteger());
    imp.SetNombredeImpresora(dispo.FieldByName("Descripcio").AsString());
    return (serie || paralelo) && nombre != tables::kPuertoManejador ? SalidaDispositivo::Puerto
                                                                     : SalidaDispositivo::Sistema;
}

// Order: installation settings, then the register's device, then its format file and in-line flag.
// nombreManejador_ is reset first, so a register with no device record is treated as printing on a
// port.
void TfrmRImpNotas::ConfiguraImpresora() {
    AjustesDeInstalacion(*ImpNota);
    if (const velmor::Installation* inst = velmor::CurrentInstallation()) DatosNota->Formatos = inst->Regional;

    if (!tblCajas.Active()) tblCajas.Open();
    // strCaja must already name the register. If it is not found, only the installation settings
    // apply.
    const bool hayCaja = tblCajas.Locate("Caja", {db::Value(strCaja)});
    nombreManejador_ = false;
    if (!tblDispo.Active()) tblDispo.Open();
    const std::string impresor = hayCaja ? tblCajas.FieldByName("Impresor").AsString() : std::string();
    // A register without a device record prints with the report's stored settings.
    if (hayCaja && tblDispo.Locate("Dispo", {db::Value(impresor)})) {
        const bool enPuerto = AplicaDispositivo(*ImpNota, tblDispo) == SalidaDispositivo::Puerto;
        DatosNota->SetModoImpresion(enPuerto ? notix::mPuerto : notix::mWindows);
        nombreManejador_ = !enPuerto;
    }
    if (hayCaja) {
        // The format file is looked for under Formatos in the program's folder.
        ImpNota->FormatoDeImpresion =
            vcl::Application->ExeFolder() + "Formatos/" + tblCajas.FieldByName("FormatoImp").AsString();
        // In-line printing needs all three of the register's Notix, ImpSiempre and BImpresor to be
        // true.
        DatosNota->SetImpresionEnLinea(tblCajas.FieldByName("Notix").AsBoolean() &&
                                       tblCajas.FieldByName("ImpSiempre").AsBoolean() &&
                                       tblCajas.FieldByName("BImpresor").AsBoolean());
    }
    // Going through the system printer overrides the in-line flag set above and skips loading the
    // port format.
    if (nombreManejador_) {
        DatosNota->SetImpresionEnLinea(false);
        DatosNota->SetModoImpresion(notix::mWindows);
    } else {
        ImpNota->CargarFormato();
    }
}

// The roll printer is tied to whatever record the register dataset is on. Dispos is only named
// here and is opened the first time Disponible needs it.
RolloDeCaja::RolloDeCaja(db::TDataSet& cajas) : cajas_(cajas) {
    tblDispo_.DatabaseName = kAlias;
    tblDispo_.TableName = "Dispos";
}

// True only when the current register names a device that exists in Dispos and prints on a port.
// An empty dataset, an empty Impresor, a missing Dispos table, an unknown device or a system
// printer all give false.
bool RolloDeCaja::Disponible() {
    if (!cajas_.Active() || cajas_.IsEmpty()) return false;
    const std::string impresor = cajas_.FieldByName("Impresor").AsString();
    if (impresor.empty()) return false;
    if (!tblDispo_.Active()) {
        if (!ExisteTabla("Dispos")) return false;
        tblDispo_.Open();
    }
    if (!tblDispo_.Locate("Dispo", {db::Value(impresor)})) return false;
    // The sequences are emptied before the device's own are applied.
    imp_.Secuencias = {};
    return AplicaDispositivo(imp_, tblDispo_) == SalidaDispositivo::Puerto;
}

// The port and sequences used are the ones the last Disponible call applied. The installation
// settings are applied again on every print.
void RolloDeCaja::Imprime(const std::vector<std::string>& lineas) {
    AjustesDeInstalacion(imp_);
    imp_.ImprimirLineas(lineas);
}

}  // namespace reportes
