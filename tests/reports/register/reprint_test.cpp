// The reprint of sales notes played as a user: a small chain with one day of notes, the
// register's printer a file or a pseudo-terminal, and the bytes the printer got read back.
#include <termios.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "host/velmor/help.h"
#include "host/velmor/installation.h"
#include "notes/format.h"
#include "platform/1_text/codepage.h"
#include "platform/6_schema/tables.h"
#include "tests/platform/2_ports/pty.h"
#include "tests/reports/report_fixture.h"
#include "tests/file_contents.h"

extern "C" void RImpresionNotas(const char*, const char*, bool);

namespace {

using Row = db::BatchWriter::Row;

// A note line as the port receives it: the printer's code page in a block of 100.
std::string Line(const std::string& utf8) {
    // Lines are compared in the printer's code page, CP850, so accented product names match the
    // bytes the port received.
    std::string s = text::FromUtf8(utf8, text::CodePage::CP850);
    // Padding with NULs to 100 bytes means Has(t, Line(x)) matches only a whole line: any further
    // text after x would sit where the NULs are expected. Text longer than 100 bytes is cut.
    s.resize(100, '\0');
    return s;
}

// A sequence as it is sent: its bytes in a block of 20.
std::string Seq(const std::string& bytes) {
    std::string s = bytes;
    // Sequences follow the same rule in 20-byte blocks, so the opening sequence is compared as the
    // whole first block of the ticket.
    s.resize(20, '\0');
    return s;
}

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

// The note format of the tests, drawn with the note's own field names.
std::string Formato() {
    using notix::Etiqueta;
    notix::TFormatoNota f;
    f.encabezado.objeto = notix::Seccion(notix::kSeccionEncabezado, "Ticket");
    f.detalle.objeto = notix::Seccion(notix::kSeccionDetalle, "Ticket");
    f.pie.objeto = notix::Seccion(notix::kSeccionPie, "Ticket");
    // Labels given a second name are bound to that note field, and the others carry fixed text.
    // The tests find a caption and its field on one line, as in "Nota: A-0001".
    auto& h = f.encabezado.controles;
    h.push_back(Etiqueta("L1", 0, 20, 50, "Nota:"));
    h.push_back(Etiqueta("L2", 60, 20, 120, "NumNota", "NumNota"));
    h.push_back(Etiqueta("L3", 0, 40, 100, "Fecha", "Fecha"));
    h.push_back(Etiqueta("L4", 120, 40, 60, "Hora", "Hora"));
    h.push_back(Etiqueta("L5", 0, 60, 70, "Cajero:"));
    h.push_back(Etiqueta("L6", 80, 60, 100, "Cajero", "Cajero"));
    auto& d = f.detalle.controles;
    d.push_back(Etiqueta("L7", 0, 0, 50, "Cantidad", "Cantidad"));
    d.push_back(Etiqueta("L8", 60, 0, 200, "Descripcion", "Descripcion"));
    d.push_back(Etiqueta("L9", 280, 0, 100, "TPartida", "TPartida"));
    auto& p = f.pie.controles;
    p.push_back(Etiqueta("L10", 0, 0, 60, "TOTAL"));
    p.push_back(Etiqueta("L11", 200, 0, 100, "TotalVenta", "TotalVenta"));
    p.push_back(Etiqueta("L12", 0, 20, 10, "FormasPago", "FormasPago"));
    p.push_back(Etiqueta("L13", 0, 40, 60, "CAMBIO"));
    p.push_back(Etiqueta("L14", 200, 40, 100, "Cambio", "Cambio"));
    p.push_back(Etiqueta("L15", 0, 60, 390, "Letras", "Letras", true));
    p.push_back(Etiqueta("L16", 0, 80, 10, "FormasPagoCompleto", "FormasPagoCompleto"));
    // The serialised format is what SetUp writes to Formatos/Prueba.nta, the file both registers
    // name.
    return notix::EscribirFormato(f);
}

const text::TDateTime kDia = text::EncodeDate(2000, 10, 5);

class Reprint : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        // Formatos holds the note format named by the registers, and out receives the file that
        // port LPT2 is mapped to.
        fs::create_directories(dir_ / "Formatos");
        fs::create_directories(dir_ / "out");
        std::ofstream(dir_ / "Formatos" / "Prueba.nta", std::ios::binary) << Formato();
        // One installation object for the whole run: the dialog reads it while it prints.
        static velmor::Installation inst;
        // The object is reassigned on every SetUp, so each test starts from default settings in
        // its own directory even though the object outlives the test.
        inst = velmor::Installation::Defaults(dir_.string());
        inst.Config.NomEmpresa = "Comercial de Prueba";
        inst.Config.TiendaActual = "01";
        inst.Config.CajaActual = "01";
        // LPT2 is mapped to a plain file, so what the printer would get can be read back with
        // Ticket().
        inst.Ports = {{"LPT2", (dir_ / "out" / "tickets.prn").string()}};
        // Tests change ports, access and the per-store flag through inst_ after SetUp, acting on
        // this same current installation.
        inst_ = &inst;
        inst.MakeCurrent();

