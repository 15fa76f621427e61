// The note report: loading formats, the fixed-pitch layout of each section, payment and tax
// lines, and the errors of loading and printing.
#include "notes/report.h"

#include <gtest/gtest.h>

#include "platform/3_report/memory_dataset.h"
#include "platform/4_adapters/report/printer_dialog.h"
#include "platform/1_text/format.h"
#include "platform/1_text/money.h"
#include "platform/1_text/utf8.h"
#include "platform/2_vcl/stream/writer.h"
#include "tests/notes/note_printer.h"
#include "tests/regional_settings.h"

namespace notix {
namespace {

using namespace testing_notes;
using vcl::stream::Component;

// Builds a format with three empty-named sections and no controls. Loading it still gives the
// header its company-name label, as the tests count it.
TFormatoNota Vacio() {
    TFormatoNota f;
    f.encabezado.objeto = Seccion(kSeccionEncabezado, "");
    f.detalle.objeto = Seccion(kSeccionDetalle, "");
    f.pie.objeto = Seccion(kSeccionPie, "");
    return f;
}

// Prints the note and returns its lines as text.
std::vector<std::string> Lineas(SerialNote& n) {
    std::vector<std::string> out;
    // Each printed line reaches OnLinea as text. The lambda captures out by reference, which is
    // valid because out lives until this function returns.
    n.reporte.OnLinea = [&](const std::string& l) { out.push_back(l); };
    n.datos.ImprimirNota();
    // The raw bytes are read and dropped, so only the text lines are checked.
    n.printer.Read();
    return out;
}

// Header controls are expected in order of Top, then Left: C at Top 20 first, then A and B at Top
// 40 by their Left. They come after a RazonSocial label that loading places first, and the header
// section's name becomes the note's printer name.
TEST(CargarFormato, SectionsSortedAndTheCompanyLabelFirst) {
    SerialNote n;
    TFormatoNota f = Vacio();
    f.encabezado.objeto = Seccion(kSeccionEncabezado, "Epson");
    f.encabezado.controles = {Etiqueta("B", 100, 40, 50, "b"), Etiqueta("A", 0, 40, 50, "a"),
                              Etiqueta("C", 0, 20, 50, "c")};
    f.detalle.controles = {Etiqueta("D", 0, 0, 50, "d")};
    f.pie.controles = {Etiqueta("E", 0, 0, 50, "e"), LineaHorizontal("F", 0, 20, 100)};
    n.Cargar(f);
    ASSERT_EQ(n.reporte.Encabezado().size(), 4u);
    EXPECT_EQ(n.reporte.Encabezado()[0].NombreCampo, "RazonSocial");
    EXPECT_EQ(n.reporte.Encabezado()[0].Caption, "Razón social de la Empresa");
    EXPECT_EQ(n.reporte.Encabezado()[1].Caption, "c");
    EXPECT_EQ(n.reporte.Encabezado()[2].Caption, "a");
    EXPECT_EQ(n.reporte.Encabezado()[3].Caption, "b");
    EXPECT_EQ(n.reporte.Detalle().size(), 1u);
    EXPECT_EQ(n.reporte.Pie().size(), 2u);
    EXPECT_EQ(n.reporte.Pie()[1].Shape, TElementoNota::kLineaHorizontal);
    EXPECT_EQ(n.reporte.NombreImpresoraDelaNota(), "Epson");

    n.Cargar(Vacio());  // a second load replaces everything
    EXPECT_EQ(n.reporte.Encabezado().size(), 1u);
    EXPECT_TRUE(n.reporte.Detalle().empty());
    EXPECT_TRUE(n.reporte.Pie().empty());
}

// The format file holds a single label stream with no section object before it, and loading files
// that label under the footer.
TEST(CargarFormato, ControlsBeforeAnySectionGoToTheFooter) {
    SerialNote n;
    std::string bytes = vcl::stream::Write(Etiqueta("X", 0, 0, 10, "x"));
    Spit(n.formato, bytes);
    n.reporte.FormatoDeImpresion = n.formato.string();
    n.reporte.CargarFormato();
    EXPECT_EQ(n.reporte.Pie().size(), 1u);
}

// After each failed load the header still holds what was read before the fault. That is one label
// when the path is empty, and two, the company label and A, when the file is damaged.
TEST(CargarFormato, ErrorsKeepWhatWasRead) {
    SerialNote n;
    auto error = [&] {
        try {
            n.reporte.CargarFormato();
        } catch (const EError& e) {
            return std::string(e.what());
        }
        return std::string("(sin error)");
    };
    n.reporte.FormatoDeImpresion = "";
    EXPECT_EQ(error(), "No se dio la ruta y nombre de formato a cargar");
    EXPECT_EQ(n.reporte.Encabezado().size(), 1u);
    n.reporte.FormatoDeImpresion = "/no/such/Formatos/x.nta";
    EXPECT_EQ(error(), "No se encontró el formato");

    TFormatoNota f = Vacio();
    f.encabezado.controles = {Etiqueta("A", 0, 20, 50, "a")};
    f.detalle.controles = {Etiqueta("B", 0, 0, 50, "b")};
    std::string whole = EscribirFormato(f);
    std::string detailStart = vcl::stream::Write(f.detalle.objeto);
    // The detail section object is written just before label B, so ten bytes past its end fall
    // inside B's data.
    std::size_t cut = whole.find(detailStart) + detailStart.size() + 10;  // inside label B
    struct Case {
        std::string bytes;
        const char* why;
    };
    // Truncation, garbage, an extra image cut short and trailing bytes without a signature must
    // all be reported as a damaged format.
    const Case cases[] = {
        {whole.substr(0, cut), "cut inside a control"},
        {whole.substr(0, cut) + std::string(200, '\x7F'), "garbage inside a control"},
        {whole + "TPF0\x06TLabel", "a last image cut short"},
        {whole + "GARBAGE", "no signature"},
    };
    for (const auto& c : cases) {
        Spit(n.formato, c.bytes);
        n.reporte.FormatoDeImpresion = n.formato.string();
        std::string e = error();
        EXPECT_NE(e.find("está dañado"), std::string::npos) << c.why << ": " << e;
        EXPECT_EQ(n.reporte.Encabezado().size(), 2u) << c.why;
    }
}

// Cantidad at Left 40 starts after four blanks. Both TPartida values end at the eighteenth
// character; the longer one starts earlier so that it still ends there.
TEST(Layout, ColumnsFromPositionsAndRightAlignedLineTotals) {
    SerialNote n;
    TFormatoNota f = Vacio();
    f.detalle.controles = {Etiqueta("C", 40, 0, 40, "", "Cantidad"),
                           Etiqueta("T", 100, 0, 80, "", "TPartida")};
    n.Cargar(f);
    TCamposDetalle& d = n.datos.CamposDetalle();
    d.Add().SetNombre("Cantidad");
    d.Add().SetNombre("TPartida");
    for (auto [q, t] : {std::pair{"2", "$9.50"}, {"10", "$1,250.00"}}) {
        d.Append();
        d.SetAsString("Cantidad", q);
        d.SetAsString("TPartida", t);
    }
    d.SetIndice(0);  // every row prints, not only those up to the current one
    // There are two header lines, then one line per detail row.
    auto lines = Lineas(n);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], "    2        $9.50");
    // Wider than its 8 cells: whole, still ending where the others end.
    EXPECT_EQ(lines[3], "    10   $1,250.00");
}

