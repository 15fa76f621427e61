// The 40-column reports on the register's own ticket printer: a generated day whose roll
// register has a serial printer (a pseudo-terminal here), each report printed from its dialog
// and the cash cut also in direct mode, and the exact bytes the printer got read back: the
// printer's start sequence, each line of the 40-column layout in a block with its feed, the
// feeds between notes and the cut.
#include <atomic>
#include <chrono>
#include <ctime>
#include <sstream>
#include <thread>

#include "host/velmor/installation.h"
#include "platform/1_text/codepage.h"
#include "platform/1_text/format.h"
#include "platform/1_text/utf8.h"
#include "platform/6_schema/tables.h"
#include "tests/platform/2_ports/pty.h"
#include "tests/reports/register/day_rows.h"
#include "tests/reports/report_fixture.h"

extern "C" {
void RCorte(const char*, const char*, bool);
void RResumenVentaHora(const char*, const char*, bool);
void RResumenVentaDiaro(const char*, const char*, bool);
void RVentasPorTPago(const char*, const char*, bool);
void RCompFiscal(const char*, const char*, bool);
void RComPorVendedor(const char*, const char*, bool);
void RVenXProdDiario(const char*, const char*, bool);
}

namespace {

using namespace std::chrono_literals;
using Row = db::BatchWriter::Row;

const text::TDateTime kDia = text::EncodeDate(2000, 10, 5);

// A sequence as the port gets it: its bytes in a block of 20.
std::string Seq(std::initializer_list<int> codes) {
    std::string s;
    for (int c : codes) s += static_cast<char>(c);
    s.resize(20, '\0');
    return s;
}

// What the printer must receive for `texto`, the 40-column layout's text: the start sequence,
// each line (right blanks dropped, trailing empty lines left out) in the printer's code page in
// a block of 100 with the feed, two feeds between notes and the cut.
std::string Esperado(const std::string& texto) {
    std::vector<std::string> lineas;
    std::istringstream in(texto);
    for (std::string l; std::getline(in, l);) {
        while (!l.empty() && (l.back() == ' ' || l.back() == '\f')) l.pop_back();
        lineas.push_back(l);
    }
    while (!lineas.empty() && lineas.back().empty()) lineas.pop_back();
    std::string out = Seq({27, 64});
    for (const auto& l : lineas) {
        std::string bloque = text::FromUtf8(l, text::CodePage::CP850);
        bloque.resize(100, '\0');
        out += bloque + Seq({10});
    }
    out += Seq({10}) + Seq({10});
    out += std::string{29, 86, 0};
    return out;
}

std::size_t Ancho(const std::string& t) {
    std::size_t inicio = 0, ancho = 0;
    for (std::size_t fin; (fin = t.find('\n', inicio)) != std::string::npos; inicio = fin + 1)
        ancho = std::max(ancho, text::Utf8Length(t.substr(inicio, fin - inicio)));
    return ancho;
}

// Reads the printer while the report prints, so a long roll never fills the line's buffer.
class Lector {
public:
    explicit Lector(testing_ports::PseudoPrinter& p)
        : hilo_([this, &p] {
              while (!fin_) bytes_ += p.ReadSome(20ms);
              bytes_ += p.Read(100ms);
          }) {}
    std::string Termina() {
        fin_ = true;
        hilo_.join();
        return bytes_;
    }

private:
    std::atomic<bool> fin_{false};
    std::string bytes_;
    std::thread hilo_;
};

// The heading carries the time of printing to the minute: a preview and a print made across
// the turn of a minute would differ by it.
void LejosDelCambioDeMinuto() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    if (local.tm_sec >= 55) std::this_thread::sleep_for(std::chrono::seconds(61 - local.tm_sec));
}

class Rollo : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        o_ = GeneraDia(dir_ / "datos", kDia);
        caja_ = razir::demo::RegisterCode(o_, 0, 1);  // the generated store's roll register
        config_.TiendaActual = razir::demo::StoreCode(0);
        config_.CajaActual = caja_;
        config_.UsuarioActual = razir::demo::CashierCode(o_, 0, 1, 0);
        config_.FechaTrabajo = kDia;
        config_.NomImpuesto1 = "IVA";
        config_.NomImpuesto2 = "IEPS";
        // The roll register's printer "001" on the serial line COM3, 9600 8N1, two feeds
        // between notes; "002" (the sheet register's) a system printer.
        fs::remove(dir_ / "datos" / "Dispos.DB");
        Fill(tables::Dispos(), {Row{"001", "Tickets", "SERIE", "COM03", 6, 3, 2, 0, "027 064", "", "010", "", "",
                                    "029 086 000", "", "", 2},
                                Row{"002", "Hojas", "SERIE", "MANEJ", 6, 3, 2, 0, "", "", "", "", "", "", "", "", 0}});
        static velmor::Installation inst;
        inst = velmor::Installation::Defaults(dir_.string());
        inst.Config = config_;
        inst.Ports = {{"COM3", printer_.path()}};
        inst.MakeCurrent();
        ASSERT_TRUE(printer_.ok());
    }
    razir::demo::Options o_;
    std::string caja_;
    testing_ports::PseudoPrinter printer_;
};

