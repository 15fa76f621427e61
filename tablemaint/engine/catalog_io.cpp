// Import: the whole file is read and every row checked against the table's definition before
// anything is written; the table's rows, merged with the file's, then go back through one
// batch writer that replaces them in a single transaction, so a failure or a crash leaves the
// table as it was. Catalogues are small enough (thousands of rows) to merge in memory.
#include "tablemaint/engine/catalog_io.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "platform/1_text/csv.h"
#include "platform/1_text/datetime.h"
#include "platform/1_text/fold.h"
#include "platform/1_text/format.h"
#include "platform/1_text/trim.h"
#include "platform/1_text/utf8.h"
#include "platform/2_db/batch.h"
#include "platform/2_db/field.h"
#include "platform/2_db/names.h"
#include "platform/2_db/session.h"
#include "platform/2_db/table.h"
#include "platform/2_shell/atomic_file.h"
#include "tablemaint/engine/sheet_file.h"

namespace tablemaint {
namespace {

using db::FieldDef;
using db::FieldType;
using db::Value;

struct Tabla {
    db::TableDef def;
    std::vector<int> clave;  // field numbers of the primary key
    std::vector<std::vector<Value>> filas;
};

// Opens the table read-only, throwing in Spanish when it does not exist, and loads every row into
// memory; ImportaCatalogo merges into these rows and ExportaCatalogo writes them out.
Tabla LeeTabla(const std::string& base, const std::string& nombre) {
    db::TTable t;
    t.DatabaseName = base;
    t.TableName = nombre;
    t.ReadOnly = true;
    if (!t.Exists()) throw std::runtime_error("No existe la tabla " + nombre);
    t.Open();
    Tabla out;
    out.def = t.Definition();
    // Key positions are collected by matching each field of any primary index to the definition
    // with db::SameName, in the index's field order; a table with no primary index leaves clave
    // empty.
    for (const auto& ix : out.def.indexes)
        if (ix.primary)
            for (const auto& f : ix.fields)
                for (size_t i = 0; i < out.def.fields.size(); ++i)
                    if (db::SameName(out.def.fields[i].name, f)) out.clave.push_back(static_cast<int>(i));
    for (t.First(); !t.Eof(); t.Next()) {
        std::vector<Value> fila;
        // Each field is read by name, so fila[i] lines up with def.fields[i], the layout every
        // later step indexes by.
        for (size_t i = 0; i < out.def.fields.size(); ++i) fila.push_back(t.FieldByName(out.def.fields[i].name).AsValue());
        out.filas.push_back(std::move(fila));
    }
    return out;
}

// A key as one text, compared ignoring case as the tables' keys are.
std::string TextoClave(const Tabla& t, const std::vector<Value>& fila) {
    // Each key part is trimmed and folded and then followed by '\x1f', so the key parts "ab"+"c"
    // and "a"+"bc" give different texts; with an empty clave every row yields the same empty text.
    std::string k;
    for (int i : t.clave) k += db::FoldName(std::string(text::Trim(fila[static_cast<size_t>(i)].ToString()))) + '\x1f';
    return k;
}

std::string NumeroEnTexto(double v) {  // a workbook's number typed in a text field
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// Any word outside both lists, for example "Y", gives nullopt, which Convierte turns into a
// rejection.
std::optional<bool> Booleano(std::string_view s) {
    for (const char* si : {"Sí", "Si", "S", "1", "Verdadero", "True"})
        if (text::SameText(s, si)) return true;
    for (const char* no : {"No", "N", "0", "Falso", "False"})
        if (text::SameText(s, no)) return false;
    return std::nullopt;
}

// The cell as the field stores it; the reason in Spanish when it cannot be.
Value Convierte(const Celda& c, const FieldDef& f, const text::FormatSettings& fs, std::string& motivo) {
    // A blank or all-space cell becomes a null Value with motivo left empty, so an empty cell
    // never rejects a row here; required fields and key parts are checked later by
    // ImportaCatalogo.
    const std::string s(text::Trim(c.texto));
    if (s.empty()) return Value();
    // mal records the reason and returns a null Value; callers detect failure by motivo becoming
    // non-empty, not by the value returned.
    auto mal = [&](const std::string& que) {
        motivo = "columna " + f.name + ": \"" + s + "\" no es " + que;
        return Value();
    };
    switch (f.type) {
        case FieldType::String:
        case FieldType::Memo: {
            // A number cell going into a text field is rendered through NumeroEnTexto; length is
            // counted in UTF-8 characters, not bytes, so "año" counts 3 against a size of 3.
            const std::string v = c.numero ? NumeroEnTexto(c.valor) : s;
            if (f.type == FieldType::String && f.size > 0 && text::Utf8Length(v) > static_cast<size_t>(f.size)) {
                motivo = "columna " + f.name + ": \"" + v + "\" tiene " + std::to_string(text::Utf8Length(v)) +
                         " caracteres y el campo admite " + std::to_string(f.size);
                return Value();
            }
            return Value(v);
        }
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::AutoInc: {
            std::optional<std::int64_t> n;
            if (c.numero) {
                // A numeric cell counts as an integer only when it has no fraction and its
                // magnitude is under 9e15: 3.0 gives 3, while 3.5 leaves n empty and is rejected.
                if (c.valor == std::floor(c.valor) && std::fabs(c.valor) < 9e15) n = static_cast<std::int64_t>(c.valor);
            } else {
                n = text::TryStrToInt(s);
            }
            if (!n) return mal("un número entero");
            // SmallInt is range-checked after parsing, so "40000" parses but is rejected with the
            // range in the reason.
            if (f.type == FieldType::SmallInt && (*n < -32768 || *n > 32767)) return mal("un entero de -32768 a 32767");
            return Value(static_cast<long long>(*n));
        }
        case FieldType::Float:
        case FieldType::Currency: {
            // Text is parsed with the regional settings, so with a comma as decimal separator
            // "1,5" is 1.5; infinities and NaN are rejected as well.
            std::optional<double> n = c.numero ? std::optional<double>(c.valor) : text::TryStrToFloat(s, fs);
            if (!n || !std::isfinite(*n))
                return mal(std::string("un número (decimales con \"") + fs.DecimalSeparator + "\", sin separador de miles)");
            return Value(*n);
        }
        case FieldType::Boolean: {
            const auto b = Booleano(s);
            if (!b) return mal("Sí o No");
            return Value(*b);
        }
        case FieldType::Date:
        case FieldType::DateTime: {
            std::optional<text::TDateTime> d;
            // A numeric cell is taken as the date serial directly; text tries ISO first and then
            // the regional date or date-time format. Date fields drop the fraction of the day with
            // floor.
            if (c.numero) d = c.valor;
            else if (auto iso = text::FromIso(s)) d = iso;
            else d = f.type == FieldType::Date ? text::TryStrToDate(s, fs) : text::TryStrToDateTime(s, fs);
            if (!d) return mal("una fecha (" + text::DateToStr(45658, fs) + ")");
            return f.type == FieldType::Date ? Value::Date(std::floor(*d)) : Value::DateTime(*d);
        }
        case FieldType::Time: {
            std::optional<text::TDateTime> d = c.numero ? std::optional<text::TDateTime>(c.valor) : text::TryStrToTime(s, fs);
            if (!d) return mal("una hora (hh:mm:ss)");
            // Times are stored as text formatted "hh:nn:ss" from the parsed value.
            return Value(text::FormatDateTime("hh:nn:ss", *d, fs));
        }
        default:
            // Any other field type rejects the row whenever its cell is non-empty; an empty cell
            // has already returned null above.
            motivo = "columna " + f.name + ": este campo no se importa";
            return Value();
    }
}

// campo[c] is the field number fed by column c of the file.
struct Encabezado {
    std::vector<int> campo;  // the field of each column of the file
};

Encabezado LeeEncabezado(const FilaHoja& fila, const Tabla& t, const std::string& archivo, char sep) {
    const std::string donde = "\"" + archivo + "\", línea " + std::to_string(fila.linea) + ": ";
    Encabezado e;
    // A one-column header that contains another separator character is reported as a file written
    // with a separator other than the regional one, rather than as an unknown column.
    if (fila.celdas.size() == 1)
        for (char otro : {',', ';', '\t', '|'})
            if (otro != sep && fila.celdas[0].texto.find(otro) != std::string::npos)
                throw std::runtime_error(donde + "el encabezado es una sola columna; los campos deben ir separados por \"" +
                                         std::string(1, sep) + "\" (la configuración regional)");
    std::vector<bool> visto(t.def.fields.size(), false);
    for (const Celda& c : fila.celdas) {
        const std::string nombre(text::Trim(c.texto));
        int campo = -1;
        for (size_t i = 0; i < t.def.fields.size(); ++i)
            if (db::SameName(t.def.fields[i].name, nombre)) campo = static_cast<int>(i);
        // Every header name must be non-empty, a field of the table and unique; any failure
        // throws, so the whole file is refused instead of rows being rejected.
        if (nombre.empty()) throw std::runtime_error(donde + "una columna del encabezado no tiene nombre");
        if (campo < 0) throw std::runtime_error(donde + "la columna \"" + nombre + "\" no es un campo de la tabla " + t.def.name);
        if (visto[static_cast<size_t>(campo)]) throw std::runtime_error(donde + "la columna \"" + nombre + "\" está repetida");
        visto[static_cast<size_t>(campo)] = true;
        e.campo.push_back(campo);
    }
    // Every primary-key field must be a column, which is why ImportaCatalogo can dereference each
    // row's key values without checking.
    for (int k : t.clave)
        if (!visto[static_cast<size_t>(k)])
            throw std::runtime_error(donde + "falta la columna \"" + t.def.fields[static_cast<size_t>(k)].name +
                                     "\", parte de la clave de la tabla");
    return e;
}

}  // namespace

Importacion ImportaCatalogo(const std::string& base, const std::string& tabla, const std::string& archivo,
                            bool soloBuenas, const text::FormatSettings& fs) {
    // The table and the whole file are read first and the header is validated before the row
    // count, so a header-only file throws only after its header has passed.
    Tabla t = LeeTabla(base, tabla);
    const std::vector<FilaHoja> filas = LeeHoja(archivo, fs);
    if (filas.empty()) throw std::runtime_error("\"" + archivo + "\" está vacío: falta el encabezado con los nombres de los campos");
    const Encabezado enc = LeeEncabezado(filas[0], t, archivo, text::CsvSeparator(fs));
    if (filas.size() == 1) throw std::runtime_error("\"" + archivo + "\" no tiene filas de datos bajo el encabezado");

    // existentes maps each current row's key text to its index in t.filas; when two rows share a
    // key text, emplace keeps the first.
    std::map<std::string, size_t> existentes;  // key to row of t.filas
    for (size_t i = 0; i < t.filas.size(); ++i) existentes.emplace(TextoClave(t, t.filas[i]), i);
    std::map<std::string, long> enArchivo;     // key to the line that brought it
    Importacion r;
    // valores holds nullopt for a field the file has no column for, so merging leaves that field
    // of an existing row untouched; a column present but blank holds a null Value and does
    // overwrite.
    struct Buena {
        std::vector<std::optional<Value>> valores;  // per field: set by the file or not
        std::string clave;
    };
    std::vector<Buena> buenas;
    for (size_t n = 1; n < filas.size(); ++n) {
        const FilaHoja& fila = filas[n];
        Buena b;
        b.valores.resize(t.def.fields.size());
        std::string motivo;
        // Extra trailing cells are tolerated while blank; the first non-blank one rejects the row,
        // giving both column counts.
        if (fila.celdas.size() > enc.campo.size()) {
            for (size_t c = enc.campo.size(); c < fila.celdas.size() && motivo.empty(); ++c)
                if (!text::Trim(fila.celdas[c].texto).empty())
                    motivo = "tiene " + std::to_string(fila.celdas.size()) + " columnas y el encabezado " +
                             std::to_string(enc.campo.size());
        }
        // Conversion stops at the first failing column; cells missing from a short row are
        // converted as an empty Celda, that is, as null.
        for (size_t c = 0; c < enc.campo.size() && motivo.empty(); ++c) {
            const FieldDef& f = t.def.fields[static_cast<size_t>(enc.campo[c])];
            const Celda vacia;
            b.valores[static_cast<size_t>(enc.campo[c])] = Convierte(c < fila.celdas.size() ? fila.celdas[c] : vacia, f, fs, motivo);
        }
        if (motivo.empty()) {
            // A full-width key row is built so TextoClave can index it by field number; the first
            // null key part becomes the reason.
            std::vector<Value> clave(t.def.fields.size());
            for (int k : t.clave) {
                const Value& v = *b.valores[static_cast<size_t>(k)];
                if (v.IsNull() && motivo.empty()) motivo = "la clave " + t.def.fields[static_cast<size_t>(k)].name + " está vacía";
                clave[static_cast<size_t>(k)] = v;
            }
            b.clave = TextoClave(t, clave);
        }
        if (motivo.empty()) {
            const auto [it, nueva] = enArchivo.emplace(b.clave, fila.linea);
            if (!nueva) motivo = "la misma clave ya viene en la línea " + std::to_string(it->second);
        }
        // Required fields are checked only for rows whose key is not already in the table, so an
        // update may leave them out.
        if (motivo.empty() && !existentes.count(b.clave))
            for (size_t i = 0; i < t.def.fields.size() && motivo.empty(); ++i)
                if (t.def.fields[i].required && (!b.valores[i] || b.valores[i]->IsNull()))
                    motivo = "falta el campo " + t.def.fields[i].name + ", que una fila nueva debe llevar";
        if (!motivo.empty()) r.rechazadas.push_back({fila.linea, motivo});
        else buenas.push_back(std::move(b));
    }
    // Nothing is written when a row was rejected and soloBuenas is false, or when no row is good;
    // escrita stays false in both cases.
    if ((!r.rechazadas.empty() && !soloBuenas) || buenas.empty()) return r;

    // Merging works on the in-memory rows: an existing key overwrites only the fields the file
    // set, and a new key first appends a row of default values and registers its key, so later
    // rows see it.
    for (Buena& b : buenas) {
        auto it = existentes.find(b.clave);
        std::vector<Value>* destino;
        if (it != existentes.end()) {
            destino = &t.filas[it->second];
            ++r.actualizadas;
        } else {
            t.filas.emplace_back(t.def.fields.size());
            destino = &t.filas.back();
            existentes.emplace(b.clave, t.filas.size() - 1);
            ++r.nuevas;
        }
        for (size_t i = 0; i < b.valores.size(); ++i)
            if (b.valores[i]) (*destino)[i] = std::move(*b.valores[i]);
    }
    // The writer opens the table exclusively and replaces its rows with all of t.filas, so rows
    // the file did not mention are written back as they were read; nothing is marked written until
    // Commit returns.
    db::BatchWriter::Options o;
    o.exclusive = true;
    o.replaceRows = true;
    db::BatchWriter w(db::ResolveTableFile(db::DatabaseFolder(base), tabla), t.def, o);
    for (const auto& fila : t.filas) w.Append(fila);
    w.Commit();
    r.escrita = true;
    return r;
}

namespace {

// Gives each CSV cell text that Convierte reads back: floats in the regional format, booleans as
// "Sí"/"No", and dates moved from ISO into the regional format when the stored text parses as ISO.
std::string TextoCsv(const Value& v, const FieldDef& f, const text::FormatSettings& fs) {
    if (v.IsNull()) return {};
    switch (f.type) {
        case FieldType::Float:
        case FieldType::Currency: return text::FloatToStr(v.ToFloat(), fs);
        case FieldType::Boolean: return v.ToInteger() ? "Sí" : "No";
        case FieldType::Date:
            if (auto d = text::FromIso(v.ToString())) return text::DateToStr(*d, fs);
            return v.ToString();
        case FieldType::DateTime:
            if (auto d = text::FromIso(v.ToString())) return text::DateTimeToStr(*d, fs);
            return v.ToString();
        default: return v.ToString();
    }
}

// Blob fields are left out of both the CSV and the workbook, header and rows alike.
bool Exportable(const FieldDef& f) { return f.type != FieldType::Blob; }

}  // namespace

long ExportaCatalogo(const std::string& base, const std::string& tabla, const std::string& archivo,
                     const text::FormatSettings& fs) {
    const Tabla t = LeeTabla(base, tabla);
    const auto& campos = t.def.fields;
    // Any name EsLibroXlsx does not take as a workbook is written as CSV with the regional
    // separator and CRLF line ends, built whole in memory before the atomic write.
    if (!EsLibroXlsx(archivo)) {
        const char sep = text::CsvSeparator(fs);
        std::ostringstream out;
        out << "\xEF\xBB\xBF";
        bool primero = true;
        for (const auto& f : campos)
            if (Exportable(f)) out << (primero ? "" : std::string(1, sep)) << f.name, primero = false;
        out << "\r\n";
        for (const auto& fila : t.filas) {
            primero = true;
            for (size_t i = 0; i < campos.size(); ++i) {
                if (!Exportable(campos[i])) continue;
                if (!primero) out << sep;
                primero = false;
                text::PutCsvField(out, TextoCsv(fila[i], campos[i], fs), sep);
            }
            out << "\r\n";
        }
        shell::EscribeArchivoAtomico(archivo, out.str());
        return static_cast<long>(t.filas.size());
    }
    shell::ArchivoAtomico destino(archivo);
    lxw_workbook* libro = workbook_new(destino.Temporal().c_str());
    if (!libro) throw std::runtime_error("No se puede crear \"" + archivo + "\"");
    // The sheet is named after the table's stem, cut to 31 characters.
    lxw_worksheet* hoja = workbook_add_worksheet(libro, db::TableStem(tabla).substr(0, 31).c_str());
    lxw_format* negrita = workbook_add_format(libro);
    format_set_bold(negrita);
    lxw_format* fecha = workbook_add_format(libro);
    // Dates are written as serial numbers with these formats, which Convierte's numeric branch
    // takes back as dates.
    format_set_num_format(fecha, "dd/mm/yyyy");
    lxw_format* fechaHora = workbook_add_format(libro);
    format_set_num_format(fechaHora, "dd/mm/yyyy hh:mm:ss");
    lxw_col_t col = 0;
    for (const auto& f : campos)
        if (Exportable(f)) worksheet_write_string(hoja, 0, col++, f.name.c_str(), negrita);
    lxw_row_t fila = 1;
    for (const auto& valores : t.filas) {
        col = 0;
        for (size_t i = 0; i < campos.size(); ++i) {
            if (!Exportable(campos[i])) continue;
            const Value& v = valores[i];
            const FieldType tipo = campos[i].type;
            // A null value leaves its cell empty but col still advances, keeping columns aligned
            // with the header; a date that does not parse as ISO falls through to the checks
            // below.
            if (!v.IsNull()) {
                const auto d = (tipo == FieldType::Date || tipo == FieldType::DateTime) ? text::FromIso(v.ToString())
                                                                                         : std::nullopt;
                if (d) worksheet_write_number(hoja, fila, col, *d, tipo == FieldType::Date ? fecha : fechaHora);
                else if (tipo == FieldType::Boolean) worksheet_write_string(hoja, fila, col, v.ToInteger() ? "Sí" : "No", nullptr);
                else if (v.kind == Value::Kind::Integer || v.kind == Value::Kind::Float)
                    worksheet_write_number(hoja, fila, col, v.ToFloat(), nullptr);
                else worksheet_write_string(hoja, fila, col, v.ToString().c_str(), nullptr);
            }
            ++col;
        }
        ++fila;
    }
    worksheet_freeze_panes(hoja, 1, 0);
    // fila is one past the last row written, so the filter spans the header and every data row,
    // and with no data rows only the header.
    if (col > 0) worksheet_autofilter(hoja, 0, 0, fila - 1, col - 1);
    // The workbook is built at destino's temporary path, and Confirma is reached only after
    // workbook_close has succeeded.
    if (workbook_close(libro) != LXW_NO_ERROR) throw std::runtime_error("No se pudo escribir \"" + archivo + "\"");
    destino.Confirma();
    return static_cast<long>(t.filas.size());
}

void EscribeRechazadas(const std::string& archivo, const std::string& destino,
                       const std::vector<FilaRechazada>& rechazadas, const text::FormatSettings& fs) {
    // The file is read again with the same reader, so filas[n].linea matches the line numbers
    // ImportaCatalogo stored in rechazadas.
    const std::vector<FilaHoja> filas = LeeHoja(archivo, fs);
    const char sep = text::CsvSeparator(fs);
    std::map<long, std::string> motivo;
    for (const auto& r : rechazadas) motivo[r.linea] = r.motivo;
    std::ostringstream out;
    out << "\xEF\xBB\xBF";
    const size_t columnas = filas.empty() ? 0 : filas[0].celdas.size();
    for (size_t n = 0; n < filas.size(); ++n) {
        // Row 0, the header, is always written; other rows only when their line has a reason.
        if (n > 0 && !motivo.count(filas[n].linea)) continue;
        const auto& celdas = filas[n].celdas;
        // Each row is padded to the header's width, or its own if wider, with a separator after
        // every cell, so the reason always comes after the last column; numeric cells are rendered
        // again through NumeroEnTexto.
        for (size_t c = 0; c < std::max(columnas, celdas.size()); ++c) {
            if (c < celdas.size()) text::PutCsvField(out, celdas[c].numero ? NumeroEnTexto(celdas[c].valor) : celdas[c].texto, sep);
            out << sep;
        }
        text::PutCsvField(out, n == 0 ? "Motivo" : "Línea " + std::to_string(filas[n].linea) + ": " + motivo[filas[n].linea], sep);
        out << "\r\n";
    }
    shell::EscribeArchivoAtomico(destino, out.str());
}

}  // namespace tablemaint
