// The exact bytes a ticket printer receives: initialise, lines, handshakes and pauses from
// "datosnota", feed, cut, drawer, code pages; and what happens when the printer fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "notes/report.h"
#include "platform/1_text/ini.h"
#include "platform/2_shell/log.h"
#include "tests/notes/note_printer.h"

namespace notix {
namespace {

using namespace testing_notes;
using namespace std::chrono_literals;

// Header (empty line, company name) of a note with no company name.
std::string Encabezado() { return Line("") + Seq({10}) + Line("") + Seq({10}); }

// Gives the header, detail and footer sections empty names and puts controls only in the footer.
// Every note printed from this format therefore begins with the two lines of Encabezado, and the
// tests below differ only in what the footer adds.
TFormatoNota PieCon(std::vector<vcl::stream::Component> controles) {
    TFormatoNota f;
    f.encabezado.objeto = Seccion(kSeccionEncabezado, "");
    f.detalle.objeto = Seccion(kSeccionDetalle, "");
    f.pie.objeto = Seccion(kSeccionPie, "");
    f.pie.controles = std::move(controles);
    return f;
}

// From the cases: codes are decimal numbers separated by single blanks and kept modulo 256, so 256
// gives 0 and -1 gives 255. Leading zeros are still read as decimal, an empty text gives no bytes,
// and one trailing blank is ignored.
TEST(Secuencias, CodesToBytes) {
    struct Case {
        const char* seq;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"27 64", {27, 64}},    {"0 27 112", {0, 27, 112}}, {"256", {0}},
        {"027", {27}},          {"", {}},                    {"27 ", {27}},
        {"-1", {255}},
    };
    for (const auto& c : cases) EXPECT_EQ(CodificarSecuencia(c.seq), c.bytes) << c.seq;
    // A doubled blank, a leading blank, a letter or a hexadecimal spelling is a conversion error
    // rather than a byte.
    for (const char* bad : {"27  64", " 27", "27 x", "1b"})
        EXPECT_THROW(CodificarSecuencia(bad), text::ConvertError) << bad;
    // Eighty-one codes of 1, joined by single blanks, are too many for one sequence. This is an
    // EError, a different error from the malformed texts above.
    std::string many;
    for (int i = 0; i < 81; ++i) many += i ? " 1" : "1";
    EXPECT_THROW(CodificarSecuencia(many), EError);
}

// Ordinary codes and drawer codes are expected in different forms (Seq and Exact), in the order
// they were sent. The empty drawer code adds no bytes at all.
TEST(PortOutput, SequencesInTheirBlocks) {
    SerialNote n;
    n.reporte.InicializarPuerto();
    n.reporte.ImprimirCodigo("27 64");
    n.reporte.ImprimirCodigoCajon("27 64");
    n.reporte.ImprimirCodigoCajon("");
    n.reporte.ImprimirCodigo("0 27 112");
    n.reporte.FinalizarPuerto(false);
    EXPECT_EQ(n.printer.Read(),
              Seq({27, 64}) + Seq({27, 64}) + Exact({27, 64}) + Seq({0, 27, 112}));
    // FinalizarPuerto(false) leaves the connection opened by InicializarPuerto closed.
    EXPECT_FALSE(n.reporte.Comm().Connected());
}

// The whole sequence is encoded before any byte of it is written. The conversion error therefore
// leaves the port holding only what was sent before the bad call.
TEST(PortOutput, ABadSequenceSendsNothingOfIt) {
    SerialNote n;
    n.reporte.InicializarPuerto();
    EXPECT_THROW(n.reporte.ImprimirCodigo("27  64"), text::ConvertError);
    n.reporte.FinalizarPuerto(false);
    EXPECT_EQ(n.printer.Read(), Seq({27, 64}));  // the Inicializar only
}

TEST(PortOutput, HandshakesAndPausesFromDatosnota) {
    SerialNote n;
    // Proceso1=2 and Proceso2=1 set how many times the pair of codes 5 and 6 follows a line, and
    // sleep=30 gives the pause per line. Proceso3=0 leaves no trace in the expected bytes.
    Spit(n.datosnota, "[ProcesosCriticos]\nProceso1=2\nProceso2=1\nProceso3=0\nsleep=30\n");
    n.Cargar(PieCon({vcl::stream::Component(Etiqueta("A", 0, 0, 10, "a")),
                     Etiqueta("B", 0, 20, 10, "b")}));
    auto start = std::chrono::steady_clock::now();
    n.datos.ImprimirNota();
    auto took = std::chrono::steady_clock::now() - start;
    // A line followed by another line of its own section gets Proceso1 pairs (two), and the
    // section's last line gets Proceso2 pairs (one). The code 10 comes after the pairs in both
    // cases.
    std::string twice = Seq({5}) + Seq({6}) + Seq({5}) + Seq({6});
    std::string once = Seq({5}) + Seq({6});
    std::string expected = Seq({27, 64}) +
                           Line("") + twice + Seq({10}) +      // header: new line at Top 2
                           Line("") + once + Seq({10}) +       // header's last line
                           Line("a") + twice + Seq({10}) +     // footer: B starts a line
                           Line("b") + once + Seq({10}) +      // footer's last line
                           Exact({29, 86, 0});
    EXPECT_EQ(n.printer.Read(), expected);
    // Four printed lines at 30 ms each give a lower bound of 120 ms. No upper bound is checked.
    EXPECT_GE(took, 4 * 30ms);  // one pause a line
}

// With no datosnota there are no handshake pairs and no pauses. EspacioEntreNotas=2 adds two more
// feeds after the last line's own feed and before the closing bytes.
TEST(PortOutput, WithoutDatosnotaALineIsFollowedByTheFeedOnly) {
    SerialNote n;
    n.Cargar(PieCon({Etiqueta("A", 0, 0, 10, "a")}));
    n.reporte.EspacioEntreNotas = 2;
    n.datos.ImprimirNota();
    EXPECT_EQ(n.printer.Read(), Seq({27, 64}) + Encabezado() + Line("a") + Seq({10}) +
                                    Seq({10}) + Seq({10}) + Exact({29, 86, 0}));
}

// Negative counts and pauses are taken as none. The bytes match a note printed without datosnota,
// and the call returns instead of waiting.
TEST(PortOutput, ANegativePauseOrCountDoesNotHang) {
    SerialNote n;
    Spit(n.datosnota, "[ProcesosCriticos]\nProceso2=-3\nsleep=-1\n");
    n.Cargar(PieCon({Etiqueta("A", 0, 0, 10, "a")}));
    n.datos.ImprimirNota();
    EXPECT_EQ(n.printer.Read(),
              Seq({27, 64}) + Encabezado() + Line("a") + Seq({10}) + Exact({29, 86, 0}));
}

// Each case is the same text as the printer's page encodes it. Where a page has no byte for the
// euro sign, as with CP850 here, a question mark is sent in its place. The label is 100 wide so
// that no character is cut.
TEST(PortOutput, SpanishLettersInThePrintersCodePage) {
    struct Case {
        text::CodePage page;
        std::string bytes;
    };
    const Case cases[] = {
        {text::CodePage::CP850, "\xA4\xA0\x82 \xA5 ?"},
        {text::CodePage::CP858, "\xA4\xA0\x82 \xA5 \xD5"},
        {text::CodePage::CP1252, "\xF1\xE1\xE9 \xD1 \x80"},
    };
    for (const auto& c : cases) {
        SerialNote n;
        n.reporte.PaginaDeCodigos = c.page;
        n.Cargar(PieCon({Etiqueta("A", 0, 0, 100, "ñáé Ñ €")}));
        n.datos.ImprimirNota();
        EXPECT_EQ(n.printer.Read(),
                  Seq({27, 64}) + Encabezado() + Line(c.bytes) + Seq({10}) + Exact({29, 86, 0}))
            << text::CodePageName(c.page);
    }
}

// Only TipoImpresion R and C add the mark code 82, between the footer's last feed and the closing
// bytes. X and the empty type print as an ordinary note.
TEST(PortOutput, ReprintedAndCancelledNotesSendTheMark) {
    for (std::string tipo : {"R", "C", "X", ""}) {
        SerialNote n;
        n.Cargar(PieCon({Etiqueta("A", 0, 0, 10, "a")}));
        n.datos.TipoImpresion = tipo;
        n.datos.ImprimirNota();
        std::string mark = tipo == "R" || tipo == "C" ? Seq({82}) : "";
        EXPECT_EQ(n.printer.Read(), Seq({27, 64}) + Encabezado() + Line("a") + Seq({10}) + mark +
                                        Exact({29, 86, 0}))
            << "TipoImpresion \"" << tipo << "\"";
    }
}

TEST(PortOutput, CashDrawerOnALinePrinter) {
    // The port map ties the device name LPT2 to a temporary file, so what the drawer command
    // writes can be read back from disk.
    fs::path lp = Temp("lp2");
    TNtaReporte r;
    r.Secuencias = Simple();
    r.Puerto = PARALELO;
    r.SetPuertoNumero("2");
    r.SetMapaDePuertos({{"LPT2", lp.string()}});
    // Opening the drawer writes the drawer sequence twice, without the initialising bytes, and
    // leaves the port closed.
    r.AbreCajon();
    EXPECT_EQ(Slurp(lp), Exact({27, 112, 0}) + Exact({27, 112, 0}));
    EXPECT_EQ(r.Comm().DeviceName(), "LPT2");
    EXPECT_FALSE(r.Comm().Connected());
    fs::remove(lp);
}

// In line-by-line mode each Post prints its row at once, and the first Post prints the header
// before it. Every block opens and closes the port and starts with its own initialising bytes.
TEST(PortOutput, LineByLineRowsThenTheFooter) {
    SerialNote n;
    TFormatoNota f = PieCon({Etiqueta("P", 0, 0, 30, "fin")});
    f.detalle.controles = {Etiqueta("C", 0, 0, 50, "", "Cantidad")};
    n.Cargar(f);
    n.datos.SetImpresionEnLinea(true);
    TCamposDetalle& d = n.datos.CamposDetalle();
    d.Add().SetNombre("Cantidad");
    d.Append();
    d.SetAsString("Cantidad", "1");
    d.Post();  // row 0: header first
    std::string first = Seq({27, 64}) + Encabezado() + Line("1") + Seq({10});
    EXPECT_EQ(n.printer.Read(), first);
    EXPECT_FALSE(n.reporte.Comm().Connected());
    d.Append();
    d.SetAsString("Cantidad", "2");
    d.Post();
    EXPECT_EQ(n.printer.Read(), Seq({27, 64}) + Line("2") + Seq({10}));
    n.datos.ImprimirNota();  // only the footer remains
    EXPECT_EQ(n.printer.Read(), Seq({27, 64}) + Line("fin") + Seq({10}) + Exact({29, 86, 0}));
}

// One report prints twice, and only the port number changes in between. With no number set, the
// first block goes to LPT1. Each mapped file must receive exactly one block, so the second
// InicializarPuerto writes only to LPT2.
TEST(PortOutput, SettingsChangedBetweenNotesTakeEffect) {
    fs::path a = Temp("a"), b = Temp("b");
    TNtaDatos datos;
    TNtaReporte r;
    datos.SetNotaReporte(&r);
    r.Puerto = PARALELO;
    r.Secuencias = Simple();
    // ArchivoDatosNota names a file that does not exist, so no handshakes or pauses enter the
    // expected bytes.
    r.ArchivoDatosNota = Temp("none").string();
    r.SetMapaDePuertos({{"LPT1", a.string()}, {"LPT2", b.string()}});
    r.InicializarPuerto();
    r.FinalizarPuerto(false);
    EXPECT_TRUE(r.PuertoListo());
    r.SetPuertoNumero("2");
    r.InicializarPuerto();
    r.FinalizarPuerto(false);
    EXPECT_EQ(Slurp(a), Seq({27, 64}));
    EXPECT_EQ(Slurp(b), Seq({27, 64}));
    fs::remove(a);
    fs::remove(b);
}

// Puerto keeps its default, under which number 9 is looked up as COM9 in the map. The mapped path
// cannot be opened, so the error must name COM9, and the report ends neither ready nor connected.
TEST(PortFailures, AFailedOpenWritesNothingAndSaysWhy) {
    TNtaDatos datos;
    TNtaReporte r;
    datos.SetNotaReporte(&r);
    r.SetPuertoNumero("9");
    r.SetMapaDePuertos({{"COM9", "/dev/no-such-dir/ttyS9"}});
    try {
        datos.ImprimirNota();
        FAIL() << "printed to a missing port";
    } catch (const ports::PortError& e) {
        EXPECT_NE(std::string(e.what()).find("COM9"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(r.PuertoListo());
    EXPECT_FALSE(r.Comm().Connected());
}

// A line of the optional "datosnota" that cannot be read stopped every ticket and the cash
// drawer: it is told once, by file and line, on standard error and in the program's log, its
// key keeps its default (a section header cut short takes its keys with it), and printing goes on.
TEST(PortFailures, AMalformedDatosnotaIsToldOnceAndTheTicketsAndTheDrawerGoOn) {
    SerialNote n;
    const fs::path log = Temp("razir.log");
    fs::remove(log);
    shell::SetLogFile(log.string());
    // The second line holds a value that is no number, and the third line is a section header cut
    // short. The sleep key after it therefore belongs to no valid section, so no pause applies and
    // every ticket matches a note without datosnota.
    Spit(n.datosnota, "[ProcesosCriticos]\nProceso1=dos\n[ProcesosCrit\nsleep=30\n");
    n.Cargar(PieCon({Etiqueta("A", 0, 0, 10, "a")}));
    testing::internal::CaptureStderr();
    const std::string ticket = Seq({27, 64}) + Encabezado() + Line("a") + Seq({10}) + Exact({29, 86, 0});
    // Two tickets in a row let the counts below show that each fault is told once, not once per
    // reading of the file.
    for (int i = 0; i < 2; ++i) {
        n.datos.ImprimirNota();
        EXPECT_EQ(n.printer.Read(), ticket) << "ticket " << i + 1;
    }
    // The drawer is opened through the same report after the tickets, with an explicit alternate
    // sequence so that its bytes are known.
    n.reporte.Secuencias.EnvioAlterno = "27 112 0";
    n.reporte.AbreCajon();
    EXPECT_EQ(n.printer.Read(), Exact({27, 112, 0}) + Exact({27, 112, 0}));
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string logged = Slurp(log);
    shell::SetLogFile("");
    // Counts every occurrence, overlapping ones included, by resuming the search one character
    // past each match.
    auto count = [](const std::string& t, const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = t.find(what); at != std::string::npos; at = t.find(what, at + 1)) ++n;
        return n;
    };
    // Across two tickets and the drawer, each fault must appear exactly once, both on standard
    // error and in the log file.
    for (const auto& [where, t] : {std::pair{"stderr", err}, std::pair{"log", logged}}) {
        EXPECT_EQ(count(t, "datosnota\", línea 2"), 1u) << where << "\n" << t;
        EXPECT_EQ(count(t, "datosnota\", línea 3"), 1u) << where << "\n" << t;
    }
    fs::remove(log);
}

// A catalogue text holding ESC, a line feed or a tab reached the printer as it was: "ESC p"
// opens the drawer, a line feed breaks the ticket. The note's data reach the port with blanks
// in their place, on note lines and on payment lines alike.
TEST(PortOutput, ControlCharactersOfTheDataReachThePortAsBlanks) {
    SerialNote n;
    // Both labels take their text from fields. Descripcion has word wrap so that its whole text
    // prints, and FormasPago expands into the payment lines.
    n.Cargar(PieCon({Etiqueta("D", 0, 0, 300, "", "Descripcion", true), Etiqueta("P", 0, 20, 10, "", "FormasPago")}));
    n.Campo("Descripcion", std::string("Jab\x1bp\x01n\tneutro\nx\x7f") + "\xc2\x9b" + "!");
    n.Campo("Importe1", "$5.00");
    n.Campo("FormaPago1", "EFECTIVO\x1b@");
    n.datos.ImprimirNota();
    const std::string bytes = n.printer.Read();
    // Each replaced character leaves one blank. ESC, 0x01, tab, line feed and 0x7F each become a
    // blank, and the two bytes before the exclamation mark leave one more, hence the two blanks
    // after x.
    EXPECT_NE(bytes.find(Line("Jab p n neutro x  !")), std::string::npos);
    // The payment name's ESC is blanked too. Two blanks then separate the payment form from its
    // amount, as on any payment line.
    EXPECT_NE(bytes.find("EFECTIVO @  $5.00"), std::string::npos);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\x1b'), 1) << "only the initialising sequence's";
    // Tabs must not survive anywhere in the output, including inside the wrapped description.
    EXPECT_EQ(bytes.find('\t'), std::string::npos);
}

// The invalid mark sequence fails only after the footer's lines are written. The closing bytes are
// still sent and the port is closed before the conversion error reaches the caller.
TEST(PortFailures, AFaultHalfWayStillCutsTheTicketAndClosesThePort) {
    SerialNote n;
    n.Cargar(PieCon({Etiqueta("A", 0, 0, 10, "a")}));
    n.datos.TipoImpresion = "R";
    n.reporte.Secuencias.EtiquetaMensaje = "82 x";  // fails after the footer's lines
    EXPECT_THROW(n.datos.ImprimirNota(), text::ConvertError);
    EXPECT_EQ(n.printer.Read(),
              Seq({27, 64}) + Encabezado() + Line("a") + Seq({10}) + Exact({29, 86, 0}));
    EXPECT_FALSE(n.reporte.Comm().Connected());
}

TEST(PortFailures, APrinterThatStopsReadingTimesOutAndThePortCloses) {
    SerialNote n;  // the test never reads the printer
    TFormatoNota f = PieCon({});
    f.detalle.controles = {Etiqueta("C", 0, 0, 50, "", "Cantidad")};
    n.Cargar(f);
    // A fast line and a 100 ms minimum write timeout make the stalled printer show up quickly,
    // well inside the five-second bound checked at the end.
    n.reporte.ConfigPuerto.BitsPorSegundo = ports::br115200;
    n.reporte.Comm().MinimumWriteTimeout = 100ms;
    TCamposDetalle& d = n.datos.CamposDetalle();
    d.Add().SetNombre("Cantidad");
    for (int i = 0; i < 2000; ++i) d.Append();  // far more than the line holds
    auto start = std::chrono::steady_clock::now();
    std::string error;
    try {
        n.datos.ImprimirNota();
    } catch (const ports::PortError& e) {
        error = e.what();
    }
    // The error must say both that the printer takes no data and that the port was closed. The
    // whole attempt must also end within five seconds.
    EXPECT_NE(error.find("no recibe datos"), std::string::npos) << error;
    EXPECT_NE(error.find("el puerto se cerró"), std::string::npos) << error;
    EXPECT_FALSE(n.reporte.Comm().Connected());
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

}  // namespace
}  // namespace notix
