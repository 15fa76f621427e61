// The daily sales summary end to end as the host and a user run it: a demo installation whose
// station is register 02 (a 40-column roll), `razir report RResumenVentaDiaro CAJERO FECHA direct`
// printed at once on its ticket printer, and a client chosen in the customer catalogue library that razir loads by
// name, the roll's text no wider than 40 characters. Figures against SQLite on the day file.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/1_text/utf8.h"
#include "platform/6_schema/tables.h"
#include "tests/file_contents.h"

namespace {

namespace fs = std::filesystem;

// The first value SQLite gives for `sql` on a table file, as text ("" for none).
std::string Sql(const fs::path& archivo, const std::string& sql) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(archivo.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql;
    std::string v;
    if (st && sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
        v = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return v;
}

// "Total   $ 1,234.50" -> 1234.50, from the roll's summary lines.
double Linea(const std::string& texto, const std::string& etiqueta) {
    std::smatch m;
    if (!std::regex_search(texto, m, std::regex("\\n\\s*" + etiqueta + "\\s+\\$?\\s*([\\d,]+(\\.\\d\\d)?)\\s*\\n")))
        return -1;
    std::string n = m[1];
    std::erase(n, ',');
    return std::stod(n);
}

TEST(ResumenVentasDemo, TheHostsDirectCallAndAClientFromTheCatalogueOnTheRoll) {
    const fs::path home = fs::temp_directory_path() / ("razir-resven-demo-" + std::to_string(::getpid()));
    fs::remove_all(home);
    const std::string razir = std::string(RAZIR_BIN_DIR) + "/razir";
    ASSERT_EQ(std::system((razir + " demo " + home.string() + " --days 3 --from 2026-01-29 > /dev/null").c_str()), 0);
    EXPECT_TRUE(fs::exists(home / "out" / "RResumenVentaDiaro.pdf"));
    // The station becomes register 02, whose printer has 40 columns.
    std::string ini = tests::FileContents(home / "razir.ini");
    ini = std::regex_replace(ini, std::regex("\\nCajaActual=01"), "\nCajaActual=02");
    std::ofstream(home / "razir.ini", std::ios::binary) << ini;

    const std::string tabla = "V" + tables::DayFileStem("02", text::EncodeDate(2026, 1, 31));
    const fs::path dia = home / "datos" / (tabla + ".DB");
    const fs::path trabajo = home / "trabajo";
    fs::create_directories(trabajo);
    const std::string directo = "cd " + trabajo.string() + " && RAZIR_HOME=" + home.string() + " " + razir +
                                " report RResumenVentaDiaro '' ";
    // Nothing printed: the exit code says so.
    const int status = std::system((directo + "15/02/2026 direct > /dev/null 2> error.txt").c_str());
    ASSERT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
    EXPECT_FALSE(fs::exists(trabajo / "RResVen40.pdf")) << "a day without its file prints nothing";
    EXPECT_NE(tests::FileContents(trabajo / "error.txt").find("No existe archivo de ventas"), std::string::npos);

    // The roll register's ticket printer is LPT2, which the demo maps to out/tickets.prn.
    const fs::path tickets = home / "out" / "tickets.prn";
    const std::size_t antes = fs::exists(tickets) ? tests::FileContents(tickets).size() : 0;
    ASSERT_EQ(std::system((directo + "31/01/2026 direct > /dev/null 2>&1").c_str()), 0);
    EXPECT_FALSE(fs::exists(trabajo / "RResVen40.pdf"));
    EXPECT_FALSE(fs::exists(trabajo / "RResVen.pdf"));
    // The printer's bytes as text: the blocks' padding and the start and cut sequences out.
    std::string pdf = tests::FileContents(tickets).substr(antes);
    ASSERT_FALSE(pdf.empty()) << "the summary went to the ticket printer";
    std::erase_if(pdf, [](char c) { return c == '\0' || c == '\x1b' || c == '\x1d'; });
    // Direct mode: every note of the register's day, whatever its status; the total is the
    // paid notes', the others are totalled apart.
    const std::string todas = " FROM " + tabla + " WHERE Caja = '02'";
    EXPECT_EQ(Linea(pdf, "Notas"), std::stod(Sql(dia, "SELECT COUNT(*)" + todas))) << pdf;
    EXPECT_NEAR(Linea(pdf, "Total pagadas"), std::stod(Sql(dia, "SELECT SUM(TotDoc)" + todas + " AND Status = 'N'")),
                0.005) << pdf;
    EXPECT_NEAR(Linea(pdf, "Canceladas\\s+\\d+"),
                std::stod(Sql(dia, "SELECT IFNULL(SUM(TotDoc), 0)" + todas + " AND Status = 'C'")), 0.005) << pdf;

    // A client chosen in the catalogue: that client's paid notes only, 40 columns wide.
    const std::string cliente = Sql(dia, "SELECT ClaveCli" + todas + " AND Status = 'N' AND ClaveCli IS NOT NULL"
                                         " GROUP BY ClaveCli ORDER BY COUNT(*) DESC, ClaveCli LIMIT 1");
    ASSERT_FALSE(cliente.empty());
    const std::string nombre =
        Sql(home / "datos" / "Clientes.DB", "SELECT Nombre FROM Clientes WHERE ClaveCli = '" + cliente + "'");
    const fs::path txt = home / "cliente40.txt";
    const std::string cmd = "RAZIR_HOME=" + home.string() + " " + razir +
                            " report RResumenVentaDiaro --set edtFecDesde=31/01/2026 --focus edtClaveClie"
                            " --press F2 --set edtBuscar=" + cliente + " --click btnAceptar --out " + txt.string() +
                            " > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const std::string t = tests::FileContents(txt);
    const std::string suyas = todas + " AND Status = 'N' AND ClaveCli = '" + cliente + "'";
    EXPECT_EQ(Linea(t, "Notas"), std::stod(Sql(dia, "SELECT COUNT(*)" + suyas))) << t;
    EXPECT_NEAR(Linea(t, "Total(?: del día| del rango)?"), std::stod(Sql(dia, "SELECT SUM(TotDoc)" + suyas)), 0.005) << t;
    EXPECT_NE(t.find("Cliente:  " + nombre.substr(0, 30)), std::string::npos) << nombre << "\n" << t;
    std::istringstream lineas(t);
    for (std::string l; std::getline(lineas, l);) EXPECT_LE(text::Utf8Length(l), 40u) << l;
    fs::remove_all(home);
}

}  // namespace
