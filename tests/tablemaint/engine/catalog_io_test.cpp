// Catalogues in and out of table files: what is exported imports back unchanged under each
// regional setting, existing keys are updated and new ones added, and a bad file changes
// nothing and says which line and why. Checked by reading the table file with SQLite.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/2_db/batch.h"
#include "platform/6_schema/tables.h"
#include "tablemaint/engine/catalog_io.h"
#include "tests/file_contents.h"
#include "tests/regional_settings.h"

namespace {

namespace fs = std::filesystem;
using tablemaint::ExportaCatalogo;
using tablemaint::ImportaCatalogo;

// Each test gets its own temporary folder holding two seeded tables. Their values exercise CSV
// quoting and the regional formats: quotes and commas inside text, multibyte letters, a null date,
// negative and fractional numbers, and "T"/"F" flags.
class CatalogIo : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "catalogos.XXXXXX").string();
        dir_ = mkdtemp(tmpl.data());
        db::BatchWriter w(File("Politicas"), tables::Politicas());
        w.Append({"01", "OF1", "Oferta \"verano\", 2×1", "7501000000017", "2026-01-31 08:30:00", "2026-02-28 21:00:00", "T", 1234.5, 0.125});
        w.Append({"02", "OF1", "Año nuevo; ñandú", "7501000000024", "2026-12-31 00:00:00", nullptr, "F", -15.25, 3.0});
        w.Commit();
        db::BatchWriter t(File("Tiendas"), tables::Tiendas());
        t.Append({"01", "Centro", "Av. Juárez 1", "Puebla", "2221234567"});
        t.Commit();
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Table files are named table + ".DB" directly inside the folder.
    std::string File(const std::string& table) const { return dir_ + "/" + table + ".DB"; }
    std::string Write(const std::string& name, const std::string& text) const {
        // Binary mode writes "\r\n" exactly as given, so line-ending handling is what gets tested.
        std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
        return dir_ + "/" + name;
    }
    // Every row of a table as text, in key order, read without the data layer.
    std::string Dump(const std::string& table) const {
        sqlite3* db = nullptr;
        sqlite3_open_v2(File(table).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        std::string out;
        const std::string sql = table == "Tiendas" ? "SELECT * FROM Tiendas ORDER BY Tienda"
                                                   : "SELECT * FROM Politicas ORDER BY Tienda, Politica";
        // The callback appends every value followed by "|" and writes NULL as "∅", so a row always
        // ends in "|" and a null differs from empty text.
        sqlite3_exec(db, sql.c_str(), [](void* o, int n, char** v, char**) {
            for (int i = 0; i < n; ++i) *static_cast<std::string*>(o) += (v[i] ? v[i] : "∅") + std::string("|");
            *static_cast<std::string*>(o) += "\n";
            return 0;
        }, &out, nullptr);
        sqlite3_close(db);
        return out;
    }
    std::string dir_;
};