        Fill(tables::Tiendas(), {Row{"01", "Centro", "Madero 12", "México", "5550001"}});
        // Both registers use the test format and device 003.
        Fill(tables::Cajas(), {Row{"01", "01", "Caja uno", "Prueba.nta", 1, "003", 0, 0, 0},
                               Row{"01", "02", "Caja dos", "Prueba.nta", 0, "003", 0, 0, 0}});
        // The second cashier's key holds a quote, which the whole-day test uses as a filter. Key
        // 900 is written into every note and line row by Venta and Partida.
        Fill(tables::Usuarios(), {Row{"001", "José Pérez", "Pepe", "01", "C"},
                                  Row{"a'b", "Ana Beltrán", "Ana", "01", "A"},
                                  Row{"900", "Vendedor", "Vende", "01", "D"}});
        Fill(tables::CatInven(),
             {Row{"P1", "Café de Chiapas", "01", "001", 89.5, 0.0, 0.0, 0.0, 0.0, 50.0, "", "PZA", "", 0.0},
              Row{"P2", "Piña en almíbar", "01", "001", 32.9, 0.0, 0.0, 0.0, 0.0, 20.0, "", "PZA", "", 0.0}});
        // Device 003 starts as a parallel printer; the serial test redefines it.
        Dispositivo("003", "PARALELO", "LPT02");
        Fill(tables::TPagos(), {Row{"01", "EFECTIVO", 0, "01"}, Row{"02", "TARJETA", 0, "01"}});
        Fill(tables::Monedas(), {Row{"01", "pesos", "$", 1.0, 1}});
        Notas();
    }

    // Builds the device catalogue's only row from the key, port kind, name, rate and parity. The
    // remaining values, including the sequence strings, are fixed.
    void Dispositivo(const char* clave, const char* puerto, const char* nombre, int baud = 6,
                     int paridad = 2) {
        Row r{clave, "Impresora", puerto, nombre, baud, 3, paridad, 0,
              "027 064", "", "010", "", "", "029 086 000", "", "", 1};
        // The catalogue file is removed first, so a second call leaves only the new device.
        fs::remove(dir_ / "datos" / "Dispos.DB");
        Fill(tables::Dispos(), {r});
    }

    void Dia(tables::DayKind kind, const std::vector<Row>& rows) {
        // Dia always uses stem "01". That is register 01's file with per-register files and store
        // 01's file with per-store files, the same name either way.
        const db::TableDef def = tables::DayTable(kind, tables::DayFileStem("01", kDia));
        db::BatchWriter w((dir_ / "datos" / def.name).string(), def);
        for (const auto& r : rows) w.Append(r);
        w.Commit();
    }

    static Row Venta(const char* nota, const char* caja, const char* cajero, const char* status,
                     double total, double efectivo, double tarjeta) {
        // The tax part is total × 16 / 116, so a total of 116 carries 16.
        Row r{nota, caja, cajero, "900", "C001", "Público", "Calle 1", "Morelia", "XAXX010101000",
              db::Value::DateTime(kDia + text::EncodeTime(14, 5, 0)), status, "", total, 0.0,
              total * 16 / 116, 0.0, 0.0, 0.0};
        // There are four payment slots of six values each: type, amount, exchange rate 1, then
        // three card values. Slot 1 is always cash (01), even with an amount of 0. Slot 2 is card
        // (02), with its card values, only when tarjeta is positive.
        const double montos[] = {efectivo, tarjeta, 0, 0};
        for (int k = 0; k < 4; ++k) {
            r.push_back(k == 0 ? "01" : k == 1 && tarjeta > 0 ? "02" : "");
            r.push_back(montos[k]);
            r.push_back(1.0);
            r.push_back(k == 1 && tarjeta > 0 ? "778899" : "");
            r.push_back(k == 1 && tarjeta > 0 ? "**** 4321" : "");
            r.push_back(k == 1 && tarjeta > 0 ? db::Value::Date(text::EncodeDate(2001, 8, 31)) : db::Value(nullptr));
        }
        return r;
    }

    static Row Partida(const char* nota, const char* caja, int renglon, const char* producto,
                       const char* tipo, double cantidad, double precio) {
        // The line total is cantidad × precio, so 2 × 89.5 gives the $179.00 the ticket shows.
        return Row{nota, caja, renglon, producto, tipo, cantidad, precio, cantidad * precio, 0.0,
                   0.0, 0.0, 0.0, 0.0, "900", 1.0, 0.0};
    }

    // Register 01 has A-0001 (211.90 paid with 300 cash), A-0002 (card, quoted cashier key) and
    // the cancelled A-0003; A-0004 belongs to register 02. A-0001's second line is a package
    // component ("P"), so its counted lines total 179 + 32.9 = 211.9.
    void Notas() {
        Dia(tables::DayKind::Ventas, {Venta("A-0001", "01", "001", "N", 211.9, 300, 0),
                                      Venta("A-0002", "01", "a'b", "N", 32.9, 0, 32.9),
                                      Venta("A-0003", "01", "001", "C", 50, 50, 0),
                                      Venta("A-0004", "02", "001", "N", 10, 10, 0)});
        Dia(tables::DayKind::Detalle, {Partida("A-0001", "01", 1, "P1", "", 2, 89.5),
                                       Partida("A-0001", "01", 2, "P2", "P", 1, 32.9),
                                       Partida("A-0001", "01", 3, "P2", "", 1, 32.9),
                                       Partida("A-0002", "01", 1, "P2", "", 1, 32.9)});
    }

    std::string Ticket() const { return tests::FileContents(dir_ / "out" / "tickets.prn"); }

    // Every reprint plays the same frame: the fixed day, focus moved into the note range, the
    // test's criteria, Print, then Cancel to close the dialog.
    std::unique_ptr<vcl::ScriptDriver> Reimprime(const std::string& criterios) {
        return Play(RImpresionNotas, "set edtFecDesde=05/10/2000\nfocus lkcmbNotaDesde\n" + criterios +
                                         "click btnImprimir\nclick btnCancelar",
                    "01", "Centro");
    }

    velmor::Installation* inst_ = nullptr;
};

