// The register reports' test data: rows of the wide per-day tables written by field name, a
// generated day, and the fixture of a report over one register's day.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "host/razir/demo/generator.h"
#include "platform/2_db/batch.h"
#include "platform/2_db/query.h"
#include "tests/reports/report_fixture.h"

// A row of `def` with the named fields set and every other one null; a name the table lacks
// fails the test.
inline db::BatchWriter::Row Fila(const db::TableDef& def, const std::map<std::string, db::Value>& valores) {
    db::BatchWriter::Row r(def.fields.size());
    size_t puestos = 0;
    for (size_t i = 0; i < def.fields.size(); ++i)
        if (auto it = valores.find(def.fields[i].name); it != valores.end()) {
            r[i] = it->second;
            ++puestos;
        }
    if (puestos != valores.size()) {
        for (const auto& [nombre, valor] : valores) {
            bool hay = false;
            for (const auto& f : def.fields) hay |= f.name == nombre;
            if (!hay) ADD_FAILURE() << def.name << " has no field " << nombre;
        }
    }
    return r;
}

// One generated day of a store with two registers (01 prints on sheets, 02 on a 40-column
// roll) written into `datos`, which is emptied first.
inline razir::demo::Options GeneraDia(const std::filesystem::path& datos, text::TDateTime dia, bool porTienda = false) {
    razir::demo::Options o;
    o.stores = 1;
    o.registers = 2;
    o.products = 60;
    o.days = 1;
    o.from = dia;
    o.filesPerStore = porTienda;
    std::filesystem::remove_all(datos);
    razir::demo::Generate(o, datos);
    return o;
}

// A generated chain of `tiendas` stores with two registers each and `productos` products,
// `dias` days from `desde`, written into `datos`.
inline razir::demo::Options GeneraCadena(const std::filesystem::path& datos, int tiendas, int dias,
                                         text::TDateTime desde, int productos = 40) {
    razir::demo::Options o;
    o.stores = tiendas;
    o.registers = 2;
    o.products = productos;
    o.days = dias;
    o.from = desde;
    razir::demo::Generate(o, datos);
    return o;
}

// The day the register reports' tests play.
inline const text::TDateTime kDiaDeCaja = text::EncodeDate(2000, 10, 5);

// An amount as a report prints it ("$ 1,234.56", "-$ 3.00") as a number.
inline double ImporteImpreso(std::string s) {
    std::erase(s, ',');
    std::erase(s, '$');
    std::erase(s, ' ');
    return std::stod(s);
}

// A report over one register's day: the station is store 01, register 01, working on
// kDiaDeCaja; Sql answers the first column of a query on the data folder (0 for none or null).
class DiaDeCajaTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        config_.TiendaActual = "01";
        config_.CajaActual = "01";
        config_.FechaTrabajo = kDiaDeCaja;
    }
    double Sql(const std::string& sql) {
        db::TQuery q;
        q.DatabaseName = (dir_ / "datos").string();
        q.SQL.Add(sql);
        q.Open();
        return q.Eof() || q.Fields(0).IsNull() ? 0 : q.Fields(0).AsFloat();
    }
};
