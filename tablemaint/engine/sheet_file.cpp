// Cells of a CSV file or of a workbook's first sheet. A workbook is a zip of XML parts: the
// workbook names its sheets, its relations give each sheet's part, and text cells refer to
// the shared strings by number.
#include "tablemaint/engine/sheet_file.h"

#include <zip.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <pugixml.hpp>
#include <sstream>
#include <stdexcept>

#include "platform/1_text/csv.h"
#include "platform/1_text/fold.h"
#include "platform/1_text/trim.h"

namespace tablemaint {
namespace {

// A row counts as blank when every cell trims to empty, which includes a row with no cells. Both
// readers drop such rows.
bool Blank(const FilaHoja& f) {
    for (const Celda& c : f.celdas)
        if (!text::Trim(c.texto).empty()) return false;
    return true;
}

// The whole file is read, then scanned one character at a time. entreComillas means inside quotes,
// and citado records that the current field began quoted. linea counts physical lines, including
// newlines inside quotes, and each row keeps the line it started on.
std::vector<FilaHoja> LeeCsv(const std::string& archivo, char sep) {
    std::ifstream in(archivo, std::ios::binary);
    if (!in) throw std::runtime_error("No se puede leer \"" + archivo + "\"");
    std::ostringstream all;
    all << in.rdbuf();
    std::string s = all.str();
    // Drops the UTF-8 byte-order mark so it does not become part of the first cell.
    if (s.rfind("\xEF\xBB\xBF", 0) == 0) s.erase(0, 3);
    std::vector<FilaHoja> filas;
    FilaHoja fila;
    std::string campo;
    long linea = 1;
    fila.linea = 1;
    bool entreComillas = false, citado = false;
    auto cierraCampo = [&] {
        // Quoted fields keep their spaces; unquoted ones are trimmed. " a " typed bare gives "a",
        // but quoted it stays " a ".
        fila.celdas.push_back({citado ? campo : std::string(text::Trim(campo))});
        campo.clear();
        citado = false;
    };
    auto cierraFila = [&] {
        cierraCampo();
        // Blank rows are dropped, but linea keeps counting, so later rows still report their real
        // line.
        if (!Blank(fila)) filas.push_back(std::move(fila));
        fila = {};
        fila.linea = linea;
    };
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (entreComillas) {
            if (c == '"' && i + 1 < s.size() && s[i + 1] == '"') campo += '"', ++i;
            else if (c == '"') entreComillas = false;
            else {
                if (c == '\n') ++linea;
                campo += c;
            }
        } else if (c == '"' && text::Trim(campo).empty()) {
            entreComillas = citado = true;
            campo.clear();
        } else if (c == sep) {
            cierraCampo();
        } else if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
        } else if (c == '\n' || c == '\r') {
            ++linea;
            cierraFila();
        } else {
            campo += c;
        }
    }
    if (entreComillas)
        throw std::runtime_error("\"" + archivo + "\", línea " + std::to_string(fila.linea) +
                                 ": unas comillas abiertas no se cierran");
    // Closes the last row even without a final newline. A file that ends in a newline adds an
    // empty row, which Blank then drops.
    cierraFila();
    return filas;
}

// One part of the zip as text; "" when the part is missing.
std::string Parte(zip_t* z, const std::string& nombre) {
    // The part's size from zip_stat sizes the buffer. A failed read gives "", just like a missing
    // part.
    zip_stat_t st;
    if (zip_stat(z, nombre.c_str(), 0, &st) != 0) return {};
    // The unique_ptr closes the zip entry through zip_fclose on every return.
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> f(zip_fopen(z, nombre.c_str(), 0), zip_fclose);
    if (!f) return {};
    std::string out(static_cast<size_t>(st.size), '\0');
    const zip_int64_t n = zip_fread(f.get(), out.data(), st.size);
    if (n < 0) return {};
    out.resize(static_cast<size_t>(n));
    return out;
}

// "BC12" to its column number from 0.
int Columna(const char* ref) {
    int col = 0;
    // Only upper-case letters count. For "BC12": B gives 2, then 2*26+3 = 55, and minus 1 gives
    // 54. A reference with no letters gives -1, and the caller skips that cell.
    for (; *ref >= 'A' && *ref <= 'Z'; ++ref) col = col * 26 + (*ref - 'A' + 1);
    return col - 1;
}

std::string TextoDe(const pugi::xml_node& si) {  // a shared or inline string, runs joined
    // A direct <t> wins. Otherwise the <t> of each rich-text run <r> is joined in order.
    if (auto t = si.child("t")) return t.text().get();
    std::string out;
    for (auto r : si.children("r")) out += r.child("t").text().get();
    return out;
}