TEST_F(Reprint, OneNoteOfTheDayGoesToTheFilePrinterWithItsLinesTotalsAndTheReprintMark) {
    auto d = Reimprime("pick lkcmbNotaHasta A-0001\n");
    // The streamed text is built only when the expectation fails, so the first message is indexed
    // only when one exists.
    EXPECT_TRUE(d->Messages().empty()) << d->Messages()[0].request.text;
    const std::string t = Ticket();
    ASSERT_FALSE(t.empty());
    // The device's sequences open the note and cut it.
    EXPECT_EQ(t.substr(0, 20), Seq("\x1b\x40"));
    EXPECT_TRUE(Has(t, Line("Comercial de Prueba")));
    EXPECT_TRUE(Has(t, Line("Nota: A-0001")));
    EXPECT_TRUE(Has(t, Line("05/10/2000  14:05")));
    EXPECT_TRUE(Has(t, Line("Cajero: Pepe")));
    // The package component ("P") is neither printed nor counted.
    EXPECT_TRUE(Has(t, Line("2.00  Café de Chiapas" + std::string(10, ' ') + "$179.00")));
    // Counting in CP850 bytes, one occurrence means only A-0001's third line, the normal P2, was
    // printed.
    EXPECT_EQ(Count(t, text::FromUtf8("Piña en almíbar", text::CodePage::CP850)), 1);
    EXPECT_TRUE(Has(t, Line("TOTAL" + std::string(19, ' ') + "$211.90")));
    // Only the cash slot prints, because A-0001 has no card payment.
    EXPECT_TRUE(Has(t, "EFECTIVO  $300.00"));
    EXPECT_FALSE(Has(t, "TARJETA"));
    // The change is 300 − 211.90 = 88.10.
    EXPECT_TRUE(Has(t, Line("CAMBIO" + std::string(19, ' ') + "$88.10")));
    // This is 211.90 in words: the whole pesos spelled out and the cents as 90/100.
    EXPECT_TRUE(Has(t, "doscientos once pesos 90/100")) << t;
    EXPECT_TRUE(Has(t, Seq("REIMPRESO")));
    EXPECT_TRUE(t.ends_with(std::string("\x1d\x56\x00", 3)));
    // Only the chosen note: neither the next one, the cancelled one nor another register's.
    for (const char* otra : {"A-0002", "A-0003", "A-0004"}) EXPECT_FALSE(Has(t, otra)) << otra;
}

