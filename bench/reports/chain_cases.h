// The report cases measured over a year of a 20-store, 80-register chain: each report's
// criteria as its dialog takes them, and the bare SQL that computes the same figures on the
// SQLite files and, for the cases measured there too, on the chain's central database.
// Not here: how they are run (report_run.h), the data set (chain_install.h).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace bench {

// Amount before taxes of a movement, as the sales reports print it.
#define NETO "M.MontoAcum - M.MontoImp1 - M.MontoImp2 - M.MontoImp3 - M.MontoImp4"
// The movements every sales total counts: sales, without the package's own line.
#define VENTAS "M.TipoMov = 2 AND COALESCE(M.TipoProd, '') <> 'K'"
#define ANIO "M.Fecha BETWEEN '2026-01-01' AND '2026-12-31'"
#define DICIEMBRE "M.Fecha BETWEEN '2026-12-01' AND '2026-12-31'"
#define TRIMESTRE "M.Fecha BETWEEN '2026-10-01' AND '2026-12-31'"
#define MES "strftime('%Y-%m', M.Fecha)"
// The same on PostgreSQL.
#define MES_PG "date_trunc('month', M.Fecha)"

struct Caso {
    std::string nombre;
    // After `razir report`: the dialog's steps in an order its checks accept (the dates
    // default to the month up to today).
    std::vector<std::string> argumentos;
    std::vector<std::pair<const char*, const char*>> archivos;  // schema, file under datos/
    std::vector<std::string> sql;  // what computes the report's figures on the files
    // The same figures on the central database (PostgreSQL, every table in one schema); empty
    // where the case is not measured there.
    std::vector<std::string> sqlCentral = {};
};

// The kardex of store 01 and 100 products from `desde` (day-first as the dialog takes it,
// `iso` as stored) to the end of the year: the ranges show how its time and memory grow.
inline Caso Kardex(const std::string& rango, const std::string& desde, const std::string& iso) {
    const std::string anio = "M.Fecha BETWEEN '" + iso + "' AND '2026-12-31'";
    return {"Kardex/tienda/100productos/" + rango,
            {"RKardex", "--pick", "lkcmbTiendas Tienda Centro", "--set", "edtProdFin=7500000001005", "--set",
             "edtProdIni=7500000000015", "--set", "edtFecDesde=" + desde, "--set", "edtFecHasta=31/12/2026"},
            {{"main", "MovProd.DB"}, {"cat", "CatInven.DB"}, {"ex", "Exist.DB"}},
            // Each product's stock now less what moved since the first day, then every movement
            // of the range with its signed quantity and running balance.
            {"SELECT I.Producto, I.Descripcio, (SELECT COALESCE(SUM(X.Existencia), 0) FROM ex.Exist X WHERE "
             "X.Producto = I.Producto AND X.Tienda = '01') - (SELECT COALESCE(SUM(CASE WHEN N.TipoMov IN (1, 4, 5) "
             "THEN N.Cantidad WHEN N.TipoMov IN (2, 3, 6, 8) THEN -N.Cantidad ELSE N.Cantidad END), 0) FROM MovProd N "
             "WHERE N.Producto = I.Producto AND N.Fecha >= '" + iso + "' AND N.Tienda = '01') FROM cat.CatInven I "
             "WHERE I.Producto BETWEEN '7500000000015' AND '7500000001005' ORDER BY I.Producto",
             "SELECT M.Producto, M.Fecha, M.TipoMov, M.referencia, M.Cantidad, SUM(CASE WHEN M.TipoMov IN (1, 4, 5) "
             "THEN M.Cantidad WHEN M.TipoMov IN (2, 3, 6, 8) THEN -M.Cantidad ELSE M.Cantidad END) OVER (PARTITION "
             "BY M.Producto ORDER BY M.Fecha, M.Folio) FROM MovProd M WHERE M.Producto BETWEEN '7500000000015' AND "
             "'7500000001005' AND " + anio + " AND M.Tienda = '01'"}};
}

