// Catalogues imported into the central database: the same checks and the same merge as on a
// data folder, through the alias that points at PostgreSQL; a bad file leaves the table as it was.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/2_db/batch.h"
#include "platform/2_db/names.h"
#include "platform/2_db/query.h"
#include "platform/6_schema/tables.h"
#include "tablemaint/engine/catalog_io.h"
#include "tests/platform/2_db/pg_schema.h"

namespace {

namespace fs = std::filesystem;

// Reads every store through the alias in key order, one "Tienda|Descripcio|Poblacion" line per
// row. The expected "02|Norte|" relies on a missing Poblacion reading back as empty text.
std::string Stores(const std::string& alias) {
    db::TQuery q;
    q.DatabaseName = alias;
    q.SQL.Add("SELECT Tienda, Descripcio, Poblacion FROM Tiendas ORDER BY Tienda");
    q.Open();
    std::string out;
    for (; !q.Eof(); q.Next())
        out += q.Fields(0).AsString() + "|" + q.Fields(1).AsString() + "|" + q.Fields(2).AsString() + "\n";
    return out;
}

TEST(CatalogIoCentral, ImportsMergeIntoTheCentralTableAndABadFileChangesNothing) {
    dbtest::PgSchema pg;
    {
        // The seed row is written straight to the table that the connection resolves "Tiendas" to,
        // without going through the import.
        db::BatchWriter w(db::ResolveTableFile(pg.Connection(), "Tiendas"), tables::Tiendas());
        w.Append({"01", "Centro", nullptr, "Puebla", nullptr});
        w.Commit();
    }
    std::string tmpl = (fs::temp_directory_path() / "catalogos-pg.XXXXXX").string();
    // mkdtemp fills in the XXXXXX inside tmpl's own buffer, so tmpl must stay alive until the call
    // returns.
    const fs::path dir = mkdtemp(tmpl.data());
    std::ofstream(dir / "buenas.csv") << "Tienda,Descripcio\n01,Centro Renovado\n02,Norte\n";
    std::ofstream(dir / "malas.csv") << "Tienda,Descripcio\n03,Sur\n004,Este\n";
    // Importing the good file updates store 01's description but keeps its Poblacion, which the
    // file has no column for. It also adds 02.
    const auto r = tablemaint::ImportaCatalogo(pg.Alias(), "Tiendas", (dir / "buenas.csv").string(), false, {});
    EXPECT_EQ(r.actualizadas, 1);
    EXPECT_EQ(r.nuevas, 1);
    const std::string after = "01|Centro Renovado|Puebla\n02|Norte|\n";
    EXPECT_EQ(Stores(pg.Alias()), after);
    const auto bad = tablemaint::ImportaCatalogo(pg.Alias(), "Tiendas", (dir / "malas.csv").string(), false, {});
    EXPECT_FALSE(bad.escrita);
    ASSERT_EQ(bad.rechazadas.size(), 1u);
    EXPECT_EQ(bad.rechazadas[0].linea, 3);
    EXPECT_EQ(Stores(pg.Alias()), after);
    EXPECT_EQ(tablemaint::ExportaCatalogo(pg.Alias(), "Tiendas", (dir / "tiendas.csv").string(), {}), 2);
    fs::remove_all(dir);
}

}  // namespace