// A returned note totals below zero: its sign went with the currency symbol when the amount
// was read back ("'$15.50' no es un valor de punto flotante válido"), the ticket stopped half
// way and the later notes of the range were never printed.
TEST_F(Reprint, ANegativeNoteKeepsItsSignAndTheNotesAfterItPrint) {
    // Both day files are removed so that only the two notes below exist.
    for (auto kind : {tables::DayKind::Ventas, tables::DayKind::Detalle})
        fs::remove(dir_ / "datos" / tables::DayTable(kind, tables::DayFileStem("01", kDia)).name);
    // A returned note has one line of −1 × 15.5 and a total of −15.50, paid with −15.50.
    Dia(tables::DayKind::Ventas, {Venta("A-0001", "01", "001", "N", -15.5, -15.5, 0),
                                  Venta("A-0002", "01", "001", "N", 32.9, 32.9, 0)});
    Dia(tables::DayKind::Detalle, {Partida("A-0001", "01", 1, "P2", "", -1, 15.5),
                                   Partida("A-0002", "01", 1, "P2", "", 1, 32.9)});
    auto d = Reimprime("pick lkcmbNotaHasta A-0002\n");
    EXPECT_TRUE(d->Messages().empty()) << d->Messages()[0].request.text;
    const std::string t = Ticket();
    // Both totals end at the same column: 5 + 19 + 7 characters for "-$15.50" and 5 + 20 + 6 for
    // "$32.90", 31 each.
    EXPECT_TRUE(Has(t, Line("TOTAL" + std::string(19, ' ') + "-$15.50"))) << t;
    EXPECT_TRUE(Has(t, "menos quince pesos 50/100")) << t;
    EXPECT_TRUE(Has(t, Line("Nota: A-0002"))) << t;
    EXPECT_TRUE(Has(t, Line("TOTAL" + std::string(20, ' ') + "$32.90"))) << t;
    // There are two marks because both the negative note and the one after it were printed.
    EXPECT_EQ(Count(t, "REIMPRESO"), 2);
}

TEST_F(Reprint, LineByLinePrintingSendsEachRowAsItIsPostedAndTheFooterLast) {
    fs::remove(dir_ / "datos" / "Cajas.DB");
    // The only change from SetUp's row for register 01 is its last three values, now 1.
    Fill(tables::Cajas(), {Row{"01", "01", "Caja uno", "Prueba.nta", 1, "003", 1, 1, 1}});
    Reimprime("pick lkcmbNotaHasta A-0001\n");
    const std::string t = Ticket();
    // The port opens (and initialises the printer) for the header with the first row, for
    // the second row and for the footer.
    EXPECT_EQ(Count(t, Seq("\x1b\x40")), 3);
    // A-0001 prints two rows because its package line is skipped; the byte positions of each row
    // give their order in the stream.
    const auto fila1 = t.find(text::FromUtf8("Café de Chiapas", text::CodePage::CP850));
    const auto fila2 = t.find(text::FromUtf8("Piña en almíbar", text::CodePage::CP850));
    const auto total = t.find("TOTAL");
    ASSERT_NE(total, std::string::npos);
    // The header comes before the first row, the rows keep their order, and the footer comes after
    // both.
    EXPECT_LT(t.find("Nota: A-0001"), fila1);
    EXPECT_LT(fila1, fila2);
    EXPECT_LT(fila2, total);
    EXPECT_TRUE(Has(t, Seq("REIMPRESO")));
}

TEST_F(Reprint, TheWholeDayOfTheRegisterWithoutARangeAndOneCashierWhoseKeyHasAQuote) {
    // With no criteria, every paid note of register 01 for the day is printed, but neither the
    // cancelled A-0003 nor register 02's A-0004.
    Reimprime("");
    std::string t = Ticket();
    EXPECT_TRUE(Has(t, Line("Nota: A-0001")));
    EXPECT_TRUE(Has(t, Line("Nota: A-0002")));
    EXPECT_TRUE(Has(t, "TARJETA  $32.90"));
    // The complete payment lines keep the card's document, expiry and authorisation.
    EXPECT_TRUE(Has(t, "**** 4321  VENCE : 31/08/2001")) << t;
    EXPECT_TRUE(Has(t, "AUTO :   778899"));
    EXPECT_FALSE(Has(t, "A-0003"));
    EXPECT_FALSE(Has(t, "A-0004"));

    // The file is removed so the second run's output is read on its own.
    fs::remove(dir_ / "out" / "tickets.prn");
    // Filtering by the cashier whose key holds a quote must run without any message and print only
    // that cashier's A-0002.
    auto d = Reimprime("pick lkcmbCajero a'b\n");
    EXPECT_TRUE(d->Messages().empty()) << d->Messages()[0].request.text;
    t = Ticket();
    EXPECT_TRUE(Has(t, Line("Nota: A-0002")));
    EXPECT_TRUE(Has(t, Line("Cajero: Ana")));
    EXPECT_FALSE(Has(t, "A-0001"));
}

