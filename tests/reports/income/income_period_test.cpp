// Income by period: the figures of every store, cashier and seller line, every period and the
// grand total against SQLite reading the same Ingresos file on its own; income at the edges of
// a period; the grouping table gone after every way out of the dialog, and two stations at once
// each with a table of their own.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <regex>
#include <sstream>

#include "host/razir/demo/generator.h"
#include "platform/6_schema/tables.h"
#include "tests/reports/income/held_table.h"
#include "tests/reports/income/way_out.h"

extern "C" {
// Report entry points with C linkage, handed to Play as the function that each script drives;
// RIngresoSemanal is run only while another station holds its period table.
void RIngresoXPeriodo(const char*, const char*, bool);
void RIngresoSemanal(const char*, const char*, bool);
}

namespace {

using Row = db::BatchWriter::Row;

// Gross sales, discounts, taxes and total, in cents.
struct Cifras {
    // All four figures are in cents. Calcula fills bruta with Ventas + Descuentos and total with
    // Ventas. The defaulted == compares every figure, so EXPECT_EQ on two Tablas fails on any
    // single differing cent.
    long long bruta = 0, desc = 0, imp = 0, total = 0;
    friend bool operator==(const Cifras&, const Cifras&) = default;
};
// "period-start key1 key2 seller" -> a line; "period-start" -> the period's total; "" -> the
// grand total.
using Tabla = std::map<std::string, Cifras>;

// Lets gtest print both maps in a readable form when EXPECT_EQ on Tablas fails.
std::ostream& operator<<(std::ostream& o, const Cifras& c) {
    return o << c.bruta << " " << c.desc << " " << c.imp << " " << c.total;
}

// Keeps only digits and minus signs, dropping "$", commas and the decimal point, so "$ 1,234.50"
// becomes 123450. This is correct only because the regexes demand exactly two decimals.
long long Centavos(const std::string& s) {
    std::string d;
    for (char c : s)
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '-') d += c;
    return std::stoll(d);
}

// Builds the ISO key from the heading's day, Spanish month abbreviation and year, e.g. "02",
// "mar", "2026" gives "2026-03-02". at() throws on an unknown abbreviation, so an unexpected month
// fails the test instead of producing a wrong key.
std::string Iso(const std::string& dia, const std::string& mes, const std::string& anio) {
    static const std::map<std::string, std::string> kMeses{{"ene", "01"}, {"feb", "02"}, {"mar", "03"}, {"abr", "04"},
                                                           {"may", "05"}, {"jun", "06"}, {"jul", "07"}, {"ago", "08"},
                                                           {"sep", "09"}, {"oct", "10"}, {"nov", "11"}, {"dic", "12"}};
    return anio + "-" + kMeses.at(mes) + "-" + dia;
}

// Reads the preview line by line as a small state machine. A period heading sets inicio, a key
// heading sets clave, and each detail line is stored under "inicio clave second-key seller".
// Period and grand totals go under inicio and "". These key shapes must stay identical to the ones
// Calcula builds.
Tabla LeeReporte(const std::string& text) {
    static const std::string money = R"(\s+\$\s*([-\d,]+\.\d\d))";
    static const std::string cuatro = money + money + money + money;
    // Only the period's first day is captured; the "al" end date is not used in any key.
    static const std::regex periodo(R"(^Periodo\s+(\d\d)/(\w{3})/(\d{4})\s+al)");
    static const std::regex llave(R"(^\s+(Tienda|Cajero) (\S+)\s*$)");
    // A detail line is exactly five spaces, two words and four amounts. The words become the
    // second key and the seller, matching llave2 and COALESCE(Vendedor, '-') in Calcula.
    static const std::regex linea(R"(^\s{5}(\S+)\s+(\S+))" + cuatro);
    static const std::regex totPeriodo("^Total del periodo" + cuatro);
    static const std::regex total("^Total general" + cuatro);
    Tabla t;
    std::string inicio, clave;
    std::istringstream in(text);
    // Turns four consecutive captures starting at i into one Cifras. Detail lines start at capture
    // 3 because 1 and 2 are the second key and seller; totals start at 1.
    auto cifras = [](const std::smatch& m, int i) {
        return Cifras{Centavos(m[i]), Centavos(m[i + 1]), Centavos(m[i + 2]), Centavos(m[i + 3])};
    };
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        // A key or detail line takes the most recent period heading's start, so a line appearing
        // before any heading would be keyed with an empty start.
        if (std::regex_search(l, m, periodo)) inicio = Iso(m[1], m[2], m[3]);
        else if (std::regex_search(l, m, llave)) clave = m[2];
        else if (std::regex_search(l, m, linea)) t[inicio + " " + clave + " " + m[1].str() + " " + m[2].str()] = cifras(m, 3);
        else if (std::regex_search(l, m, totPeriodo)) t[inicio] = cifras(m, 1);
        else if (std::regex_search(l, m, total)) t[""] = cifras(m, 1);
    }
    return t;
}