// The sales by product's figures where `rango` holds (conditions on the movements): each
// product's quantity and amount by month (`mes`, the month of M.Fecha in the engine's dialect;
// empty for a single period), and the total; `catalogo` is the products' table as the engine
// names it.
inline std::vector<std::string> VentasPorProducto(const std::string& mes, const std::string& catalogo,
                                                  const std::string& rango) {
    const std::string periodo = mes.empty() ? "" : mes + ", ";
    return {"SELECT " + periodo + "M.Producto, I.Descripcio, SUM(M.Cantidad), SUM(" NETO ") FROM MovProd M JOIN " +
                catalogo + " I ON I.Producto = M.Producto WHERE " + rango + " AND " VENTAS " GROUP BY " + periodo +
                "M.Producto, I.Descripcio",
            "SELECT SUM(M.Cantidad), SUM(" NETO ") FROM MovProd M WHERE " + rango + " AND " VENTAS};
}

inline const std::vector<Caso>& Casos() {
    static const std::vector<Caso> casos = {
        {"VenXProducto/cadena/mes",
         {"RVenXProducto", "--set", "edtFecHasta=31/12/2026", "--set", "edtFecDesde=01/12/2026", "--click",
          "rbtnMensual"},
         {{"main", "MovProd.DB"}, {"cat", "CatInven.DB"}},
         VentasPorProducto("", "cat.CatInven", DICIEMBRE),
         VentasPorProducto("", "CatInven", DICIEMBRE)},
        {"VenXProducto/cadena/trimestre",
         {"RVenXProducto", "--set", "edtFecHasta=31/12/2026", "--set", "edtFecDesde=01/10/2026", "--click",
          "rbtnMensual"},
         {{"main", "MovProd.DB"}, {"cat", "CatInven.DB"}},
         VentasPorProducto(MES, "cat.CatInven", TRIMESTRE),
         VentasPorProducto(MES_PG, "CatInven", TRIMESTRE)},
        {"VenXProducto/cadena/anio",
         {"RVenXProducto", "--set", "edtFecDesde=01/01/2026", "--set", "edtFecHasta=31/12/2026", "--click",
          "rbtnMensual"},
         {{"main", "MovProd.DB"}, {"cat", "CatInven.DB"}},
         VentasPorProducto(MES, "cat.CatInven", ANIO),
         VentasPorProducto(MES_PG, "CatInven", ANIO)},
        {"VenXProducto/tienda/anio",
         {"RVenXProducto", "--set", "edtFecDesde=01/01/2026", "--set", "edtFecHasta=31/12/2026", "--click",
          "rbtnMensual", "--pick", "lkcmbTiendas Tienda Centro"},
         {{"main", "MovProd.DB"}, {"cat", "CatInven.DB"}},
         VentasPorProducto(MES, "cat.CatInven", ANIO " AND M.Tienda = '01'"),
         VentasPorProducto(MES_PG, "CatInven", ANIO " AND M.Tienda = '01'")},
        {"IngresoXTienda/semana/anio",
         {"RIngresoXTienda", "--set", "edtFecIni=01/01/2026", "--set", "edtFecFin=31/12/2026", "--click",
          "rbtnSemanal"},
         {{"main", "Ingresos.DB"}, {"tie", "Tiendas.DB"}},
         // Weeks as the configuration starts them (Sunday), each store's and the chain's.
         {"SELECT I.Tienda, T.Descripcio, date(I.Fecha, 'weekday 0', '-6 days') AS Semana, COUNT(*), "
          "SUM(I.Ventas), SUM(I.Descuentos), SUM(I.Impuestos) FROM Ingresos I LEFT JOIN tie.Tiendas T "
          "ON T.Tienda = I.Tienda WHERE I.Fecha BETWEEN '2026-01-01' AND '2026-12-31 23:59:59.999' "
          "AND COALESCE(I.Doc_Zod, '') <> 'S' GROUP BY I.Tienda, Semana",
          "SELECT COUNT(*), SUM(I.Ventas), SUM(I.Descuentos), SUM(I.Impuestos) FROM Ingresos I WHERE I.Fecha "
          "BETWEEN '2026-01-01' AND '2026-12-31 23:59:59.999' AND COALESCE(I.Doc_Zod, '') <> 'S'"},
         {"SELECT I.Tienda, T.Descripcio, date_trunc('week', I.Fecha) AS Semana, COUNT(*), SUM(I.Ventas), "
          "SUM(I.Descuentos), SUM(I.Impuestos) FROM Ingresos I LEFT JOIN Tiendas T ON T.Tienda = I.Tienda "
          "WHERE I.Fecha BETWEEN '2026-01-01' AND '2026-12-31 23:59:59.999' AND COALESCE(I.Doc_Zod, '') <> 'S' "
          "GROUP BY I.Tienda, T.Descripcio, Semana",
          "SELECT COUNT(*), SUM(I.Ventas), SUM(I.Descuentos), SUM(I.Impuestos) FROM Ingresos I WHERE I.Fecha "
          "BETWEEN '2026-01-01' AND '2026-12-31 23:59:59.999' AND COALESCE(I.Doc_Zod, '') <> 'S'"}},
        {"VenXTienda/anio",
         {"RVenXTienda", "--set", "edtFecDesde=01/01/2026", "--set", "edtFecHasta=31/12/2026"},
         {{"main", "MovProd.DB"}, {"cat", "CatInven.DB"}, {"tie", "Tiendas.DB"}},
         {"SELECT M.Producto, I.Descripcio, M.Tienda, T.Descripcio, SUM(M.Cantidad), SUM(" NETO ") FROM MovProd M "
          "JOIN cat.CatInven I ON I.Producto = M.Producto LEFT JOIN tie.Tiendas T ON T.Tienda = M.Tienda WHERE " ANIO
          " AND " VENTAS " GROUP BY M.Producto, M.Tienda ORDER BY M.Producto, M.Tienda"}},
        {"ResXProducto/cadena/anio",
         {"RResXProducto", "--set", "edtFecDesde=01/01/2026", "--set", "edtFecHasta=31/12/2026"},
         {{"main", "MovProd.DB"}, {"cat", "CatInven.DB"}},
         {"SELECT M.Producto, I.Descripcio, SUM(M.Cantidad), SUM(" NETO ") FROM MovProd M LEFT JOIN cat.CatInven I "
          "ON I.Producto = M.Producto WHERE " ANIO " AND " VENTAS " GROUP BY M.Producto, I.Descripcio "
          "ORDER BY M.Producto"}},
        {"VenXProdDiario/caja/dia",
         {"RVenXProdDiario", "--pick", "lkcmbCajas Caja 1 Centro", "--set", "edtFecDesde=31/12/2026"},
         {{"main", "V013112F.DB"}, {"d", "D013112F.DB"}, {"cat", "CatInven.DB"}},
         // The day's lines by hour and product.
         {"SELECT substr(V.Fecha, 12, 2) AS Hora, D.Producto, C.Descripcio, SUM(D.Cantidad), "
          "SUM(D.TotPartida - D.TotImp1 - D.TotImp2 - D.TotImp3 - D.TotImp4) FROM V013112F V JOIN d.D013112F D "
          "ON D.Caja = V.Caja AND D.Nota = V.Nota JOIN cat.CatInven C ON C.Producto = D.Producto WHERE "
          "V.Caja = '01' AND V.Status = 'N' AND COALESCE(D.TipoProducto, '') <> 'K' GROUP BY Hora, D.Producto"}},
        Kardex("mes", "01/12/2026", "2026-12-01"),
        Kardex("trimestre", "01/10/2026", "2026-10-01"),
        Kardex("anio", "01/01/2026", "2026-01-01"),
    };
    return casos;
}

}  // namespace bench