TEST(Layout, LinesFromTopsAndColumnsFromLefts) {
    struct Case {
        std::vector<Component> controls;
        std::vector<std::string> lines;  // of the footer
        const char* why;
    };
    const Case cases[] = {
        {{Etiqueta("A", 0, 0, 50, "a"), Etiqueta("B", 31, 0, 50, "b")}, {"a   b"},
         "Left 31: column 3, odd Left one more"},
        {{Etiqueta("A", 0, 0, 50, "a"), Etiqueta("B", 0, 5, 50, "b")}, {"a", "b"},
         "a larger Top starts a line whatever the gap"},
        {{Etiqueta("A", 0, 20, 50, "a")}, {"", "a"}, "a section starting below 0 begins empty"},
        {{Etiqueta("A", 0, 0, 30, "abcdefgh")}, {"abcd"}, "no word wrap: kept to the width"},
        {{Etiqueta("A", 0, 0, 30, "abcdefgh", "", true)}, {"abcdefgh"}, "word wrap: whole"},
        {{LineaHorizontal("L", 0, 0, 380)}, {std::string(40, '-')}, "a line of Width div 10 + 2"},
        {{Etiqueta("A", 0, 0, 10, "ñ"), Etiqueta("B", 20, 0, 10, "é")}, {"ñ é"},
         "columns count characters"},
        {{Etiqueta("A", 0, 0, 50, "", "NoHay")}, {""}, "a field nobody has prints nothing"},
    };
    // Each case builds a fresh note, so nothing carries over between layouts.
    for (const auto& c : cases) {
        SerialNote n;
        TFormatoNota f = Vacio();
        f.pie.controles = c.controls;
        n.Cargar(f);
        auto lines = Lineas(n);
        lines.erase(lines.begin(), lines.begin() + 2);  // header: empty line, company name
        EXPECT_EQ(lines, c.lines) << c.why;
    }
}