TEST_F(Reprint, TheSerialPrinterOfTheDeviceCatalogueGetsItsLineSettingsAndTheNote) {
    testing_ports::PseudoPrinter printer;
    ASSERT_TRUE(printer.ok());
    // The pseudo-terminal's path is given as the serial port, so the note's bytes can be read from
    // it and its line settings queried.
    inst_->Ports = {{"COM3", printer.path()}};
    // Rate position 12 is 115200 baud; data bits position 3 is 8 (a pseudo-terminal keeps no
    // parity, so that setting cannot be read back here).
    Dispositivo("003", "SERIE", "COM03", /*baud*/ 12);
    Reimprime("pick lkcmbNotaHasta A-0001\n");
    const std::string t = printer.Read();
    EXPECT_TRUE(Has(t, Line("Nota: A-0001")));
    termios tio{};
    // tcgetattr on the slave side reads back the settings the report applied to the line.
    ASSERT_EQ(tcgetattr(printer.slave(), &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), B115200);
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
}

TEST_F(Reprint, MissingDayFileOrPrinterNotReadyTellTheUserAndPrintNothing) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        const char* message;
    };
    // In this order: the printer is looked at only once the day's files are there.
    const Case cases[] = {
        {"printer unreachable",
         [&] { inst_->Ports = {{"LPT2", (dir_ / "no-such-folder" / "tickets.prn").string()}}; },
         "Error al acceder al dispositivo favor de verificarlo"},
        {"no detail file", [&] { fs::remove(dir_ / "datos" / "D010510F.DB"); }, "Archivo de ventas no existe"},
    };
    // Prepares accumulate: the second case keeps the unreachable port and also loses the detail
    // file, so getting the file message there shows the files are checked before the printer.
    for (const auto& c : cases) {
        c.prepare();
        auto d = Reimprime("");
        // Each case must give exactly one message and write no ticket file.
        ASSERT_EQ(d->Messages().size(), 1u) << c.name;
        EXPECT_EQ(d->Messages()[0].request.text, c.message) << c.name;
        EXPECT_FALSE(fs::exists(dir_ / "out" / "tickets.prn")) << c.name;
    }
}

TEST_F(Reprint, WithoutFullAccessTheWorkingDayIsReprintedAndHelpComesFromTheOtherFile) {
    // No date is typed in this run, so the day printed comes from the configured working day,
    // kDia.
    inst_->Config.AccesoTotal = false;
    inst_->Config.FechaTrabajo = kDia;
    auto d = Play(RImpresionNotas, "click btnAyuda\nclick btnImprimir", "01", "Centro");
    EXPECT_TRUE(d->Messages().empty());
    // Help must come from Tolmaa.chm in the installation directory.
    EXPECT_EQ(velmor::LastHelpAddress(), (dir_ / "Tolmaa.chm::/47.htm").string());
    const std::string t = Ticket();
    EXPECT_TRUE(Has(t, Line("Nota: A-0001")));
    EXPECT_TRUE(Has(t, Line("Nota: A-0002")));
}

