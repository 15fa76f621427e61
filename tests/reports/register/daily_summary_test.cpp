// The daily sales summary played as a user: the notes it lists and the day's amount, discount,
// taxes and total against SQLite reading the same day file on its own, for each criterion, on a
// sheet and on a 40-column roll, with files per register and per store; a day without its file;
// direct mode as the host calls it. The client comes from the customer catalogue library built
// beside this test.
#include <sqlite3.h>

#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <tuple>

#include "host/razir/demo/generator.h"
#include "host/velmor/installation.h"
#include "platform/1_text/format.h"
#include "platform/1_text/locale.h"
#include "platform/1_text/utf8.h"
#include "platform/6_schema/tables.h"
#include "tests/file_contents.h"
#include "tests/reports/register/day_rows.h"
#include "tests/reports/report_fixture.h"

extern "C" void RResumenVentaDiaro(const char*, const char*, bool);

namespace {

const text::TDateTime kDia = text::EncodeDate(2000, 10, 5);

long long Centavos(std::string s) {
    std::erase(s, ',');
    return std::llround(std::stod(s) * 100);
}

// What a summary shows: each note's total (cents) by number, and the day's sums.
struct Resumen {
    std::map<std::string, long long> notas;
    // "Importe", "Descuento", "Total IVA", "Total IEPS", "Total" (or "Total pagadas" when every
    // status is listed); then the statuses set apart: "Pendientes" and "Pendientes notas"...
    std::map<std::string, long long> sumas;
};

// Note lines start with the seven-digit number and end with the note's total; the day's sums
// are the recap lines "<label>  $ amount" of both layouts, the statuses apart
// "<status>  <count>[ notas]  $ amount".
Resumen Lee(const std::string& t) {
    static const std::regex nota(R"(^(\d{7}) .*\$ ?([\d,]+\.\d\d)\s*$)");
    static const std::regex suma(
        R"(^\s*(Importe|Descuento|Total IVA|Total IEPS|Total pagadas|Total)(?: del día| del rango)?\s+\$ ?([\d,]+\.\d\d)\s*$)");
    // "En edición" in the page text, or with its "ó" in the ticket printer's code page.
    static const std::regex aparte(R"(^\s*(Pendientes|Canceladas|En edici[^ ]{1,2}n)\s+(\d+)(?: notas)?\s+\$ ?([\d,]+\.\d\d)\s*$)");
    Resumen r;
    std::istringstream in(t);
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        if (std::regex_search(l, m, nota)) r.notas[m[1]] = Centavos(m[2]);
        else if (std::regex_search(l, m, suma)) r.sumas[m[1]] = Centavos(m[2]);
        else if (std::regex_search(l, m, aparte)) {
            const std::string estado = std::string(m[1]).starts_with("En edici") ? "En edición" : std::string(m[1]);
            r.sumas[estado] = Centavos(m[3]);
            r.sumas[estado + " notas"] = std::stoll(m[2]);
        }
    }
    return r;
}