TEST(Layout, HeaderAmountsRightAlignedAndZeroPaymentsBlank) {
    SerialNote n;
    TFormatoNota f = Vacio();
    f.pie.controles = {Etiqueta("S", 0, 0, 80, "", "SubTotal"),
                       Etiqueta("I2", 0, 20, 80, "", "Importe2"),
                       Etiqueta("I3", 0, 40, 80, "", "Importe3"),
                       Etiqueta("L", 0, 60, 330, "", "Letras", true),
                       Etiqueta("F", 0, 80, 20, "", "Folio")};
    // Letras takes the amount from its own field and the currency word from Moneda, so both must
    // be set for the words line. Importe3 is left unset on purpose.
    n.Cargar(f);
    n.Campo("SubTotal", "$12.50");
    n.Campo("Importe2", "$0.00");
    n.Campo("Letras", "101.5");
    n.Campo("Moneda", "dólares");
    n.Campo("Folio", "ABCDEFGH");
    auto lines = Lineas(n);
    lines.erase(lines.begin(), lines.begin() + 2);
    const std::vector<std::string> expected = {
        "   $12.50",  // 8 cells - 6 characters + 1
        " ",          // zero payment
        "",           // no such field at all
        " Son ciento un dólares 50/100 M.N.",  // 33 cells, right-aligned as the amounts
        "ABC",  // not an amount: the value, kept to its width
    };
    EXPECT_EQ(lines, expected);
}