// A register whose printer is a system printer prints each note with its layout through the
// report component, the layout's datasets reading that note; printed to the "file"
// destination, each note is a file of its own.
TEST_F(Reprint, ASystemPrinterPrintsTheLayoutWhoseDatasetsReadTheNote) {
    // The layout's queries are only SELECT 1, yet the PDF must show each note's number and
    // cashier, which come from the datasets reading that note.
    std::ofstream(dir_ / "Formatos" / "Nota.QR2") << R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="Nota">
  <datasets>
    <query name="QueryNotas" database="RazirWin10"><sql><line>SELECT 1</line></sql></query>
    <query name="Productos" database="RazirWin10"><sql><line>SELECT 1</line></sql></query>
  </datasets>
  <bands dataset="QueryNotas">
    <detail name="bndNota" height="10">
      <field name="fldNota" field="Nota" left="0" top="0" width="40"/>
      <field name="fldNick" field="Nick" left="40" top="0" width="40"/>
      <label name="lblStatus" left="80" top="0" width="40"/>
    </detail>
  </bands>
</report>
)";
    fs::remove(dir_ / "datos" / "Cajas.DB");
    // Register 01 names this layout and device 004, whose row gives the "file" destination.
    Fill(tables::Cajas(), {Row{"01", "01", "Caja uno", "Nota.QR2", 0, "004", 0, 0, 0}});
    fs::remove(dir_ / "datos" / "Dispos.DB");
    Fill(tables::Dispos(), {Row{"004", "file", "WINDOWS", "MANEJ", 0, 0, 0, 0, "", "", "", "", "", "",
                                "", "", 0}});
    auto d = Reimprime("");
    EXPECT_TRUE(d->Messages().empty()) << d->Messages()[0].request.text;
    const std::pair<const char*, const char*> notas[] = {{"A-0001", "Pepe"}, {"A-0002", "Ana"}};
    for (const auto& [nota, cajero] : notas) {
        // Each note's PDF lands in dir_, named after the note.
        const fs::path pdf = dir_ / ("Nota-" + std::string(nota) + ".pdf");
        ASSERT_TRUE(fs::exists(pdf)) << pdf;
        EXPECT_TRUE(tests::FileContents(pdf).starts_with("%PDF"));
        // The text checks run only where pdftotext is installed; the PDF header check always runs.
        if (std::system("command -v pdftotext > /dev/null") == 0) {
            const fs::path txt = dir_ / "nota.txt";
            ASSERT_EQ(std::system(("pdftotext " + pdf.string() + " " + txt.string()).c_str()), 0);
            const std::string t = tests::FileContents(txt);
            EXPECT_TRUE(Has(t, nota)) << t;
            EXPECT_TRUE(Has(t, cajero)) << t;
            EXPECT_TRUE(Has(t, "REIMPRESA")) << t;
        }
    }
    // The cancelled note gets no file, and the port file stays absent.
    EXPECT_FALSE(fs::exists(dir_ / "Nota-A-0003.pdf"));
    EXPECT_FALSE(fs::exists(dir_ / "out" / "tickets.prn")) << "nothing went to the port";
}

TEST_F(Reprint, AMissingFormatIsTheNoteEnginesMessageAndTheDialogStaysOpen) {
    // With the format file that both registers name removed, printing must give the note engine's
    // message and leave the dialog open.
    fs::remove(dir_ / "Formatos" / "Prueba.nta");
    auto d = Play(RImpresionNotas, "set edtFecDesde=05/10/2000\nclick btnImprimir", "01", "Centro");
    ASSERT_EQ(d->Messages().size(), 1u);
    EXPECT_EQ(d->Messages()[0].request.text, "No se encontró el formato");
    EXPECT_TRUE(d->EndedWithFormOpen());
}

TEST_F(Reprint, AnInvertedRangeIsCopiedLeavingTheFirstLookupAndWarnedLeavingTheLast) {
    // In the first run the end is picked before the start, and leaving the start lookup must raise
    // nothing. In the second run the order is reversed, and leaving the end lookup must warn.
    auto d = Play(RImpresionNotas,
                  "set edtFecDesde=05/10/2000\npick lkcmbNotaHasta A-0001\npick lkcmbNotaDesde A-0002\n"
                  "focus lkcmbCajero\nclick btnCancelar",
                  "01", "Centro");
    EXPECT_TRUE(d->Messages().empty());
    d = Play(RImpresionNotas,
             "set edtFecDesde=05/10/2000\npick lkcmbNotaDesde A-0002\npick lkcmbNotaHasta A-0001\n"
             "focus lkcmbCajero\nclick btnCancelar",
             "01", "Centro");
    ASSERT_FALSE(d->Messages().empty());
    EXPECT_EQ(d->Messages()[0].request.text, "El número de la nota inicial no debe ser mayor a la final");
    EXPECT_EQ(d->Messages()[0].request.caption, "Advertencia");
}

}  // namespace

namespace {

TEST_F(Reprint, ADayThatDoesNotExistIsRefusedInTheDateEdit) {
    // A day that is not on the calendar is typed, then focus is sent to the note range.
    auto d = Play(RImpresionNotas, "set edtFecDesde=31/02/2026\nfocus lkcmbNotaDesde", "01", "Centro");
    ASSERT_EQ(d->Messages().size(), 1u);
    EXPECT_EQ(d->Messages()[0].request.text, "'31/02/2026' no es una fecha válida");
    EXPECT_EQ(d->Messages()[0].request.caption, "Advertencia");
    EXPECT_EQ(d->Messages()[0].request.icon, vcl::MsgIcon::Information);
    // The driver records one failure because the focus step could not leave the date edit.
    ASSERT_EQ(d->Failures().size(), 1u) << "the focus did not reach the note range";
    EXPECT_TRUE(Has(d->Failures()[0], "quedó en \"edtFecDesde\"")) << d->Failures()[0];
}

}  // namespace