std::vector<FilaHoja> LeeXlsx(const std::string& archivo) {
    int err = 0;
    std::unique_ptr<zip_t, int (*)(zip_t*)> z(zip_open(archivo.c_str(), ZIP_RDONLY, &err), zip_close);
    const std::string noEsLibro = "\"" + archivo + "\" no es un libro .xlsx que se pueda leer";
    if (!z) {
        // When zip_open fails, a plain open tells an unreadable file apart from one that is not a
        // zip.
        std::ifstream probe(archivo);
        if (!probe) throw std::runtime_error("No se puede leer \"" + archivo + "\"");
        throw std::runtime_error(noEsLibro);
    }
    pugi::xml_document libro, rels, cadenas, hoja;
    const std::string libroXml = Parte(z.get(), "xl/workbook.xml");
    if (!libro.load_string(libroXml.c_str())) throw std::runtime_error(noEsLibro);
    // Only the first <sheet> is used. Its r:id is looked up in the workbook's relations to find
    // the sheet's part.
    const std::string rid = libro.child("workbook").child("sheets").child("sheet").attribute("r:id").value();
    const std::string relsXml = Parte(z.get(), "xl/_rels/workbook.xml.rels");
    rels.load_string(relsXml.c_str());
    // This default is used when no relation matches the sheet's r:id.
    std::string destino = "worksheets/sheet1.xml";
    for (auto r : rels.child("Relationships").children("Relationship"))
        if (rid == r.attribute("Id").value()) destino = r.attribute("Target").value();
    // An absolute target such as "/xl/worksheets/sheet1.xml" becomes "worksheets/sheet1.xml"
    // before the "xl/" prefix is added back.
    if (destino.rfind("/xl/", 0) == 0) destino.erase(0, 4);
    const std::string hojaXml = Parte(z.get(), "xl/" + destino);
    if (!hoja.load_string(hojaXml.c_str())) throw std::runtime_error(noEsLibro);
    std::vector<std::string> compartidas;
    const std::string cadenasXml = Parte(z.get(), "xl/sharedStrings.xml");
    // A workbook without shared strings leaves the list empty. Its "s" cells then stay empty.
    if (cadenas.load_string(cadenasXml.c_str()))
        for (auto si : cadenas.child("sst").children("si")) compartidas.push_back(TextoDe(si));
    std::vector<FilaHoja> filas;
    for (auto row : hoja.child("worksheet").child("sheetData").children("row")) {
        FilaHoja fila;
        // The row's own r attribute gives its number. Without it, the row takes the count of rows
        // kept so far plus one.
        fila.linea = row.attribute("r").as_int(static_cast<int>(filas.size()) + 1);
        for (auto c : row.children("c")) {
            const int col = Columna(c.attribute("r").value());
            if (col < 0) continue;
            // Cells are placed by column, so gaps become empty cells. A row holding only C5 gets
            // three cells, the first two empty.
            if (static_cast<size_t>(col) >= fila.celdas.size()) fila.celdas.resize(static_cast<size_t>(col) + 1);
            Celda& celda = fila.celdas[static_cast<size_t>(col)];
            const std::string tipo = c.attribute("t").value();
            const std::string v = c.child("v").text().get();
            if (tipo == "s") {
                const size_t k = static_cast<size_t>(std::atol(v.c_str()));
                // A shared-string index past the end of the list leaves the cell empty.
                if (k < compartidas.size()) celda.texto = compartidas[k];
            } else if (tipo == "inlineStr") {
                celda.texto = TextoDe(c.child("is"));
            } else if (tipo == "str" || tipo == "e") {
                celda.texto = v;
            } else if (tipo == "b") {
                celda.texto = v == "1" ? "Sí" : "No";
            } else if (!v.empty()) {
                celda.texto = v;
                celda.numero = true;
                celda.valor = std::strtod(v.c_str(), nullptr);
            }
        }
        if (!Blank(fila)) filas.push_back(std::move(fila));
    }
    return filas;
}

}  // namespace

bool EsLibroXlsx(const std::string& archivo) {
    // Needs more than five characters, so a name that is only ".xlsx" is not treated as a
    // workbook.
    return archivo.size() > 5 && text::SameText(archivo.substr(archivo.size() - 5), ".xlsx");
}

std::vector<FilaHoja> LeeHoja(const std::string& archivo, const text::FormatSettings& fs) {
    return EsLibroXlsx(archivo) ? LeeXlsx(archivo) : LeeCsv(archivo, text::CsvSeparator(fs));
}

}  // namespace tablemaint
