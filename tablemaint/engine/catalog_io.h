// Catalogues in and out of the tables through the data layer, so a data folder and the
// central database are served alike: a .csv or .xlsx file whose header row names the fields
// is checked whole (types, lengths, keys) and merged into a table (existing keys updated in
// the columns the file has, new keys added) in one transaction; a table is written out as
// such a file, which imports back unchanged.
// Not here: reading the file's cells (sheet_file.h), creating tables (vlmctlarch.h).
#pragma once

#include <string>
#include <vector>

#include "platform/1_text/locale.h"

namespace tablemaint {

struct FilaRechazada {
    long linea = 0;      // the file's line or the sheet's row
    std::string motivo;  // in Spanish, naming the column and the value
};

struct Importacion {
    long nuevas = 0, actualizadas = 0;
    std::vector<FilaRechazada> rechazadas;
    bool escrita = false;  // false: the table was not touched
};

// Imports `archivo` into `tabla` of `baseDeDatos` (an alias, a folder or a connection). With
// any bad row nothing is written unless `soloBuenas`, which writes the good rows and leaves
// the bad ones in the result. A file that cannot be used at all (unreadable, empty, a column
// that is no field, a key column missing, another separator) throws std::runtime_error in
// Spanish naming the file and, where there is one, its line.
Importacion ImportaCatalogo(const std::string& baseDeDatos, const std::string& tabla,
                            const std::string& archivo, bool soloBuenas, const text::FormatSettings& fs);

// Writes every row of `tabla` in key order to `archivo` (.csv or .xlsx by its extension),
// whole and renamed into place; returns the rows written. Throws std::runtime_error.
long ExportaCatalogo(const std::string& baseDeDatos, const std::string& tabla, const std::string& archivo,
                     const text::FormatSettings& fs);

// The rejected rows as a CSV file of the same columns plus "Motivo", for the user to mend
// and import again: the header and each bad row as the file had it.
void EscribeRechazadas(const std::string& archivo, const std::string& destino,
                       const std::vector<FilaRechazada>& rechazadas, const text::FormatSettings& fs);

}  // namespace tablemaint