namespace {

// A layout for a register printed through a system printer, listing one field of one of the
// note's datasets (its lines or its taxes) through a component of the given name.
void NotaEnWindows(const fs::path& dir, const std::string& dataset, const std::string& componente,
                   const std::string& campo) {
    // The dataset name goes into both the query and the bands, so the one field listed is read
    // from that dataset through the named component.
    std::ofstream(dir / "Formatos" / "Nota.QR2") << R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="Nota">
  <datasets>
    <query name=")" + dataset + R"(" database="RazirWin10"><sql><line>SELECT 1</line></sql></query>
  </datasets>
  <bands dataset=")" + dataset + R"(">
    <detail name="bndLineas" height="5">
      <field name=")" + componente + R"(" field=")" + campo + R"(" left="0" top="0" width="80"/>
    </detail>
  </bands>
</report>
)";
}

class ReprintFaults : public Reprint {
protected:
    // Day files kept per store: register 02 has a note numbered as register 01's A-0001.
    void PorTienda() {
        // Per-store files reuse stem "01" (store 01), so both registers' notes share one pair of
        // files.
        inst_->Config.ArchivosPorTienda = true;
        // SetUp's files of the same names are removed first, leaving only the two same-numbered
        // notes.
        for (const char* f : {"V010510F.DB", "D010510F.DB"}) fs::remove(dir_ / "datos" / f);
        // Register 01's A-0001 is 2 × 89.5 = 179 and register 02's is 7 × 32.9 = 230.3, so the
        // product names show which note's lines were printed.
        Dia(tables::DayKind::Ventas, {Venta("A-0001", "01", "001", "N", 179, 179, 0),
                                      Venta("A-0001", "02", "001", "N", 230.3, 230.3, 0)});
        Dia(tables::DayKind::Detalle, {Partida("A-0001", "01", 1, "P1", "", 2, 89.5),
                                       Partida("A-0001", "02", 1, "P2", "", 7, 32.9)});
    }
    void PorWindows(const std::string& dataset = "Productos", const std::string& componente = "fldDescripcio",
                    const std::string& campo = "Descripcio") {
        NotaEnWindows(dir_, dataset, componente, campo);
        fs::remove(dir_ / "datos" / "Cajas.DB");
        // Both registers point to the layout and to device 004, so whichever register is printed
        // goes to a PDF.
        Fill(tables::Cajas(), {Row{"01", "01", "Caja uno", "Nota.QR2", 0, "004", 0, 0, 0},
                               Row{"01", "02", "Caja dos", "Nota.QR2", 0, "004", 0, 0, 0}});
        fs::remove(dir_ / "datos" / "Dispos.DB");
        Fill(tables::Dispos(), {Row{"004", "file", "WINDOWS", "MANEJ", 0, 0, 0, 0, "", "", "", "", "", "",
                                    "", "", 0}});
    }
    // Returns an empty string when the PDF is missing or pdftotext fails, so the Has checks then
    // fail and print the empty text.
    std::string Pdf(const char* nota) {
        const fs::path pdf = dir_ / ("Nota-" + std::string(nota) + ".pdf");
        const fs::path txt = dir_ / "nota.txt";
        if (!fs::exists(pdf) || std::system(("pdftotext " + pdf.string() + " " + txt.string()).c_str()) != 0)
            return {};
        return tests::FileContents(txt);
    }
};

// Regression: with per-store day files a note's lines were matched by number alone, so the
// reprinted note of register 01 picked up the lines of register 02's note of that number.
TEST_F(ReprintFaults, PerStoreDayFilesMatchTheLinesByRegisterAndNoteOnThePort) {
    PorTienda();
    // Only register 01 is reprinted, and its note must carry only its own line.
    Reimprime("");
    const std::string t = Ticket();
    EXPECT_TRUE(Has(t, text::FromUtf8("Café de Chiapas", text::CodePage::CP850))) << t;
    EXPECT_FALSE(Has(t, text::FromUtf8("Piña en almíbar", text::CodePage::CP850))) << "register 02's line";
}

TEST_F(ReprintFaults, PerStoreDayFilesMatchTheLinesByRegisterAndNoteOnASystemPrinter) {
    if (std::system("command -v pdftotext > /dev/null") != 0) GTEST_SKIP() << "pdftotext missing";
    PorTienda();
    PorWindows();
    auto d = Reimprime("");
    EXPECT_TRUE(d->Messages().empty()) << d->Messages()[0].request.text;
    const std::string t = Pdf("A-0001");
    EXPECT_TRUE(Has(t, "Café de Chiapas")) << t;
    EXPECT_FALSE(Has(t, "Piña en almíbar")) << "register 02's line";
}