// A label without word wrap was cut to its width, right-aligned amounts included: "TOTAL
// $12,345,678." and "IVA 16% $1,702,852.2" printed as the note's figures. An amount is whole,
// taking the blank columns before it, or where even those are not enough it is marked "#"
// across its place and the warning names it.
TEST(Layout, AnAmountWiderThanItsLabelIsWholeOrMarkedAndTold) {
    struct Case {
        std::vector<Component> controls;
        std::vector<std::pair<std::string, std::string>> campos;
        std::string line;  // of the footer
        std::string told;  // in the warning; "" for none
        const char* why;
    };
    // Traced: the 14-character total starts ten blanks after TOTAL and ends 29 characters in,
    // where an amount that fits its 8 cells would end. In the IVA case the label leaves no spare
    // blanks before the value's place, so that place is filled with seven '#' and the warning
    // quotes the value and its field.
    const Case cases[] = {
        {{Etiqueta("T", 0, 0, 50, "TOTAL"), Etiqueta("V", 200, 0, 80, "", "TotalVenta")},
         {{"TotalVenta", "$12,345,678.90"}}, "TOTAL" + std::string(10, ' ') + "$12,345,678.90", "",
         "right-aligned into the blanks before it"},
        {{Etiqueta("T", 0, 0, 50, "TOTAL"), Etiqueta("V", 200, 0, 80, "", "TotalVenta")},
         {{"TotalVenta", "$1,000,000.00"}}, "TOTAL" + std::string(11, ' ') + "$1,000,000.00", "", "the reprinted million"},
        {{Etiqueta("I", 0, 0, 70, "IVA 16%"), Etiqueta("V", 80, 0, 60, "", "Impuesto1")},
         {{"Impuesto1", "$1,702,852.20"}}, "IVA 16% #######", "\"$1,702,852.20\" de Impuesto1",
         "no room before it: marked"},
        {{Etiqueta("P", 0, 0, 40, "", "Folio")}, {{"Folio", "A-12345678"}}, "A-123", "",
         "a text that is no amount is still cut to its width"},
        {{Etiqueta("P", 0, 0, 40, "", "Precio")}, {{"Precio", "$1,234.56"}}, "#####", "\"$1,234.56\" de Precio",
         "an amount in a plain label is never cut"},
    };
    for (const auto& c : cases) {
        SerialNote n;
        TFormatoNota f = Vacio();
        f.pie.controles = c.controls;
        n.Cargar(f);
        for (const auto& [nombre, valor] : c.campos) n.Campo(nombre, valor);
        // The warning goes to standard error, which is captured around the print so that each case
        // can check whether one was given.
        testing::internal::CaptureStderr();
        auto lines = Lineas(n);
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_EQ(lines.size(), 3u) << c.why;
        EXPECT_EQ(lines[2], c.line) << c.why;
        if (c.told.empty()) EXPECT_EQ(err, "") << c.why;
        else EXPECT_NE(err.find(c.told), std::string::npos) << c.why << ": " << err;
    }
}

// The amount in words of a twelve-digit amount stopped at the line's 100 characters, mid-word:
// it goes on as many lines as its label's width needs, broken between words.
TEST(Layout, TheAmountInWordsBreaksBetweenWordsOntoTheNextLines) {
    // The words label starts at Left 20 and is 390 wide. Every line of words is therefore indented
    // by two blanks and holds at most 39 more characters, and the fin label below must come after
    // all of them.
    SerialNote n;
    TFormatoNota f = Vacio();
    f.pie.controles = {Etiqueta("L", 20, 0, 390, "", "Letras", true), Etiqueta("F", 0, 20, 50, "fin")};
    n.Cargar(f);
    n.Campo("Letras", "987654321987.65");
    n.Campo("Moneda", "pesos");
    auto lines = Lineas(n);
    lines.erase(lines.begin(), lines.begin() + 2);
    // The same words are built independently with TAmountx for comparison. The size check makes
    // sure they exceed 100 characters, so they cannot fit on a single line.
    TAmountx palabras(nullptr);
    palabras.Leyend2 = "pesos";
    palabras.SetNumber(987654321987.65L);
    ASSERT_GT(palabras.InText().size(), 100u);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.back(), "fin");
    lines.pop_back();
    std::string juntas;
    for (const auto& l : lines) {
        EXPECT_EQ(l.substr(0, 2), "  ") << "each line at the label's column";
        EXPECT_LE(text::Utf8Length(l), 2u + 39u) << l;
        EXPECT_NE(l[2], ' ') << l;
        juntas += (juntas.empty() ? "" : " ") + l.substr(2);
    }
    // Leading blanks are dropped and runs of blanks collapsed, because breaking between words
    // consumes the blanks at each break.
    std::string esperado;  // the words, blanks between them as one
    for (char c : palabras.InText())
        if (c != ' ' || (!esperado.empty() && esperado.back() != ' ')) esperado += c;
    EXPECT_EQ(juntas, esperado);
}

