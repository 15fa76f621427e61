// Weekly income: every cell of the hour-by-day grid, the day totals and the week's total
// against SQLite reading the same Ingresos file on its own; the hours a range gives rows to;
// the day captions across a month's end; the hour and grid tables gone after every way out.
#include <sqlite3.h>

#include <map>
#include <regex>
#include <sstream>

#include "host/razir/demo/generator.h"
#include "platform/6_schema/tables.h"
#include "tests/reports/income/way_out.h"

extern "C" {
// Entry point of the weekly income report; each test hands it to Play with a script of dialog
// steps, a store key and a store name.
void RIngresoSemanal(const char*, const char*, bool);
}

namespace {

using Row = db::BatchWriter::Row;
// "hour day" (day 0 to 6) -> cents of a cell that is not zero; "T day" -> the day's total;
// "T" -> the week's.
using Cuadro = std::map<std::string, long long>;

// Keeps only digits and minus signs and reads the result as whole cents, which holds because every
// amount has exactly two decimals: "$-1,234.50" gives "-123450", that is -123450 cents. A string
// with no digits makes std::stoll throw.
long long Centavos(const std::string& s) {
    std::string d;
    for (char c : s)
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '-') d += c;
    return std::stoll(d);
}

struct Leido {
    Cuadro cuadro;
    std::vector<int> horas;  // the grid's rows
};

// Reads the preview line by line. An hour row is "HH:00" followed by eight amounts: the seven days
// and a row total that is not stored. The Total row gives seven day totals and the week's total.
// Zero cells and zero day totals are left out of the map, while "T" is always set, so the map
// lines up with what Calcula groups.
Leido LeeReporte(const std::string& text) {
    static const std::string money = R"(\s+\$([-\d,]+\.\d\d))";
    std::string ocho;
    // Eight copies of the money pattern, each amount preceded by whitespace and a dollar sign.
    for (int i = 0; i < 8; ++i) ocho += money;
    static const std::regex fila("^(\\d\\d):00" + ocho);
    static const std::regex total("^Total" + ocho);
    Leido l;
    std::istringstream in(text);
    for (std::string linea; std::getline(in, linea);) {
        std::smatch m;
        if (std::regex_search(linea, m, fila)) {
            // std::stoi turns "08" into 8, so keys read like "8 3", matching the integer hour cast
            // in Calcula's SQL.
            const int h = std::stoi(m[1]);
            l.horas.push_back(h);
            for (int d = 0; d < 7; ++d)
                if (const long long c = Centavos(m[d + 2]); c != 0)
                    l.cuadro[std::to_string(h) + " " + std::to_string(d)] = c;
        } else if (std::regex_search(linea, m, total)) {
            for (int d = 0; d < 7; ++d)
                if (const long long c = Centavos(m[d + 1]); c != 0) l.cuadro["T " + std::to_string(d)] = c;
            // m[8] is the eighth amount of the Total line, the week's total.
            l.cuadro["T"] = Centavos(m[8]);
        }
    }
    return l;
}

