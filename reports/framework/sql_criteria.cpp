// SQL conditions from typed criteria: literals quoted, dates ISO, numbers with ".".
#include "reports/framework/sql_criteria.h"

#include <charconv>

#include "platform/2_db/quote.h"
#include "reports/framework/line_pattern.h"

namespace reportes {
namespace {

std::string Literal(std::string_view valor) { return db::QuoteValue(std::string(valor)); }

// Absent criteria give "", so dropping them here keeps the list to real conditions only.
void Agrega(std::vector<std::string>& out, std::string condicion) {
    if (!condicion.empty()) out.push_back(std::move(condicion));
}

// `inicio` goes before the first non-empty condition and " And " before each later one: {"(A)",
// "", "(B)"} with "Where " gives "Where (A) And (B)". With no conditions the result is "".
std::string Une(const std::vector<std::string>& condiciones, std::string_view inicio) {
    std::string out;
    for (const auto& c : condiciones) {
        if (c.empty()) continue;
        out += out.empty() ? std::string(inicio) : std::string(" And ");
        out += c;
    }
    return out;
}

}  // namespace

std::string CondicionIgual(std::string_view columna, std::string_view valor) {
    if (valor.empty() || columna.empty()) return {};
    return "(" + std::string(columna) + " = " + Literal(valor) + ")";
}

std::string CondicionRango(std::string_view columna, const RangoClaves& rango) {
    if (rango.Vacio() || columna.empty()) return {};
    const std::string x(columna);
    std::string dentro;
    // Only the final key given: "X <= 'b'". Only the initial one: "X >= 'a'".
    if (rango.ini.empty()) dentro = x + " <= " + Literal(rango.fin);
    else if (rango.fin.empty()) dentro = x + " >= " + Literal(rango.ini);
    else dentro = x + " Between " + Literal(rango.ini) + " And " + Literal(rango.fin);
    // The Or sits inside the outer parentheses, so an And joined after it cannot be widened by the
    // nulls.
    if (rango.admiteNulos) return "((" + dentro + ") Or " + x + " Is Null)";
    return "(" + dentro + ")";
}

std::string CondicionLinea(std::string_view columna, std::string_view lineaTecleada) {
    // A blank code gives an empty pattern and so no condition. The C++ text '\\' writes a single
    // backslash as the Like escape.
    const std::string patron = LineaPattern(lineaTecleada);
    if (patron.empty() || columna.empty()) return {};
    return "(" + std::string(columna) + " Like " + Literal(patron) + " ESCAPE '\\')";
}

std::string CondicionFechas(std::string_view columna, const RangoFechas& rango) {
    if (columna.empty()) return {};
    // "< next day" rather than "<= last day": a date-time of the last day compares greater
    // than the day written alone, and would be left out.
    const std::string x(columna);
    // The lower bound is the first day written alone, so any time on that day compares greater or
    // equal and is kept.
    return "(" + x + " >= " + Literal(FechaSql(rango.desde)) + " And " + CondicionHastaElDia(x, rango.hasta) + ")";
}

std::string CondicionHastaElDia(std::string_view columna, text::TDateTime dia) {
    // The time of `dia` is dropped before adding one day, so 31/01 at 18:00 still bounds at
    // '…-02-01'.
    const text::TDateTime siguiente = text::DateOf(dia) + 1;
    // The day after 31/12/9999 would be written '10000-01-01', which sorts below every date.
    if (text::DecodeDate(siguiente).year > 9999)
        return std::string(columna) + " <= " + Literal(text::ToIsoDate(text::DateOf(dia)) + " 23:59:59.999");
    return std::string(columna) + " < " + Literal(FechaSql(siguiente));
}

std::string CondicionDistinto(std::string_view columna, std::initializer_list<std::string_view> valores) {
    std::string lista;
    for (auto v : valores) lista += (lista.empty() ? "" : ", ") + Literal(v);
    const std::string x(columna);
    // Is Null comes first because Not In is never true for null.
    return "(" + x + " Is Null Or " + x + " Not In (" + lista + "))";
}

std::string CondicionEnBlanco(std::string_view columna) {
    const std::string x(columna);
    return "(" + x + " Is Null Or " + x + " = '')";
}

std::string CondicionNotasValidas(std::string_view alias) {
    // Alias "V" gives the prefix "V.", so the columns become "V.Status" and "V.TIPODOCZOD".
    const std::string p = alias.empty() ? std::string() : std::string(alias) + ".";
    return "(" + p + "Status = 'N' And " + CondicionDistinto(p + "TIPODOCZOD", {"P", "A"}) + ")";
}

std::string CondicionMayorQue(std::string_view expresion, double minimo) {
    return "(" + std::string(expresion) + " > " + NumeroSql(minimo) + ")";
}

std::string NumeroSql(double valor) {
    char buf[64];
    // std::to_chars with no format writes the shortest text that reads back the same, with no
    // locale involved: 1234.5 gives "1234.5".
    const auto r = std::to_chars(buf, buf + sizeof buf, valor);
    return std::string(buf, r.ptr);
}

std::string FechaSql(text::TDateTime dia) { return text::ToIsoDate(text::DateOf(dia)); }

RangoClaves CompletaInicial(RangoClaves rango, std::string_view primera) {
    // Only a lone final key is completed: ini "", fin "05", primera "01" gives 01..05 with nulls
    // kept. An empty or two-sided range is returned as it came.
    if (rango.ini.empty() && !rango.fin.empty()) {
        rango.ini = std::string(primera);
        rango.admiteNulos = true;
    }
    return rango;
}

std::vector<std::string> Condiciones(const CriteriosElegidos& c, const ColumnasCriterio& col) {
    // A single value and a range on the same column can both apply; each becomes its own
    // And-joined condition.
    std::vector<std::string> out;
    Agrega(out, CondicionIgual(col.tienda, c.tienda));
    Agrega(out, CondicionRango(col.tienda, c.tiendas));
    Agrega(out, CondicionIgual(col.caja, c.caja));
    Agrega(out, CondicionRango(col.caja, c.cajas));
    Agrega(out, CondicionIgual(col.cajero, c.cajero));
    Agrega(out, CondicionRango(col.cajero, c.cajeros));
    Agrega(out, CondicionIgual(col.vendedor, c.vendedor));
    Agrega(out, CondicionRango(col.vendedor, c.vendedores));
    Agrega(out, CondicionRango(col.depto, c.deptos));
    Agrega(out, CondicionRango(col.producto, c.productos));
    Agrega(out, CondicionRango(col.linea, c.lineas));
    Agrega(out, CondicionLinea(col.linea, c.linea));
    // With no date range chosen, the result has no date condition at all.
    if (c.fechas) Agrega(out, CondicionFechas(col.fecha, *c.fechas));
    return out;
}

std::string Where(const std::vector<std::string>& condiciones) { return Une(condiciones, "Where "); }

std::string YAdemas(const std::vector<std::string>& condiciones) { return Une(condiciones, " And "); }

}  // namespace reportes
