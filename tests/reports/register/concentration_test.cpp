// The weekly grid of concentrated registers played as a user: the state of every register and
// day of generated weeks against SQLite reading the movement and note files on its own, and a
// small week of the cells that used to go wrong (a movement dated with a time of day, another
// store's register of the same code, a table left behind by every run).
#include <sqlite3.h>

#include <map>
#include <regex>
#include <sstream>
#include <vector>

#include "platform/1_text/format.h"
#include "platform/6_schema/tables.h"
#include "tests/reports/register/day_rows.h"
#include "tests/reports/report_fixture.h"

extern "C" void RCajasConcen(const char*, const char*, bool);

namespace {

using Row = db::BatchWriter::Row;
// Register → the state of each of the seven days.
using Rejilla = std::map<std::string, std::vector<std::string>>;

constexpr const char* kSi = "Si";
constexpr const char* kNo = "No";
constexpr const char* kSin = "No existe archivo";
const text::TDateTime kDomingo = text::EncodeDate(2026, 1, 25);

// The week of Wednesday 28 January 2026 chosen through the calendar, then `pasos`.
std::string Semana(const std::string& pasos) {
    return "focus edtFecIni\npress F2\nset spnAnio=2026\npick cmbMes enero\npick cmbDia 28\nclick btnAceptar\n" + pasos;
}

// The grid as printed: a register's code, then its seven states.
Rejilla Impresa(const std::string& texto) {
    Rejilla out;
    const std::regex fila(R"(^(\d\d)\s+((Si|No existe archivo|No)\b.*)$)"), estado(R"(No existe archivo|Si|No)");
    std::istringstream lineas(texto);
    std::smatch m;
    for (std::string l; std::getline(lineas, l);) {
        if (!std::regex_match(l, m, fila)) continue;
        const std::string resto = m[2];
        auto& dias = out[m[1]];
        for (std::sregex_iterator i(resto.begin(), resto.end(), estado), fin; i != fin; ++i) dias.push_back(i->str());
    }
    return out;
}

// The rows of `sql` over the table file `archivo` ("$T" stands for the table inside it), or
// nothing when there is no file.
std::vector<std::vector<std::string>> Lee(const fs::path& archivo, std::string sql) {
    std::vector<std::vector<std::string>> filas;
    if (!fs::exists(archivo)) return filas;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(archivo.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    auto consulta = [&](const std::string& texto) {
        std::vector<std::vector<std::string>> r;
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, texto.c_str(), -1, &st, nullptr), SQLITE_OK) << texto << sqlite3_errmsg(db);
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            auto& f = r.emplace_back();
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const auto* t = sqlite3_column_text(st, c);
                f.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
            }
        }
        sqlite3_finalize(st);
        return r;
    };
    const auto tabla = consulta("SELECT name FROM sqlite_master WHERE type = 'table' LIMIT 1");
    if (auto p = sql.find("$T"); p != std::string::npos && !tabla.empty()) sql.replace(p, 2, "\"" + tabla[0][0] + "\"");
    filas = consulta(sql);
    sqlite3_close(db);
    return filas;
}

// The grid computed from the files: movements of the register and store on the day, else
// notes of the register in the day's notes file.
Rejilla Calcula(const fs::path& datos, const std::string& tienda, bool porTienda) {
    Rejilla out;
    for (const auto& f : Lee(datos / "Cajas.DB", "SELECT Caja FROM $T WHERE Tienda = '" + tienda + "' ORDER BY Caja")) {
        const std::string caja = f[0];
        for (int d = 0; d < 7; ++d) {
            const std::string dia = text::FormatDateTime("yyyy'-'mm'-'dd", kDomingo + d);
            const bool movimientos = !Lee(datos / "MovProd.DB", "SELECT 1 FROM $T WHERE Tienda = '" + tienda +
                                                                     "' AND Caja = '" + caja + "' AND date(Fecha) = '" +
                                                                     dia + "' LIMIT 1").empty();
            const std::string notas = tables::DayFileName(tables::DayKind::Ventas, porTienda ? tienda : caja, kDomingo + d);
            const bool conNotas = !Lee(datos / (notas + ".DB"), "SELECT 1 FROM $T WHERE Caja = '" + caja + "' LIMIT 1").empty();
            out[caja].push_back(movimientos ? kSi : conNotas ? kNo : kSin);
        }
    }
    return out;
}

class CajasConcentradas : public ReportTest {};

TEST_F(CajasConcentradas, TheGridOfAGeneratedWeekEqualsTheFilesReadOnTheirOwn) {
    for (bool porTienda : {false, true}) {
        // Thursday 22 to Tuesday 27: the week holds concentrated days, the last day left
        // unconcentrated on each store's first register, and four days without files.
        razir::demo::Options o;
        o.stores = 2;
        o.registers = 2;
        o.products = 40;
        o.days = 6;
        o.from = text::EncodeDate(2026, 1, 22);
        o.filesPerStore = porTienda;
        fs::remove_all(dir_ / "datos");
        razir::demo::Generate(o, dir_ / "datos");
        config_.ArchivosPorTienda = porTienda;
        for (int s = 0; s < o.stores; ++s) {
            const std::string tienda = razir::demo::StoreCode(s);
            SCOPED_TRACE(std::string(porTienda ? "files per store" : "files per register") + ", store " + tienda);
            report::CloseAllPreviews();
            const size_t antes = Previews().size();
            Play(RCajasConcen, Semana("pick lkcmbTiendas " + tienda + "\nclick btnPreview"));
            ASSERT_EQ(Previews().size(), antes + 1);
            const std::string& texto = Previews().back();
            const Rejilla esperada = Calcula(dir_ / "datos", tienda, porTienda);
            ASSERT_EQ(esperada.size(), 2u);
            EXPECT_EQ(Impresa(texto), esperada) << texto;
            // Every state occurs, so the comparison is not of a uniform grid.
            for (const char* e : {kSi, kNo, kSin}) EXPECT_NE(texto.find(std::string("  ") + e + " "), std::string::npos) << e;
            EXPECT_NE(texto.find("25/01/2026"), std::string::npos) << "the week opens on Sunday\n" << texto;
            EXPECT_NE(texto.find("31/01/2026"), std::string::npos) << "and ends on Saturday\n" << texto;
        }
    }
}