// Each country's money on the ticket: the total right-aligned and whole, a zero payment blank,
// a negative amount's words with its sign, whatever the symbol, its place and the separators.
TEST(Layout, EveryRegionsAmountsPrintWholeOnTheTicket) {
    // For every region and amount, the money is formatted with that region's settings. amounts[0]
    // is taken as zero by the payment check below.
    const auto& amounts = tests::kAmounts;
    for (const tests::Region& r : tests::kRegions) {
        for (std::size_t a = 0; a < std::size(amounts); ++a) {
            SCOPED_TRACE(std::string(r.name) + " " + r.shown[a]);
            SerialNote n;
            n.datos.Formatos = r.settings;
            TFormatoNota f = Vacio();
            // TOTAL and the total share one line, the payment is on the next, and the words run
            // from the third line on.
            f.pie.controles = {Etiqueta("T", 0, 0, 50, "TOTAL"), Etiqueta("V", 200, 0, 100, "", "TotalVenta"),
                               Etiqueta("P", 200, 20, 100, "", "Importe1"), Etiqueta("L", 0, 40, 390, "", "Letras", true)};
            n.Cargar(f);
            n.Campo("TotalVenta", text::FormatMoney(amounts[a], r.settings));
            n.Campo("Importe1", text::FormatMoney(amounts[a], r.settings));
            // Letras receives a plain number in the region's format, with as many decimals as its
            // currency uses.
            n.Campo("Letras", text::FormatFloat(text::QuantityMask(r.settings.CurrencyDecimals), amounts[a], r.settings));
            n.Campo("Moneda", "pesos");
            testing::internal::CaptureStderr();
            auto lines = Lineas(n);
            // No amount may be marked or cut, so no region may produce a warning.
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
            ASSERT_GE(lines.size(), 5u);
            const std::string& total = lines[2];
            EXPECT_TRUE(total.ends_with(r.shown[a])) << total;
            // Left 200 and Width 100 put the right edge at character 31, whatever the symbol and
            // the separators.
            EXPECT_EQ(text::Utf8Length(total), 31u) << "ends at the label's right edge: " << total;
            if (a == 0) EXPECT_EQ(lines[3].find_first_not_of(' '), std::string::npos) << "a zero payment prints blank";
            else EXPECT_TRUE(lines[3].ends_with(r.shown[a])) << lines[3];
            std::string palabras;
            for (std::size_t i = 4; i < lines.size(); ++i) palabras += lines[i] + " ";
            EXPECT_EQ(palabras.find("menos") != std::string::npos, amounts[a] < 0) << palabras;
        }
    }
}

// The amount in words needs the Moneda field, which is never set here.
TEST(Layout, LetrasWithoutMonedaIsAnError) {
    SerialNote n;
    TFormatoNota f = Vacio();
    f.pie.controles = {Etiqueta("L", 0, 0, 20, "", "Letras")};
    n.Cargar(f);
    n.Campo("Letras", "1");
    EXPECT_THROW(n.datos.ImprimirNota(), EError);
}