// Regression: the "Impuesto" field of the tax lines showed the tax's number, not its name.
TEST_F(ReprintFaults, TheTaxLinesShowTheConfiguredTaxName) {
    if (std::system("command -v pdftotext > /dev/null") != 0) GTEST_SKIP() << "pdftotext missing";
    inst_->Config.NomImpuesto1 = "IVA";
    inst_->Config.NomImpuesto2 = "IEPS";
    PorWindows("Impuestos", "Impuesto", "Impuesto");
    // With IEPS as the second configured tax name, the PDF must show IEPS for this tax row of
    // A-0001, whose third value is 2.
    Dia(tables::DayKind::Impuestos, {Row{"01", "A-0001", 2, 8.0, 100.0, 8.0}});
    auto d = Reimprime("pick lkcmbNotaHasta A-0001\n");
    EXPECT_TRUE(d->Messages().empty()) << d->Messages()[0].request.text;
    const std::string t = Pdf("A-0001");
    EXPECT_TRUE(Has(t, "IEPS")) << t;
}

// Regression: the note range was refilled only when its group was entered, so a range chosen
// for one day, register or store was printed against another's file (or, never filled, gave
// way to the whole day). The range follows them.
TEST_F(ReprintFaults, TheNoteRangeFollowsTheDayAndTheRegister) {
    // A second day, the one after kDia, holds only register 01's B-0001.
    const text::TDateTime otroDia = kDia + 1;
    const db::TableDef ventas = tables::DayTable(tables::DayKind::Ventas, tables::DayFileStem("01", otroDia));
    {
        db::BatchWriter w((dir_ / "datos" / ventas.name).string(), ventas);
        w.Append(Venta("B-0001", "01", "001", "N", 10, 10, 0));
        w.Commit();
    }
    const db::TableDef detalle = tables::DayTable(tables::DayKind::Detalle, tables::DayFileStem("01", otroDia));
    {
        db::BatchWriter w((dir_ / "datos" / detalle.name).string(), detalle);
        w.Append(Partida("B-0001", "01", 1, "P1", "", 1, 10));
        w.Commit();
    }
    struct Case {
        const char* why;
        bool porTienda;
        std::string script;
        const char* printed;
        std::vector<const char*> absent;
    };
    // The first two cases choose A-0002 on kDia and then move to the next day, one by leaving the
    // date edit and one by pressing Print while still in it; both must print B-0001. The third
    // uses the store's file and switches to register 02 after choosing A-0001 to A-0002, so it
    // must print A-0004.
    const Case kCases[] = {
        {"another day typed after the range was chosen", false,
         "set edtFecDesde=05/10/2000\nfocus lkcmbNotaDesde\npick lkcmbNotaDesde A-0002\npick lkcmbNotaHasta A-0002\n"
         "set edtFecDesde=06/10/2000\nfocus lkcmbCajero\n",
         "Nota: B-0001", {"A-0001", "A-0002"}},
        {"another day, Print pressed straight from the date edit", false,
         "set edtFecDesde=05/10/2000\nfocus lkcmbNotaDesde\npick lkcmbNotaDesde A-0002\npick lkcmbNotaHasta A-0002\n"
         "focus edtFecDesde\nset edtFecDesde=06/10/2000\n",
         "Nota: B-0001", {"A-0001", "A-0002"}},
        {"another register of the store's day file", true,
         "set edtFecDesde=05/10/2000\nfocus lkcmbNotaDesde\npick lkcmbNotaDesde A-0001\npick lkcmbNotaHasta A-0002\n"
         "pick lkcmbCajas 02\n",
         "Nota: A-0004", {"A-0001", "A-0002"}},
    };
    for (const auto& c : kCases) {
        // The file is removed so that each case reads only its own ticket.
        fs::remove(dir_ / "out" / "tickets.prn");
        // The flag is set per case, since only the third case needs per-store files.
        inst_->Config.ArchivosPorTienda = c.porTienda;
        auto d = Play(RImpresionNotas, c.script + "click btnImprimir\nclick btnCancelar", "01", "Centro");
        EXPECT_TRUE(d->Messages().empty()) << c.why << ": " << d->Messages()[0].request.text;
        const std::string t = Ticket();
        EXPECT_TRUE(Has(t, Line(c.printed))) << c.why;
        for (const char* n : c.absent) EXPECT_FALSE(Has(t, n)) << c.why << ": " << n;
    }
}

}  // namespace
