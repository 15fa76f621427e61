// The figures of a report as a test compares them: quantity in thousandths and amount in cents
// per row key, read from the report's text and compared row by row with what an independent
// SQL computation gives.
// Not here: the SQL itself or the report's text layout (each test reads its own).
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cctype>
#include <cmath>
#include <map>
#include <ostream>
#include <string>

namespace figures {

struct Cifras {
    long long cant = 0, monto = 0;
    friend bool operator==(const Cifras&, const Cifras&) = default;
};
inline std::ostream& operator<<(std::ostream& o, const Cifras& c) { return o << c.cant << " " << c.monto; }
using Tabla = std::map<std::string, Cifras>;

// "1,234.567" or "$ 1,094,004.24" scaled to an integer (1000: thousandths, 100: cents).
inline long long Numero(const std::string& s, int escala) {
    std::string d;
    for (char c : s)
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.') d += c;
    return std::llround(std::stod(d) * escala);
}

// Row by row, naming each row that differs or is only on one side.
inline void MismasCifras(const Tabla& reporte, const Tabla& sql) {
    for (const auto& [k, v] : sql) {
        const auto it = reporte.find(k);
        if (it == reporte.end()) ADD_FAILURE() << "missing from the report: " << k << " " << v;
        else EXPECT_EQ(it->second, v) << k;
    }
    for (const auto& [k, v] : reporte)
        if (!sql.count(k)) ADD_FAILURE() << "only in the report: " << k << " " << v;
}

// The rows of `sql` on `db`, each (key, quantity in thousandths, amount in cents), into `t`.
inline void LeeFilas(sqlite3* db, const std::string& sql, Tabla& t) {
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql << sqlite3_errmsg(db);
    while (st && sqlite3_step(st) == SQLITE_ROW)
        t[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = {sqlite3_column_int64(st, 1),
                                                                         sqlite3_column_int64(st, 2)};
    sqlite3_finalize(st);
}

}  // namespace figures