// One SQLite connection on a day's sales file.
class Dia {
public:
    Dia(const fs::path& archivo, std::string tabla) : tabla_(std::move(tabla)) {
        EXPECT_EQ(sqlite3_open_v2(archivo.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK) << archivo;
    }
    ~Dia() { sqlite3_close(db_); }

    // The first column of each row of `select ... From <the file> where`.
    std::vector<std::string> Columna(const std::string& select, const std::string& donde) const {
        const std::string sql = select + " FROM " + tabla_ + " WHERE " + donde;
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql << sqlite3_errmsg(db_);
        std::vector<std::string> out;
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            const auto* s = sqlite3_column_text(st, 0);
            out.emplace_back(s ? reinterpret_cast<const char*>(s) : "");
        }
        sqlite3_finalize(st);
        return out;
    }
    // The expected summary of the notes `donde` keeps. With `todas` (every status listed) the
    // sums are of the paid notes, and each other status is counted and totalled apart.
    Resumen Espera(const std::string& donde, bool todas = false) const {
        Resumen r = Sumas(todas ? "(" + donde + ") AND Status = 'N'" : donde, todas ? "Total pagadas" : "Total");
        const auto notas = Columna("SELECT Nota || ' ' || CAST(ROUND(TotDoc * 100) AS INTEGER)", donde);
        for (const auto& n : notas) r.notas[n.substr(0, 7)] = std::stoll(n.substr(8));
        if (todas)
            for (const auto& [estado, letra] : {std::pair{"Pendientes", "P"}, {"Canceladas", "C"}, {"En edición", "E"}}) {
                const std::string suyas = "(" + donde + ") AND Status = '" + letra + "'";
                r.sumas[estado] = std::stoll(Columna("SELECT CAST(ROUND(IFNULL(SUM(TotDoc), 0) * 100) AS INTEGER)", suyas)[0]);
                r.sumas[std::string(estado) + " notas"] = std::stoll(Columna("SELECT COUNT(*)", suyas)[0]);
            }
        return r;
    }
    Resumen Sumas(const std::string& donde, const char* total) const {
        Resumen r;
        const std::string impuestos = "IFNULL(TotImp1,0) + IFNULL(TotImp2,0) + IFNULL(TotImp3,0) + IFNULL(TotImp4,0)";
        const std::pair<const char*, std::string> sumas[] = {
            {"Importe", "IFNULL(TotDoc,0) - (" + impuestos + ") + IFNULL(TotDesc,0)"},
            {"Descuento", "IFNULL(TotDesc,0)"},
            {"Total IVA", "IFNULL(TotImp1,0)"},
            {"Total IEPS", "IFNULL(TotImp2,0)"},
            {total, "IFNULL(TotDoc,0)"}};
        for (const auto& [etiqueta, expr] : sumas)
            r.sumas[etiqueta] =
                std::stoll(Columna("SELECT CAST(ROUND(IFNULL(SUM(" + expr + "), 0) * 100) AS INTEGER)", donde)[0]);
        return r;
    }
    // The most frequent non-empty value of `campo` among the register's notes.
    std::string MasFrecuente(const std::string& campo, const std::string& caja) const {
        return Columna("SELECT " + campo, "Caja = '" + caja + "' AND IFNULL(" + campo + ", '') <> '' GROUP BY " +
                                              campo + " ORDER BY COUNT(*) DESC, " + campo + " LIMIT 1")[0];
    }

private:
    sqlite3* db_ = nullptr;
    std::string tabla_;
};

void Iguales(const Resumen& impreso, const Resumen& esperado) {
    EXPECT_EQ(impreso.notas, esperado.notas);
    EXPECT_EQ(impreso.sumas, esperado.sumas);
}

std::string Reemplaza(std::string s, const std::map<std::string, std::string>& valores) {
    for (const auto& [clave, valor] : valores)
        for (size_t p; (p = s.find(clave)) != std::string::npos;) s.replace(p, clave.size(), valor);
    return s;
}

class ResumenVentas : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        config_.NomImpuesto2 = "IEPS";
        config_.FechaTrabajo = kDia;
    }
    // A generated day of one store; the station at its first register.
    razir::demo::Options Genera(bool porTienda) {
        const auto o = GeneraDia(dir_ / "datos", kDia, porTienda);
        config_.ArchivosPorTienda = porTienda;
        config_.TiendaActual = razir::demo::StoreCode(0);
        config_.CajaActual = razir::demo::RegisterCode(o, 0, 0);
        return o;
    }
    // Direct mode as the host calls it (P1, P2), in dir_ (where a print that misses the roll
    // lands), the station's ticket printer LPT2 being the file `ticket`.
    std::unique_ptr<vcl::ScriptDriver> Directo(const fs::path& ticket, const std::string& p1, const std::string& p2) {
        static velmor::Installation inst;
        inst = velmor::Installation::Defaults(dir_.string());
        inst.Config = config_;
        inst.Ports = {{"LPT2", ticket.string()}};
        inst.MakeCurrent();
        const fs::path antes = fs::current_path();
        fs::current_path(dir_);
        auto driver = std::make_unique<vcl::ScriptDriver>();
        {
            ToDriver();
            vcl::DriverScope scope(*driver);
            RResumenVentaDiaro(p1.c_str(), p2.c_str(), true);
        }
        fs::current_path(antes);
        inst.Ports = velmor::Installation::Defaults(dir_.string()).Ports;  // the default ports again
        return driver;
    }
    Dia DiaDe(const std::string& clave) const {
        const std::string tabla = "V" + tables::DayFileStem(clave, kDia);
        return Dia(dir_ / "datos" / (tabla + ".DB"), tabla);
    }
};