// The grid straight from the file: income of the seven days from `desde` whose time of day is
// from `ini` up to, not including, `fin` ("24:00:00" for the whole last minute).
Cuadro Calcula(const fs::path& ingresos, const std::string& desde, const std::string& ini, const std::string& fin,
               const std::string& donde) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(ingresos.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Day index within the week is the whole days between the income's date and `desde`. With
    // `desde` 2026-04-29, an income on 2026-05-01 lands on day 2.
    const std::string dia = "CAST(julianday(substr(Fecha, 1, 10)) - julianday('" + desde + "') AS INTEGER)";
    // All three queries share this filter. It keeps the seven dates from `desde` and compares the
    // time of day as "HH:MM:SS" text, so "24:00:00" sorts after every real time and keeps
    // 23:59:59. It also keeps income whose Doc_Zod is not 'S', plus the case's own extra condition
    // in `donde`.
    const std::string filtro = " FROM Ingresos WHERE substr(Fecha, 1, 10) BETWEEN '" + desde + "' AND date('" + desde +
                               "', '+6 days') AND substr(Fecha, 12, 8) >= '" + ini + "' AND substr(Fecha, 12, 8) < '" +
                               fin + "' AND (Doc_Zod IS NULL OR Doc_Zod <> 'S')" + donde;
    // Three groupings are joined with UNION ALL: hour-and-day cells, day totals keyed "T d", and
    // one week total keyed "T". Sums are rounded to cents to match Centavos, and hours are cast to
    // integers so "08" keys as "8".
    const std::string sql = "SELECT CAST(substr(Fecha, 12, 2) AS INTEGER) || ' ' || " + dia +
                            " AS k, ROUND(SUM(Ventas) * 100)" + filtro + " GROUP BY k UNION ALL SELECT 'T ' || " + dia +
                            " AS k, ROUND(SUM(Ventas) * 100)" + filtro + " GROUP BY k UNION ALL SELECT 'T', " +
                            "ROUND(SUM(Ventas) * 100)" + filtro;
    Cuadro t;
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql << sqlite3_errmsg(db);
    // The week-total row comes back even when nothing matched, and its NULL sum reads as 0 through
    // sqlite3_column_int64. The loop is skipped when prepare leaves `st` null.
    while (st && sqlite3_step(st) == SQLITE_ROW)
        t[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = sqlite3_column_int64(st, 1);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return t;
}

// Plain report fixture; its single test generates its own demo data into the data folder.
class WeeklyIncome : public ReportTest {};

TEST_F(WeeklyIncome, EveryCellAndTotalOfAKnownWeekMatchTheIncomeFile) {
    razir::demo::Options o;
    o.stores = 3;
    o.registers = 2;
    o.products = 60;
    o.days = 20;
    // Twenty days from 20 April 2026 reach 9 May, so every week the cases start (21, 22, 27 and 29
    // April) lies wholly inside the generated income.
    o.from = text::EncodeDate(2026, 4, 20);
    razir::demo::Generate(o, dir_ / "datos");
    struct Case {
        const char* nombre;
        const char* pasos;
        const char* desde;  // ISO
        const char* ini;    // hours typed
        const char* fin;
        const char* finSql;  // first instant not counted
        std::vector<int> horas;
        const char* donde;
        const char* columnas = "";  // the day captions, when the case checks them
    };
    // Hours 0 to 23, the rows a whole-day range should produce.
    std::vector<int> todas(24);
    for (int h = 0; h < 24; ++h) todas[h] = h;
    const Case cases[] = {
        {"a week across a month's end, the whole day", "", "2026-04-29", "00:00", "23:59", "24:00:00", todas, "",
         "Mie 29/abr +Jue 30/abr +Vie 01/may +Sab 02/may +Dom 03/may +Lun 04/may +Mar 05/may"},
        {"mornings of one store", "pick lkcmbTiendas 02", "2026-04-21", "08:00", "13:59", "13:59:00",
         {8, 9, 10, 11, 12, 13}, " AND Tienda = '02'"},
        {"six full hours of one cashier", "pick lkcmbCajero 005", "2026-04-22", "08:00", "14:00", "14:00:00",
         {8, 9, 10, 11, 12, 13}, " AND Cajero = '005'"},
        {"from half past nine, one seller", "pick lkcmbVendedor 014", "2026-04-27", "09:30", "18:00", "18:00:00",
         {9, 10, 11, 12, 13, 14, 15, 16, 17}, " AND Vendedor = '014'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nombre);
        report::CloseAllPreviews();
        sink_->texts.clear();
        const std::string d = c.desde;
        // The ISO date is turned into the dialog's day/month/year form: "2026-04-29" becomes
        // "29/04/2026".
        const std::string script = "set edtFecIni=" + d.substr(8, 2) + "/" + d.substr(5, 2) + "/" + d.substr(0, 4) +
                                   "\nset edtHoraIni=" + c.ini + "\nset edtHoraFin=" + c.fin + "\n" + c.pasos +
                                   "\nclick btnPreview";
        auto driver = Play(RIngresoSemanal, script, "01", "Tienda Centro");
        EXPECT_TRUE(driver->Failures().empty()) << driver->Failures().front();
        ASSERT_EQ(Previews().size(), 1u);
        const Leido l = LeeReporte(Previews()[0]);
        // The typed start hour gets ":00" seconds so it compares with the time part of Fecha. With
        // "09:30", the 9 row counts only income from 09:30:00 on, yet still appears among the
        // rows.
        const Cuadro sql = Calcula(dir_ / "datos" / "Ingresos.DB", c.desde, std::string(c.ini) + ":00", c.finSql, c.donde);
        // Guards against a filter that selects nothing, which would make two empty grids compare
        // equal.
        ASSERT_GT(sql.size(), 10u) << "the case selects some income";
        EXPECT_EQ(l.cuadro, sql) << Previews()[0];
        EXPECT_EQ(l.horas, c.horas) << Previews()[0];
        // An empty `columnas` pattern matches any text, so only the month's-end case checks its
        // captions.
        EXPECT_TRUE(std::regex_search(Previews()[0], std::regex(c.columnas))) << Previews()[0];
    }
}

class WeeklySmall : public ConTemporales {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        // One store, two users and an empty FecEst table; only the four Ingresos rows below feed
        // the grid.
        Fill(tables::Tiendas(), {Row{"01", "Centro", "", "", ""}});
        Fill(tables::Usuarios(), {Row{"001", "Ana", "Anita", "01", "C"}, Row{"013", "Raúl", "Rulo", "01", "D"}});
        Fill(tables::FecEst(), {});
        // Monday 2 to Sunday 8 March 2026.
        Fill(tables::Ingresos(), {Row{"01", "01", "1", "001", "013", "2026-03-02 00:00:00", 100.0, 16.0, 0.0, "N"},
                                  Row{"01", "01", "2", "001", "013", "2026-03-08 23:59:59", 50.0, 8.0, 0.0, "N"},
                                  Row{"01", "01", "3", "001", "013", "2026-03-04 12:00:00", 70.0, 0.0, 0.0, "S"},
                                  Row{"01", "01", "4", "001", "013", "2026-03-09 00:00:00", 30.0, 0.0, 0.0, "N"}});
    }
};

// The last minute of the day was lost (slots ended a second before the final hour); midnight
// opens the week; documents of the administrative system are not income.
TEST_F(WeeklySmall, MidnightAndTheLastSecondCountDocumentsOfTheAdministrativeSystemDoNot) {
    auto d = Play(RIngresoSemanal, "set edtFecIni=02/03/2026\nset edtHoraIni=00:00\nset edtHoraFin=23:59\n"
                                   "pick lkcmbCajero 001\npick lkcmbVendedor 013\nclick btnPreview",
                  "01", "Tienda Centro");
    EXPECT_TRUE(d->Failures().empty()) << d->Failures().front();
    ASSERT_EQ(Previews().size(), 1u);
    // From the four rows: 100.00 at Monday midnight is cell "0 0" and 50.00 at Sunday 23:59:59 is
    // cell "23 6". The 70.00 row marked "S" is dropped, and the 30.00 of Monday 9 March falls
    // outside the week. The week therefore totals 150.00, or 15000 cents.
    const Cuadro esperado{{"0 0", 10000}, {"23 6", 5000}, {"T 0", 10000}, {"T 6", 5000}, {"T", 15000}};
    EXPECT_EQ(LeeReporte(Previews()[0]).cuadro, esperado) << Previews()[0];
    // The header names cashier and seller by key, followed by the third field of their Usuarios
    // row.
    EXPECT_TRUE(std::regex_search(Previews()[0], std::regex(R"(Cajero:\s+001\s+Anita\s+Vendedor:\s+013\s+Rulo)")))
        << Previews()[0];
}

TEST_F(WeeklySmall, AStartHourAfterTheEndIsToldWhereItWasTyped) {
    // The focus step takes the cursor off the end-hour field before Cancel; the test expects
    // exactly one message, with this text.
    auto d = Play(RIngresoSemanal, "set edtHoraIni=14:00\nset edtHoraFin=09:00\nfocus edtTitReporte\nclick btnCancelar",
                  "01", "Tienda Centro");
    ASSERT_EQ(d->Messages().size(), 1u);
    EXPECT_EQ(d->Messages()[0].request.text, "La hora inicial no debe ser mayor que la hora final");
}

TEST_F(WeeklySmall, TheHourAndGridTablesAreGoneAfterEveryWayOut) {
    // Prefixes are lower case because Temporales lower-cases file names before comparing. `true`
    // because this dialog stays open after printing, so the print case ends with Cancel.
    NingunaTablaQueda(RIngresoSemanal, "set edtFecIni=02/03/2026", "RIngSem.QR2", {"tblgrupo", "tblfinal"}, true);
}

}  // namespace