TEST_F(CatalogIo, WhatIsExportedImportsBackUnchangedUnderEachRegionalSetting) {
    const std::string before = Dump("Politicas");
    // For every region and both formats: export the 2 rows, empty the table with raw SQL, import
    // back, and expect 2 new rows and the same dump as before.
    for (const auto& region : tests::kRegions) {
        for (const char* ext : {".csv", ".xlsx"}) {
            const std::string file = dir_ + "/politicas" + ext;
            EXPECT_EQ(ExportaCatalogo(dir_, "Politicas", file, region.settings), 2);
            sqlite3* db = nullptr;
            sqlite3_open(File("Politicas").c_str(), &db);
            // The rows are deleted outside the data layer so that the import has to add them all
            // as new rather than update them.
            sqlite3_exec(db, "DELETE FROM Politicas", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            const auto r = ImportaCatalogo(dir_, "Politicas", file, false, region.settings);
            EXPECT_TRUE(r.escrita && r.rechazadas.empty()) << region.name << ext;
            EXPECT_EQ(r.nuevas, 2);
            EXPECT_EQ(Dump("Politicas"), before) << region.name << ext;
        }
    }
}

TEST_F(CatalogIo, CsvFollowsTheRegionalSeparators) {
    const auto spain = tests::kRegions[1].settings;  // decimal ",", so fields go between ";"
    const std::string file = dir_ + "/p.csv";
    ExportaCatalogo(dir_, "Politicas", file, spain);
    const std::string text = tests::FileContents(file);
    EXPECT_NE(text.find("Tienda;Politica;Descripcio"), std::string::npos) << text;
    // Under that setting the price 1234.5 is written as "1234,5" and the start timestamp as
    // day/month/year with hours and minutes.
    EXPECT_NE(text.find(";1234,5;"), std::string::npos) << text;
    EXPECT_NE(text.find(";31/01/2026 08:30"), std::string::npos) << text;
}

// Headers match fields regardless of case, CRLF and a trailing blank line are accepted, and a
// quoted comma stays inside its cell. Store 01 keeps its address and phone because only the file's
// columns are updated; the new store gets nulls for the columns the file lacks.
TEST_F(CatalogIo, KeysThatExistAreUpdatedInTheFilesColumnsAndNewOnesAdded) {
    const std::string file = Write("t.csv", "tienda,DESCRIPCIO\r\n01,Centro Renovado\r\n02,\"Norte, Monterrey\"\r\n\r\n");
    const auto r = ImportaCatalogo(dir_, "Tiendas", file, false, text::FormatSettings{});
    EXPECT_EQ(r.actualizadas, 1);
    EXPECT_EQ(r.nuevas, 1);
    EXPECT_EQ(Dump("Tiendas"), "01|Centro Renovado|Av. Juárez 1|Puebla|2221234567|\n02|Norte, Monterrey|∅|∅|∅|\n");
}

// Each case either throws runtime_error or returns an unwritten result with rejected rows. Both
// tables are dumped after every case, so a partial write by any case shows up.
TEST_F(CatalogIo, ABadFileChangesNothingAndSaysWhereAndWhy) {
    struct Case {
        const char* what;
        const char* text;
        const char* told;  // in the exception or the rejected row, with its line
    };
    const Case kCases[] = {
        {"empty", "", "está vacío"},
        {"header only", "Tienda,Descripcio\n", "no tiene filas de datos"},
        {"key column missing", "Descripcio\nCentro\n", "falta la columna \"Tienda\""},
        {"unknown column", "Tienda,Gerente\n05,Ana\n", "línea 1: la columna \"Gerente\" no es un campo"},
        {"other separator", "Tienda;Descripcio\n05;Sur\n", "separados por \",\""},
        {"too long", "Tienda,Descripcio\n05,Sur\n06,Una descripción que pasa de los cuarenta caracteres\n",
         "línea 3: columna Descripcio: \"Una descripción que pasa de los cuarenta caracteres\" tiene 51 caracteres"},
        {"key too long", "Tienda,Descripcio\n005,Sur\n", "línea 2: columna Tienda: \"005\" tiene 3 caracteres"},
        {"duplicate key", "Tienda,Descripcio\n05,Sur\n06,Este\n05,Oeste\n", "línea 4: la misma clave ya viene en la línea 2"},
        {"blank key", "Tienda,Descripcio\n,Sur\n", "línea 2: la clave Tienda está vacía"},
        {"more cells than columns", "Tienda,Descripcio\n05,Sur,de más\n", "línea 2: tiene 3 columnas y el encabezado 2"},
        {"open quote", "Tienda,Descripcio\n05,\"Sur\n", "línea 2: unas comillas abiertas"},
        {"not a number", "Tienda,Politica,Precio\n01,OF9,12.50\n01,OF8,doce\n", "línea 3: columna Precio: \"doce\" no es un número"},
        {"not a date", "Tienda,Politica,FecIni\n01,OF9,31/02/2026\n", "línea 2: columna FecIni: \"31/02/2026\" no es una fecha"},
    };
    const std::string tiendas = Dump("Tiendas"), politicas = Dump("Politicas");
    for (const auto& c : kCases) {
        const std::string file = Write("malo.csv", c.text);
        // A case goes to Politicas when its text mentions "Politica" and to Tiendas otherwise.
        const bool policies = std::string(c.text).find("Politica") != std::string::npos;
        std::string told;
        try {
            const auto r = ImportaCatalogo(dir_, policies ? "Politicas" : "Tiendas", file, false, text::FormatSettings{});
            EXPECT_FALSE(r.escrita) << c.what;
            // Rejections are joined as "línea N: motivo" so that they compare like the exception
            // text.
            for (const auto& f : r.rechazadas) told += "línea " + std::to_string(f.linea) + ": " + f.motivo + "\n";
        } catch (const std::runtime_error& e) {
            told = e.what();
        }
        EXPECT_NE(told.find(c.told), std::string::npos) << c.what << ": " << told;
        EXPECT_EQ(Dump("Tiendas"), tiendas) << c.what;
        EXPECT_EQ(Dump("Politicas"), politicas) << c.what;
    }
}

TEST_F(CatalogIo, WithTheGoodRowsOptionTheBadOnesAreLeftInAFileToMend) {
    const std::string file = Write("t.csv", "Tienda,Descripcio\n05,Sur\n006,Este\n07,Oeste\n");
    const auto r = ImportaCatalogo(dir_, "Tiendas", file, true, text::FormatSettings{});
    EXPECT_TRUE(r.escrita);
    EXPECT_EQ(r.nuevas, 2);
    ASSERT_EQ(r.rechazadas.size(), 1u);
    EXPECT_EQ(r.rechazadas[0].linea, 3);
    tablemaint::EscribeRechazadas(file, dir_ + "/rechazadas.csv", r.rechazadas, text::FormatSettings{});
    const std::string rejected = tests::FileContents(dir_ + "/rechazadas.csv");
    EXPECT_NE(rejected.find("Tienda,Descripcio,Motivo\r\n006,Este,\"Línea 3: columna Tienda"), std::string::npos) << rejected;
    EXPECT_EQ(Dump("Tiendas"), "01|Centro|Av. Juárez 1|Puebla|2221234567|\n05|Sur|∅|∅|∅|\n07|Oeste|∅|∅|∅|\n");
}

}  // namespace