// Each criterion keeps exactly the notes SQLite keeps, and the day's sums are theirs. The
// script and the condition name the register, cashier, seller, client and note range by
// placeholders filled from the generated day.
TEST_F(ResumenVentas, EachCriterionListsTheNotesAndSumsThatSqlFindsInTheDayFile) {
    struct Caso {
        const char* nombre;
        bool porTienda;
        int caja;  // 0: on sheets; 1: BLectOp set, 40 columns
        const char* guion;
        const char* donde;  // besides Caja = {caja}
        bool todas = false;  // every status listed: the paid notes' sums, the others apart
    };
    const Caso casos[] = {
        {"paid notes, the group untouched", false, 0, "", "Status = 'N'"},
        {"every status", false, 0, "pick rgrpResumen #0\n", "1 = 1", true},
        {"note range", false, 0, "set spnedtDesde={desde}\nset spnedtHasta={hasta}\n",
         "Status = 'N' AND Nota BETWEEN '{desde7}' AND '{hasta7}'"},
        {"cashier", false, 0, "pick lkcmbCajero {cajero}\n", "Status = 'N' AND Cajero = '{cajero}'"},
        {"seller", false, 0, "pick lkcmbVendedor {vendedor}\n", "Status = 'N' AND Vendedor = '{vendedor}'"},
        // Broke: closing the catalogue's window put the station's register back in the dialog.
        {"client from the catalogue, second register", false, 1,
         "pick lkcmbCajas {caja}\nfocus edtClaveClie\npress F2\npick lkcmbConsulta {cliente}\nclick btnAceptar\n",
         "Status = 'N' AND ClaveCli = '{cliente}'"},
        {"roll, every status", false, 1, "pick lkcmbCajas {caja}\npick rgrpResumen #0\n", "1 = 1", true},
        {"files per store, second register", true, 1, "pick lkcmbCajas {caja}\n", "Status = 'N'"},
        {"files per store, first register, seller", true, 0, "pick lkcmbVendedor {vendedor}\n",
         "Status = 'N' AND Vendedor = '{vendedor}'"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        report::CloseAllPreviews();
        sink_->texts.clear();
        const auto o = Genera(c.porTienda);
        const std::string caja = razir::demo::RegisterCode(o, 0, c.caja);
        const Dia dia = DiaDe(c.porTienda ? razir::demo::StoreCode(0) : caja);
        const auto notas = dia.Columna("SELECT CAST(Nota AS INTEGER)", "Caja = '" + caja + "' ORDER BY Nota");
        ASSERT_GT(notas.size(), 20u);
        const std::map<std::string, std::string> valores = {
            {"{caja}", caja},
            {"{cajero}", dia.MasFrecuente("Cajero", caja)},
            {"{vendedor}", dia.MasFrecuente("Vendedor", caja)},
            {"{cliente}", dia.MasFrecuente("ClaveCli", caja)},
            {"{desde}", notas[5]},
            {"{hasta}", notas[15]},
            {"{desde7}", std::string(7 - notas[5].size(), '0') + notas[5]},
            {"{hasta7}", std::string(7 - notas[15].size(), '0') + notas[15]}};
        auto d = Play(RResumenVentaDiaro, Reemplaza(c.guion, valores) + "click btnPreview");
        EXPECT_TRUE(d->Messages().empty()) << d->Messages()[0].request.text;
        ASSERT_EQ(Previews().size(), 1u);
        const Resumen impreso = Lee(Previews()[0]);
        const Resumen esperado = dia.Espera("Caja = '" + caja + "' AND " + Reemplaza(c.donde, valores), c.todas);
        EXPECT_FALSE(esperado.notas.empty());
        Iguales(impreso, esperado);
        if (c.caja == 1) {
            std::istringstream lineas(Previews()[0]);
            for (std::string l; std::getline(lineas, l);) EXPECT_LE(text::Utf8Length(l), 40u) << l;
        }
    }
}

// A user's own date format other than "dd/mm/yyyy": "5/10/2000" is the 5th of October.
TEST_F(ResumenVentas, TheUsersOwnDateFormatReadsTheDayTheUserTyped) {
    const text::FormatSettings antes = text::DefaultFormatSettings();
    text::FormatSettings propio = antes;
    propio.ShortDateFormat = "d/m/yyyy";
    text::SetDefaultFormatSettings(propio);
    const auto o = Genera(false);
    auto d = Play(RResumenVentaDiaro, "set edtFecDesde=5/10/2000\nclick btnPreview");
    text::SetDefaultFormatSettings(antes);
    EXPECT_TRUE(d->Messages().empty());
    ASSERT_EQ(Previews().size(), 1u);
    const std::string caja = razir::demo::RegisterCode(o, 0, 0);
    Iguales(Lee(Previews()[0]), DiaDe(caja).Espera("Caja = '" + caja + "' AND Status = 'N'"));
}

TEST_F(ResumenVentas, ADayWithoutItsFileIsToldAndNothingIsShown) {
    Genera(false);
    auto d = Play(RResumenVentaDiaro, "set edtFecDesde=06/10/2000\nclick btnPreview");
    ASSERT_EQ(d->Messages().size(), 1u);
    EXPECT_EQ(d->Messages()[0].request.text, "No existe archivo de ventas");
    EXPECT_EQ(d->Messages()[0].request.caption, "Advertencia");
    EXPECT_TRUE(d->EndedWithFormOpen());
    EXPECT_TRUE(Previews().empty());
}

// The note range follows the day and the register; an inverted one is refused when left.
TEST_F(ResumenVentas, TheNoteRangeIsTheRegistersDayAndAnInvertedOneIsRefused) {
    const auto o = Genera(false);
    const std::string caja = razir::demo::RegisterCode(o, 0, 1);
    const Dia dia = DiaDe(caja);
    const auto primera = dia.Columna("SELECT MIN(Nota)", "Caja = '" + caja + "'")[0];
    const auto ultima = dia.Columna("SELECT MAX(Nota)", "Caja = '" + caja + "'")[0];
    auto d = Play(RResumenVentaDiaro, "pick lkcmbCajas " + caja + "\nclick btnPreview");
    ASSERT_EQ(Previews().size(), 1u);
    EXPECT_NE(Previews()[0].find(primera), std::string::npos);
    EXPECT_NE(Previews()[0].find(ultima), std::string::npos);

    d = Play(RResumenVentaDiaro, "set spnedtDesde=" + std::to_string(std::stoi(ultima)) + "\nset spnedtHasta=" +
                                     std::to_string(std::stoi(primera)) + "\nfocus edtTitReporte");
    ASSERT_EQ(d->Messages().size(), 1u);
    EXPECT_EQ(d->Messages()[0].request.text, "La nota inicial no debe ser mayor que la nota final");
}

// Direct mode as the host calls it: P1 the cashier, P2 the day, the station's register (a
// 40-column roll here) printed at once on its ticket printer (LPT2, a file here); nothing goes
// through the report component.
TEST_F(ResumenVentas, DirectModePrintsTheStationsRegisterAtOnceOrSaysTheFileIsMissing) {
    const auto o = Genera(false);
    config_.CajaActual = razir::demo::RegisterCode(o, 0, 1);
    const auto sinArchivo = Directo(dir_ / "ticket.prn", "", "06/10/2000");
    EXPECT_FALSE(fs::exists(dir_ / "RResVen40.pdf"));
    const auto dia = Directo(dir_ / "ticket.prn", "", "05/10/2000");
    ASSERT_EQ(sinArchivo->Messages().size(), 1u);
    EXPECT_EQ(sinArchivo->Messages()[0].request.text, "No existe archivo de ventas");
    EXPECT_TRUE(dia->Messages().empty());
    EXPECT_FALSE(fs::exists(dir_ / "RResVen40.pdf"));
    EXPECT_FALSE(fs::exists(dir_ / "RResVen.pdf"));
    std::ifstream ticket(dir_ / "ticket.prn", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(ticket), {}};
    EXPECT_NE(bytes.find("Resumen de ventas"), std::string::npos) << "the roll's lines on the ticket printer";
}

// The end-of-shift print of one cashier (direct mode) lists every note of the shift, but its
// total is the paid notes': the cash cut's "Total cobrado" of the same cashier and day. The
// pending, cancelled and in-edit notes are counted and totalled apart. Broke: all four statuses
// went into one "Total", above what the cashier had taken.
TEST_F(ResumenVentas, DirectModesTotalIsTheCashCutsAndTheUnpaidNotesAreApart) {
    // The first generated day from kDia on whose roll register has unpaid notes.
    std::string caja, cajero, stem;
    text::TDateTime fecha = kDia;
    for (; fecha < kDia + 30 && cajero.empty(); fecha += 1) {
        const auto o = GeneraDia(dir_ / "datos", fecha);
        caja = razir::demo::RegisterCode(o, 0, 1);
        stem = tables::DayFileStem(caja, fecha);
        const Dia dia(dir_ / "datos" / ("V" + stem + ".DB"), "V" + stem);
        const auto cajeros = dia.Columna("SELECT Cajero", "Caja = '" + caja + "' AND Status <> 'N' GROUP BY Cajero"
                                                          " ORDER BY COUNT(*) DESC, Cajero LIMIT 1");
        if (!cajeros.empty()) cajero = cajeros[0];
    }
    ASSERT_FALSE(cajero.empty()) << "a day with unpaid notes";
    fecha -= 1;
    config_.TiendaActual = razir::demo::StoreCode(0);
    config_.CajaActual = caja;
    const Dia dia(dir_ / "datos" / ("V" + stem + ".DB"), "V" + stem);
    const auto d = Directo(dir_ / "turno.prn", cajero, text::FormatDateTime("dd/mm/yyyy", fecha));
    EXPECT_TRUE(d->Messages().empty()) << d->Messages()[0].request.text;
    std::string impreso = tests::FileContents(dir_ / "turno.prn");
    std::erase_if(impreso, [](char c) { return c == '\0' || c == '\x1b' || c == '\x1d' || c == '\r'; });
    const Resumen r = Lee(impreso);
    ASSERT_EQ(r.sumas.count("Pendientes notas"), 1u) << impreso;
    const std::string donde = "Caja = '" + caja + "' AND Cajero = '" + cajero + "'";
    Iguales(r, dia.Espera(donde, true));
    EXPECT_GT(r.sumas.at("Pendientes notas") + r.sumas.at("Canceladas notas") + r.sumas.at("En edición notas"), 0)
        << "the shift has unpaid notes";

    const std::string corte = "C" + stem;
    const Dia cortes(dir_ / "datos" / (corte + ".DB"), corte);
    const auto cobrado = cortes.Columna("SELECT CAST(ROUND(SUM(Monto) * 100) AS INTEGER)",
                                        donde + " AND TPago BETWEEN '01' AND '99'");
    ASSERT_EQ(cobrado.size(), 1u) << corte;
    EXPECT_EQ(r.sumas.at("Total pagadas"), std::stoll(cobrado[0])) << "the cash cut's Total cobrado\n" << impreso;
}

// Notes 1 to 25 of every status: the range reads "0000001" to "0000025", and each status
// button keeps its own notes.
TEST_F(ResumenVentas, EachStatusButtonKeepsItsNotesAndTheRangeHasSevenDigits) {
    Fill(tables::Tiendas(), {db::BatchWriter::Row{"01", "Centro", "Madero 12", "México", ""}});
    Fill(tables::Cajas(), {db::BatchWriter::Row{"01", "01", "Caja uno", "", 0, "", 0, 0, 0}});
    Fill(tables::Usuarios(), {});
    const std::string stem = tables::DayFileStem("01", kDia);
    const auto v = tables::DayTable(tables::DayKind::Ventas, stem);
    {
        db::BatchWriter w((dir_ / "datos" / v.name).string(), v);
        for (int n = 1; n <= 25; ++n)
            w.Append(Fila(v, {{"Nota", std::string(n < 10 ? "000000" : "00000") + std::to_string(n)},
                              {"Caja", "01"}, {"Status", std::string(1, "NPCE"[n % 4])}, {"TotDoc", 10.0 * n},
                              {"TotImp1", 1.0 * n}, {"Fecha", db::Value::DateTime(kDia + text::EncodeTime(9, n, 0))}}));
        w.Commit();
    }
    const Dia dia(dir_ / "datos" / v.name, "V" + stem);
    const std::tuple<const char*, const char*, bool> casos[] = {
        // Broke: "Pagadas" shown selected while every status printed until the group was touched.
        {"", "Status = 'N'", false},
        // Broke: the notes of every status went into one total, which no cash cut ever matched.
        {"pick rgrpResumen #0\n", "1 = 1", true},
        {"pick rgrpResumen #1\n", "Status = 'N'", false},
        {"pick rgrpResumen #2\n", "Status = 'P'", false},
        {"pick rgrpResumen #3\n", "Status = 'C'", false},
        {"pick rgrpResumen #4\n", "Status = 'E'", false},
    };
    for (const auto& [guion, donde, todas] : casos) {
        SCOPED_TRACE(guion);
        sink_->texts.clear();
        report::CloseAllPreviews();
        Play(RResumenVentaDiaro, std::string(guion) + "click btnPreview");
        ASSERT_EQ(Previews().size(), 1u);
        const std::string& t = Previews()[0];
        EXPECT_TRUE(std::regex_search(t, std::regex(R"(Notas:\s+0000001\s+a\s+0000025)"))) << t;
        Iguales(Lee(t), dia.Espera(donde, todas));
    }
}

}  // namespace