// The same figures straight from the Ingresos file: periods of `dias` days from `desde`, lines
// keyed by `llave1` and `llave2`, `donde` the extra conditions.
Tabla Calcula(const fs::path& ingresos, const std::string& desde, const std::string& hasta, int dias,
              const std::string& llave1, const std::string& llave2, const std::string& donde) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(ingresos.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Computes each row's period start. The whole days from desde to the row's date are divided by
    // dias, truncated, multiplied by dias and added to desde. Example: desde 2026-01-04, dias 7,
    // Fecha 2026-01-20 gives 16 days, 16/7=2, 2*7=14, so the start is 2026-01-18. substr drops the
    // time, so 00:00:00 and 23:59:59 land on the same day.
    const std::string inicio = "date('" + desde + "', '+' || (CAST(julianday(substr(Fecha, 1, 10)) - julianday('" +
                               desde + "') AS INTEGER) / " + std::to_string(dias) + " * " + std::to_string(dias) +
                               ") || ' days')";
    // Fecha is compared as text, so a row at "…23:59:59.900" sorts after "…23:59:59" and is
    // excluded. Doc_Zod 'S' rows are dropped, while NULL is kept explicitly because NULL <> 'S'
    // alone would drop those rows too.
    const std::string filtro = " FROM Ingresos WHERE Fecha >= '" + desde + " 00:00:00' AND Fecha <= '" + hasta +
                               " 23:59:59' AND (Doc_Zod IS NULL OR Doc_Zod <> 'S')" + donde;
    // Sums are scaled to cents and rounded before being read as integers. For example, Ventas 50
    // with Descuentos 5 gives bruta 5500, desc 500 and total 5000.
    const std::string cifras = "ROUND(SUM(Ventas + Descuentos) * 100), ROUND(SUM(Descuentos) * 100), "
                               "ROUND(SUM(Impuestos) * 100), ROUND(SUM(Ventas) * 100)";
    const std::string linea = inicio + " || ' ' || " + llave1 + " || ' ' || " + llave2 +
                              " || ' ' || COALESCE(Vendedor, '-')";
    // Three groupings are joined with UNION ALL: one row per line, one per period, and the grand
    // total under "". When nothing is selected, the total row's sums are NULL, which
    // sqlite3_column_int64 reads as 0.
    const std::string sql = "SELECT " + linea + " AS k, " + cifras + filtro + " GROUP BY k UNION ALL SELECT " +
                            inicio + " AS k, " + cifras + filtro + " GROUP BY k UNION ALL SELECT '', " + cifras + filtro;
    Tabla t;
    sqlite3_stmt* st = nullptr;
    // If prepare fails, st stays null, the loop's guard skips stepping, and sqlite3_finalize
    // accepts the null pointer.
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql << sqlite3_errmsg(db);
    while (st && sqlite3_step(st) == SQLITE_ROW)
        t[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = {
            sqlite3_column_int64(st, 1), sqlite3_column_int64(st, 2), sqlite3_column_int64(st, 3),
            sqlite3_column_int64(st, 4)};
    sqlite3_finalize(st);
    sqlite3_close(db);
    return t;
}

// Turns an ISO date into the typed form, e.g. "2026-01-07" becomes "07/01/2026".
std::string Fecha(const std::string& iso) { return iso.substr(8, 2) + "/" + iso.substr(5, 2) + "/" + iso.substr(0, 4); }

class IncomeByPeriod : public ReportTest {
protected:
    // Generates 3 stores with 2 registers each, 60 products and 45 days starting 1 January 2026,
    // which reach 14 February, the last date any case asks for.
    void Demo() {
        razir::demo::Options o;
        o.stores = 3;
        o.registers = 2;
        o.products = 60;
        o.days = 45;
        o.from = text::EncodeDate(2026, 1, 1);
        razir::demo::Generate(o, dir_ / "datos");
    }
};

TEST_F(IncomeByPeriod, EveryLinePeriodAndTheGrandTotalMatchTheIncomeFile) {
    Demo();
    struct Case {
        const char* nombre;
        const char* pasos;  // after the dates
        const char* desde;  // the dates typed
        const char* hasta;
        // This differs from desde only in the weekly case. Wednesday 2026-01-07 moved back to
        // Sunday gives 2026-01-04.
        const char* inicio;  // the first period's start
        int dias;
        const char* llave1;
        const char* llave2;
        const char* donde;
    };
    const Case cases[] = {
        {"by period, daily", "click rbtnDiario", "2026-01-05", "2026-01-07", "2026-01-05", 1, "Tienda", "Cajero", ""},
        {"by period, weekly from a Wednesday moved back to Sunday", "click rbtnSemanal\npick cmbDiaIni Domingo",
         "2026-01-07", "2026-01-31", "2026-01-04", 7, "Tienda", "Cajero", ""},
        {"by store, fortnights of 15 days, one store", "pick cmbOrdPor Tienda\nclick rbtnQuincenal\n"
         "pick lkcmbTieDesde 02\npick lkcmbTieHasta 02", "2026-01-01", "2026-02-14", "2026-01-01", 15, "Tienda", "Cajero",
         " AND Tienda = '02'"},
        {"by cashier, months of 30 days, a cashier range", "pick cmbOrdPor Cajero\nclick rbtnMensual\n"
         "pick lkcmbCajDesde 003\npick lkcmbCajHasta 007", "2026-01-01", "2026-02-14", "2026-01-01", 30, "Cajero", "Tienda",
         " AND Cajero BETWEEN '003' AND '007'"},
        {"by store, weekly, only a final seller: sales without one stay", "pick cmbOrdPor Tienda\n"
         "pick lkcmbVenHasta 016", "2026-01-10", "2026-01-30", "2026-01-10", 7, "Tienda", "Cajero",
         " AND (Vendedor <= '016' OR Vendedor IS NULL)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nombre);
        report::CloseAllPreviews();
        sink_->texts.clear();
        // The initial date is set before the final one, and the case's own steps come after both
        // dates.
        const std::string script = "set edtFecIni=" + Fecha(c.desde) + "\nset edtFecFin=" + Fecha(c.hasta) + "\n" +
                                   c.pasos + "\nclick btnPreview";
        auto d = Play(RIngresoXPeriodo, script);
        EXPECT_TRUE(d->Failures().empty()) << d->Failures().front();
        ASSERT_EQ(Previews().size(), 1u);
        const Tabla reporte = LeeReporte(Previews()[0]);
        // Calcula receives the first period's start rather than the typed date, so income on the
        // days moved back is counted too.
        const Tabla sql = Calcula(dir_ / "datos" / "Ingresos.DB", c.inicio, c.hasta, c.dias, c.llave1, c.llave2, c.donde);
        // At least one line, one period total and the grand total must exist; otherwise an empty
        // report would match an empty query.
        ASSERT_GT(sql.size(), 3u) << "the case selects some income";
        EXPECT_EQ(reporte, sql) << Previews()[0];
        // The heading shows the two-digit day of the first period's start, e.g. "del  04/" in the
        // moved-back weekly case.
        EXPECT_NE(Previews()[0].find("del  " + std::string(c.inicio).substr(8, 2) + "/"), std::string::npos)
            << "the heading shows the first period's start";
    }
}

class IncomePeriodSmall : public ConTemporales {
protected:
    // Each test starts with two stores, two users and an empty FecEst, then fills only the income
    // rows it needs.
    void SetUp() override {
        ReportTest::SetUp();
        Fill(tables::Tiendas(), {Row{"01", "Centro", "", "", ""}, Row{"02", "Norte", "", "", ""}});
        Fill(tables::Usuarios(), {Row{"001", "Ana", "Ana", "01", "C"}, Row{"013", "Raúl", "Raúl", "01", "D"}});
        Fill(tables::FecEst(), {});
    }
};

// Income at 00:00:00 on a period's first day, and in its last second, was in no period.
TEST_F(IncomePeriodSmall, IncomeAtMidnightAndInTheLastSecondCountsInItsPeriod) {
    // Row 4 has Doc_Zod 'S' and is left out. Day 3 then holds only row 2: Ventas 50 + Descuentos 5
    // gives gross 5500 and total 5000. The grand total is 100+50+30 = 180, i.e. 18000, and gross
    // adds the 5 of discount for 18500.
    Fill(tables::Ingresos(), {Row{"01", "01", "1", "001", "013", "2026-03-02 00:00:00", 100.0, 16.0, 0.0, "N"},
                              Row{"01", "01", "2", "001", "013", "2026-03-03 23:59:59", 50.0, 8.0, 5.0, "N"},
                              Row{"01", "01", "3", "001", "013", "2026-03-04 00:00:00", 30.0, 0.0, 0.0, "N"},
                              Row{"01", "01", "4", "001", "013", "2026-03-03 12:00:00", 70.0, 0.0, 0.0, "S"}});
    Play(RIngresoXPeriodo, "set edtFecIni=02/03/2026\nset edtFecFin=04/03/2026\nclick btnPreview");
    ASSERT_EQ(Previews().size(), 1u);
    const Tabla esperado{{"2026-03-02 01 001 013", {10000, 0, 1600, 10000}},
                         {"2026-03-03 01 001 013", {5500, 500, 800, 5000}},
                         {"2026-03-04 01 001 013", {3000, 0, 0, 3000}},
                         {"2026-03-02", {10000, 0, 1600, 10000}},
                         {"2026-03-03", {5500, 500, 800, 5000}},
                         {"2026-03-04", {3000, 0, 0, 3000}},
                         {"", {18500, 500, 2400, 18000}}};
    EXPECT_EQ(LeeReporte(Previews()[0]), esperado) << Previews()[0];
}

// Only a final store: the first store becomes the lower bound, shown in the heading.
TEST_F(IncomePeriodSmall, OnlyAFinalStoreStartsTheRangeAtTheFirstStore) {
    // Store 03 is beyond the final store 02, so the total is 100+40 = 140, i.e. 14000. Only row 1
    // carries tax, giving 1600.
    Fill(tables::Ingresos(), {Row{"01", "01", "1", "001", "", "2026-03-02 10:00:00", 100.0, 16.0, 0.0, "N"},
                              Row{"02", "01", "2", "001", "", "2026-03-02 11:00:00", 40.0, 0.0, 0.0, "N"},
                              Row{"03", "01", "3", "001", "", "2026-03-02 12:00:00", 70.0, 0.0, 0.0, "N"}});
    Play(RIngresoXPeriodo, "set edtFecIni=02/03/2026\nset edtFecFin=02/03/2026\npick lkcmbTieHasta 02\n"
                           "click btnPreview\nclick btnPreview");
    ASSERT_EQ(Previews().size(), 1u) << "the second click brings the open preview forward";
    EXPECT_EQ(LeeReporte(Previews()[0]).at(""), (Cifras{14000, 0, 1600, 14000})) << Previews()[0];
    EXPECT_TRUE(std::regex_search(Previews()[0], std::regex(R"(Tiendas:\s+desde\s+01\s+hasta\s+02)"))) << Previews()[0];
}

// The starting weekday moves the first period back only while a weekly summary by period is
// asked for; another order, another summary or a range of two weeks drops it.
TEST_F(IncomePeriodSmall, TheStartingWeekdayAppliesOnlyToAWeeklySummaryByPeriod) {
    Fill(tables::Ingresos(), {});
    struct Case {
        const char* nombre;
        const char* despues;  // after choosing Sunday for a range from Wednesday 4 March
        const char* inicio;
    };
    // 4 March 2026 is a Wednesday, and the Sunday before it is 1 March. The 4–12 range keeps the
    // move in the weekly-by-period case; each other case shows the typed 04/mar instead.
    const Case cases[] = {
        {"weekly by period", "", "01/mar/2026"},
        {"ordered by store", "pick cmbOrdPor Tienda", "04/mar/2026"},
        {"daily", "click rbtnDiario", "04/mar/2026"},
        {"a range of two weeks", "set edtFecFin=20/03/2026", "04/mar/2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nombre);
        report::CloseAllPreviews();
        sink_->texts.clear();
        auto d = Play(RIngresoXPeriodo, std::string("set edtFecIni=04/03/2026\nset edtFecFin=12/03/2026\n"
                                                    "click rbtnSemanal\npick cmbDiaIni Domingo\n") +
                                            c.despues + "\nclick btnPreview");
        EXPECT_TRUE(d->Failures().empty()) << d->Failures().front();
        ASSERT_EQ(Previews().size(), 1u);
        EXPECT_TRUE(std::regex_search(Previews()[0], std::regex(std::string(R"(del\s+)") + c.inicio))) << Previews()[0];
    }
}

TEST_F(IncomePeriodSmall, TheGroupingTableIsGoneAfterEveryWayOut) {
    Fill(tables::Ingresos(), {Row{"01", "01", "1", "001", "", "2026-03-02 10:00:00", 100.0, 16.0, 0.0, "N"}});
    // Uses the way-out check from way_out.h for the period report, naming its .QR2 and the
    // tblgrupo prefix of the tables that must not remain.
    NingunaTablaQueda(RIngresoXPeriodo, "set edtFecIni=02/03/2026\nset edtFecFin=02/03/2026", "RIngXPer.QR2",
                      {"tblgrupo"}, false);
}

// Keeps the grouping tables present while a preview shows; optionally holds the preview open
// until told.
class SinkQueEspera : public CaptureSink {
public:
    // A value of -1 for avisa or espera means that step is skipped. Show records the report text,
    // snapshots the grouping tables while the preview is up, signals avisa, then blocks on espera,
    // keeping the run inside its preview.
    SinkQueEspera(std::string folder, std::function<std::vector<std::string>()> tablas, int avisa = -1, int espera = -1)
        : CaptureSink(std::move(folder)), tablas_(std::move(tablas)), avisa_(avisa), espera_(espera) {}
    void Show(report::PreviewForm& form) override {
        CaptureSink::Show(form);
        tablas = tablas_();
        char b = 1;
        // A failed write skips the wait, so a broken pipe cannot leave the run blocked forever.
        if (avisa_ >= 0 && write(avisa_, &b, 1) != 1) return;
        if (espera_ >= 0 && read(espera_, &b, 1) != 1) return;
    }
    std::vector<std::string> tablas;

private:
    std::function<std::vector<std::string>()> tablas_;
    int avisa_, espera_;
};

// Two stations previewing at once: each builds and reads a grouping table of its own.
TEST_F(IncomePeriodSmall, TwoRunsAtOnceUseTwoTables) {
    Fill(tables::Ingresos(), {Row{"01", "01", "1", "001", "", "2026-03-02 10:00:00", 100.0, 16.0, 0.0, "N"},
                              Row{"02", "01", "2", "001", "", "2026-03-02 11:00:00", 40.0, 0.0, 0.0, "N"}});
    // listo carries "my preview is showing" from child to parent; suelta carries "finish now" from
    // parent to child.
    int listo[2], suelta[2];
    ASSERT_EQ(pipe(listo), 0);
    ASSERT_EQ(pipe(suelta), 0);
    const std::string fechas = "set edtFecIni=02/03/2026\nset edtFecFin=02/03/2026\n";
    auto grupos = [this] { return Temporales({"tblgrupo"}); };
    // The child previews store 01 and waits inside Show. While it waits, its grouping table exists
    // during the whole parent run. Its exit code reports whether its own total was 10000.
    const pid_t otra = fork();
    if (otra == 0) {
        // The child writes its captures to a folder of its own, so the two sinks' files do not
        // mix.
        auto sink = std::make_shared<SinkQueEspera>(dir_.string() + "/otra", grupos, listo[1], suelta[0]);
        fs::create_directories(dir_ / "otra");
        report::SetPreviewSink(sink);
        Play(RIngresoXPeriodo, fechas + "pick lkcmbTieDesde 01\npick lkcmbTieHasta 01\nclick btnPreview\nclick btnCancelar");
        const bool bien = sink->texts.size() == 1 && LeeReporte(sink->texts[0])[""] == Cifras{10000, 0, 1600, 10000};
        _exit(bien ? 0 : 1);
    }
    char b;
    // Blocks until the child's preview is up; only then does the parent start its own run.
    ASSERT_EQ(read(listo[0], &b, 1), 1);
    auto sink = std::make_shared<SinkQueEspera>(dir_.string(), grupos);
    report::SetPreviewSink(sink);
    Play(RIngresoXPeriodo, fechas + "pick lkcmbTieDesde 02\npick lkcmbTieHasta 02\nclick btnPreview\nclick btnCancelar");
    // Releases the child only after the parent's run has ended, so the two runs overlapped the
    // whole time.
    ASSERT_EQ(write(suelta[1], &b, 1), 1);
    int status = 0;
    waitpid(otra, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other station's report had its own figures";
    for (int fd : {listo[0], listo[1], suelta[0], suelta[1]}) close(fd);
    ASSERT_EQ(sink->texts.size(), 1u);
    EXPECT_EQ(LeeReporte(sink->texts[0])[""], (Cifras{4000, 0, 0, 4000})) << sink->texts[0];
    // The parent's snapshot, taken during its own preview, saw two grouping tables: the child's
    // and a second name for this run.
    EXPECT_EQ(sink->tablas, (std::vector<std::string>{"tblGrupo.DB", "tblGrupo2.DB"}));
    EXPECT_TRUE(Temporales({"tblgrupo"}).empty());
}

// The period table was one for all stations: a station refilling it while another read it
// mixed their periods, and holding it kept the other waiting. Another station holding its own
// period table now neither stops this run nor leaves a temporary table behind.
TEST_F(IncomePeriodSmall, ARunWhileAnotherStationHoldsItsPeriodTableGoesOn) {
    Fill(tables::Ingresos(), {Row{"01", "01", "1", "001", "", "2026-03-02 10:00:00", 100.0, 16.0, 0.0, "N"}});
    // A child process opens FecEst of this alias exclusively and keeps it until Suelta.
    OtraEstacion otra("RazirWin10", "FecEst");
    ASSERT_TRUE(otra.Sostiene());
    for (auto entry : {RIngresoXPeriodo, RIngresoSemanal}) {
        sink_->texts.clear();
        report::CloseAllPreviews();
        auto d = Play(entry, "set edtFecIni=02/03/2026\nclick btnPreview", "01", "Tienda Centro");
        EXPECT_EQ(Previews().size(), 1u);
        EXPECT_TRUE(d->Messages().empty()) << d->Messages()[0].request.text;
        // After each entry's run, neither grouping nor final temporary tables remain.
        EXPECT_TRUE(Temporales({"tblgrupo", "tblfinal"}).empty());
    }
    // Suelta returns true only if the child held the table to the end without error, confirming
    // both runs happened while it was held.
    EXPECT_TRUE(otra.Suelta());
}

}  // namespace