// One store's week (files kept per store): store 01 with registers 01 and 02, store 02 with a
// register 01 of its own, store 03 without registers.
class CajasConcentradasCasos : public CajasConcentradas {
protected:
    void SetUp() override {
        CajasConcentradas::SetUp();
        config_.ArchivosPorTienda = true;
        Fill(tables::Tiendas(), {Row{"01", "Centro", "Madero 12", "México", ""}, Row{"02", "Norte", "", "", ""},
                                 Row{"03", "Sur", "", "", ""}});
        Fill(tables::Cajas(), {Row{"01", "01", "Caja uno", "", 0, "", 0, 0, 0},
                               Row{"01", "02", "Caja dos", "", 0, "", 0, 0, 0},
                               Row{"02", "01", "Caja del norte", "", 0, "", 0, 0, 0}});
        const auto mov = tables::MovProd();
        auto movimiento = [&](int64_t folio, const char* tienda, const char* caja, text::TDateTime dia) {
            return Fila(mov, {{"Folio", folio}, {"Tienda", tienda}, {"Caja", caja}, {"Producto", "P1"},
                              {"Fecha", text::FormatDateTime("yyyy'-'mm'-'dd", dia)}, {"TipoMov", int64_t{2}}});
        };
        Fill(mov, {movimiento(1, "01", "01", kDomingo), movimiento(2, "02", "01", kDomingo + 1),
                   movimiento(3, "01", "02", kDomingo + 3)});
        // The point of sale may write the movement's date with the time it concentrated.
        Lee(dir_ / "datos" / "MovProd.DB", "UPDATE $T SET Fecha = '2026-01-25 15:30:00' WHERE Folio = 1");
        auto notas = [&](text::TDateTime dia, std::initializer_list<const char*> cajas) {
            const auto v = tables::DayTable(tables::DayKind::Ventas, tables::DayFileStem("01", dia));
            db::BatchWriter w((dir_ / "datos" / v.name).string(), v);  // the day table's name has its ".DB"
            int n = 0;
            for (const char* c : cajas) w.Append(Fila(v, {{"Nota", "000000" + std::to_string(++n)}, {"Caja", c}, {"Status", "N"}}));
            w.Commit();
        };
        notas(kDomingo + 1, {"01"});
        notas(kDomingo + 2, {"02"});
    }
};

TEST_F(CajasConcentradasCasos, EachCellSaysWhatTheFilesHold) {
    const struct {
        const char* tienda;
        Rejilla rejilla;
        const char* que;
    } casos[] = {
        {"01",
         {{"01", {kSi, kNo, kSin, kSin, kSin, kSin, kSin}}, {"02", {kSin, kSin, kNo, kSi, kSin, kSin, kSin}}},
         "regression: Sunday's movement dated with a time of day was not found; Monday's movement is store 02's "
         "register 01; Tuesday's file holds only register 02's notes; Wednesday has movements and no file"},
        {"03", {}, "a store without registers: an empty grid"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        report::CloseAllPreviews();
        const size_t antes = Previews().size();
        Play(RCajasConcen, Semana(std::string("pick lkcmbTiendas ") + c.tienda + "\nclick btnPreview"));
        ASSERT_EQ(Previews().size(), antes + 1);
        EXPECT_EQ(Impresa(Previews().back()), c.rejilla) << Previews().back();
    }
}

// Regression: every run created a new table under the next free name and only the last one
// was deleted with the dialog. Another station's "CajConcen" stays as it was.
TEST_F(CajasConcentradasCasos, RunsLeaveNoTableBehindAndAnotherStationsIsKept) {
    const db::TableDef ajena{"CajConcen", {{"Caja", db::FieldType::String, 2, false}}, {}};
    Fill(ajena, {Row{"99"}});
    Play(RCajasConcen, Semana("click btnPreview\nclose VistaPrevia\nclick btnPreview\nclose VistaPrevia\nclick btnPreview"));
    ASSERT_GE(Previews().size(), 1u);
    EXPECT_EQ(Impresa(Previews().back()).size(), 2u) << Previews().back();
    std::vector<std::string> tablas;
    for (const auto& e : fs::directory_iterator(dir_ / "datos"))
        if (e.path().filename().string().rfind("CajConcen", 0) == 0) tablas.push_back(e.path().filename().string());
    EXPECT_EQ(tablas, std::vector<std::string>{"CajConcen.DB"});
    const auto filas = Lee(dir_ / "datos" / "CajConcen.DB", "SELECT Caja FROM $T");
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0][0], "99");
}

}  // namespace