namespace {

// The client's name had 44 mm beside a status column left empty when one status is chosen, so
// a company's name was cut; it now takes that room. With every status the column stays.
TEST_F(ResumenVentas, WithOneStatusTheClientsWholeNameTakesTheStatusColumn) {
    Fill(tables::Tiendas(), {db::BatchWriter::Row{"01", "Centro", "Madero 12", "México", ""}});
    Fill(tables::Cajas(), {db::BatchWriter::Row{"01", "01", "Caja uno", "", 0, "", 0, 0, 0}});
    Fill(tables::Usuarios(), {});
    const auto v = tables::DayTable(tables::DayKind::Ventas, tables::DayFileStem("01", kDia));
    {
        db::BatchWriter w((dir_ / "datos" / v.name).string(), v);
        w.Append(Fila(v, {{"Nota", "0000001"}, {"Caja", "01"}, {"Status", "N"}, {"TotDoc", 116.0},
                          {"TotImp1", 16.0}, {"ClaveCli", "C00025"},
                          {"NombreCli", "Jesús Hernández S.A. de C.V."},
                          {"Fecha", db::Value::DateTime(kDia + text::EncodeTime(9, 0, 0))}}));
        w.Commit();
    }
    Play(RResumenVentaDiaro, "click btnPreview");
    report::CloseAllPreviews();
    Play(RResumenVentaDiaro, "pick rgrpResumen #0\nclick btnPreview");
    ASSERT_EQ(Previews().size(), 2u);
    EXPECT_NE(Previews()[0].find("Jesús Hernández S.A. de C.V."), std::string::npos) << Previews()[0];
    EXPECT_NE(Previews()[1].find("Pagada"), std::string::npos) << Previews()[1];
}

}  // namespace