// One label expands into several lines. Each payment with a nonzero amount gives a line, and the
// complete form adds its document, due date and authorization lines where those fields are set.
// Each nonzero tax gives a line, its description cut to ten characters. Payment 3 and tax 2 are
// zero and do not appear.
TEST(Layout, PaymentAndTaxLines) {
    struct Case {
        const char* field;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"FormasPago", {"EFECTIVO  $50.00", "TARJETA  $70.00", "VALE  $5.00"}},
        {"FormasPagoCompleto",
         {"EFECTIVO  $50.00", "TARJETA  $70.00", "1234  VENCE : 08/28", "AUTO :   999",
          "VALE  $5.00", "V-1"}},
        {"FormasImpuestos", {"IVA 16%        $16.00", "Impuesto e     $1.00"}},
    };
    for (const auto& c : cases) {
        SerialNote n;
        TFormatoNota f = Vacio();
        f.pie.controles = {Etiqueta("A", 0, 0, 10, "x", c.field)};
        n.Cargar(f);
        n.Campo("Importe1", "$50.00");
        n.Campo("FormaPago1", "EFECTIVO");
        n.Campo("Importe2", "$70.00");
        n.Campo("FormaPago2", "TARJETA");
        n.Campo("NumDoc2", "1234");
        n.Campo("FecVen2", "08/28");
        n.Campo("Autoriza2", "999");
        n.Campo("Importe3", "$0.00");
        n.Campo("FormaPago3", "NADA");
        n.Campo("Importe4", "$5.00");
        n.Campo("FormaPago4", "VALE");
        n.Campo("NumDoc4", "V-1");
        n.Campo("Impuesto1", "$16.00");
        n.Campo("DescImp1", "IVA 16%");
        n.Campo("Impuesto2", "$0.00");
        n.Campo("DescImp2", "Cero");
        n.Campo("Impuesto3", "$1.00");
        n.Campo("DescImp3", "Impuesto especial");
        auto lines = Lineas(n);
        lines.erase(lines.begin(), lines.begin() + 2);
        ASSERT_FALSE(lines.empty()) << c.field;
        EXPECT_EQ(lines.back(), "") << c.field << ": the label's own line comes after";
        lines.pop_back();
        EXPECT_EQ(lines, c.lines) << c.field;
    }
}

// In Windows mode the layout file is printed through ReportPrinterQR2 rather than sent to the
// serial printer.
TEST(ImprimeNotaQR2, PrintsTheLayoutOnTheChosenPrinterAndGivesUpOnAMissingOne) {
    SerialNote n;
    n.datos.SetModoImpresion(mWindows);
    fs::path layout = Temp("RNota.QR2"), pdf = Temp("nota.pdf");
    Spit(layout,
         "<report name='RNota'><page columns='40'/><bands>"
         "<title name='bndTitulo' height='4.233'><label name='lblNota' left='0' top='0' "
         "width='40' caption='Nota de venta'/></title></bands></report>");
    n.reporte.FormatoDeImpresion = layout.string();
    n.datos.ImprimirNota();  // no report printer dialog: nothing happens, nothing is sent
    EXPECT_EQ(n.printer.Read(), "");

    // A report printer dialog on a memory dataset factory, whose file destination writes a PDF at
    // the temporary path.
    report::TReportPrinterDialog dialog(nullptr);
    dialog.SetName("rppdlgNota");
    report::MemoryDatasetFactory factory;
    dialog.SetDatasetFactory(&factory);
    dialog.Printer.filePath = pdf.string();
    n.reporte.ReportPrinterQR2 = &dialog;
    n.reporte.SetNombredeImpresora(report::kFileDestination);
    EXPECT_EQ(n.reporte.NombredeImpresora(), report::kFileDestination);
    n.datos.ImprimirNota();
    EXPECT_EQ(Slurp(pdf).substr(0, 5), "%PDF-");

    // An unknown printer name is not kept, and some other, non-empty name replaces it.
    n.reporte.SetNombredeImpresora("Impresora que no existe");
    EXPECT_FALSE(n.reporte.NombredeImpresora().empty());  // the default printer instead

    n.reporte.SetNombredeImpresora(report::kFileDestination);
    // A missing layout file surfaces as an EError carrying the note's print failure message.
    n.reporte.FormatoDeImpresion = "/no/such/RNota.QR2";
    try {
        n.datos.ImprimirNota();
        ADD_FAILURE() << "printed a missing layout";
    } catch (const EError& e) {
        EXPECT_NE(std::string(e.what()).find("No se pudo imprimir la nota"), std::string::npos);
    }
    fs::remove(layout);
    fs::remove(pdf);
}

}  // namespace
}  // namespace notix