TEST_F(Rollo, EachFortyColumnReportPrintsItsLinesOnTheRegistersTicketPrinter) {
    struct Caso {
        const char* nombre;
        void (*entrada)(const char*, const char*, bool);
        bool abiertoTrasImprimir = false;
    } casos[] = {
        {"RCorte", RCorte},
        {"RResumenVentaHora", RResumenVentaHora},
        {"RResumenVentaDiaro", RResumenVentaDiaro},
        {"RVentasPorTPago", RVentasPorTPago},
        {"RCompFiscal", RCompFiscal},
        {"RComPorVendedor", RComPorVendedor},
        {"RVenXProdDiario", RVenXProdDiario, true},  // for another register or day
    };
    const std::string dia = text::FormatDateTime("dd/mm/yyyy", kDia);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        LejosDelCambioDeMinuto();
        const size_t antes = Previews().size();
        Lector lector(printer_);
        auto d = Play(c.entrada, "set edtFecDesde=" + dia + "\nclick btnPreview\nclick btnImprimir");
        const std::string bytes = lector.Termina();
        EXPECT_TRUE(d->Messages().empty()) << d->Messages()[0].request.text;
        ASSERT_EQ(Previews().size(), antes + 1);
        const std::string& texto = Previews().back();
        EXPECT_LE(Ancho(texto), 40u) << texto;
        EXPECT_GT(std::count(texto.begin(), texto.end(), '\n'), 8) << texto;
        EXPECT_EQ(bytes, Esperado(texto));
        EXPECT_EQ(d->EndedWithFormOpen(), c.abiertoTrasImprimir) << "whether Print closes the dialog";
        report::CloseAllPreviews();
    }
}

// The host's call at the end of a shift: no dialog, no printer set-up, the roll of the
// station's register; the same lines as the dialog's preview of that cut.
TEST_F(Rollo, TheDirectCashCutGoesToTheStationsTicketPrinter) {
    LejosDelCambioDeMinuto();
    const std::string dia = text::FormatDateTime("dd/mm/yyyy", kDia);
    Play(RCorte, "click btnPreview");
    ASSERT_EQ(Previews().size(), 1u);
    // Without a roll the job would land as a file in the current folder.
    fs::create_directories(dir_ / "papel");
    const fs::path antes = fs::current_path();
    fs::current_path(dir_ / "papel");
    Lector lector(printer_);
    vcl::ScriptDriver driver;
    {
        ToDriver();
        vcl::DriverScope scope(driver);
        RCorte(config_.UsuarioActual.c_str(), dia.c_str(), true);
    }
    fs::current_path(antes);
    EXPECT_TRUE(driver.Messages().empty());
    EXPECT_EQ(lector.Termina(), Esperado(Previews()[0]));
    EXPECT_TRUE(fs::is_empty(dir_ / "papel"));
}

// A register whose device is a system printer, or that has none, prints its 40-column layout
// through the report component as before: nothing reaches the serial line.
TEST_F(Rollo, ARollRegisterWithoutATicketPrinterPrintsThroughTheReportComponent) {
    for (const char* impresor : {"002", "", "999"}) {
        SCOPED_TRACE(std::string("Impresor '") + impresor + "'");
        fs::remove(dir_ / "datos" / "Cajas.DB");
        Fill(tables::Cajas(), {Row{config_.TiendaActual, caja_, "Caja rollo", "", 1, impresor, 0, 0, 0}});
        const fs::path pdf = dir_ / "corte.pdf";
        Lector lector(printer_);
        auto d = Play(RCorte, "click btnImprimir\nset cmbImpresora=file\nset edtArchivo=" + pdf.string() +
                                  "\nclick btnAceptar");
        EXPECT_EQ(lector.Termina(), "");
        EXPECT_TRUE(d->Messages().empty()) << d->Messages()[0].request.text;
        EXPECT_TRUE(fs::exists(pdf));
        fs::remove(pdf);
    }
}

// A ticket printer that cannot be opened: the user is told, and the dialog stays open so the
// cut can be printed once the printer is back.
TEST_F(Rollo, AnUnreachableTicketPrinterIsToldAndTheDialogStaysOpen) {
    velmor::Installation inst = *velmor::CurrentInstallation();
    static velmor::Installation sinPuerto;
    sinPuerto = inst;
    sinPuerto.Ports = {{"COM3", (dir_ / "no" / "existe").string()}};
    sinPuerto.MakeCurrent();
    auto d = Play(RCorte, "click btnImprimir");
    ASSERT_EQ(d->Messages().size(), 1u);
    EXPECT_NE(d->Messages()[0].request.text.find("No se pudo abrir el puerto"), std::string::npos)
        << d->Messages()[0].request.text;
    EXPECT_TRUE(d->EndedWithFormOpen());
}

}  // namespace
