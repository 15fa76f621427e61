// Creating the central database's tables and loading table files into them, each table and
// each day in one transaction (COPY into the table, or into a staging table for an upsert).
#include "platform/2_db/central.h"

#include <sys/stat.h>

#include <cstdint>
#include <map>

#include "platform/2_db/error.h"
#include "platform/2_db/names.h"
#include "platform/2_db/pg_internal.h"
#include "platform/2_db/session.h"
#include "platform/2_db/table.h"

namespace db {
namespace {

// The rows of a table file, its fields matched by name to `fields` (null where it has none),
// handed to `take` in batches of at most `batch` rows, so that a table of millions of rows
// never sits whole in memory; returns the rows read.
template <class Take>
long ReadFile(const std::string& path, const std::vector<FieldDef>& fields, const std::vector<Value>& prefix,
              size_t batch, Take take) {
    // The file is opened read-only through TTable, so it is read as any table file is, in its own
    // field order.
    TTable t;
    t.TableName = path;
    t.ReadOnly = true;
    t.Open();
    // For each wanted field, the file's field number, or -1 when the file has no field of that
    // name: wanted fields A and B, against a file whose third field is B, give {-1, 2}.
    std::vector<int> from;
    for (const auto& f : fields) {
        TField* have = t.FindField(f.name);
        from.push_back(have ? have->Index() : -1);
    }
    std::vector<std::vector<Value>> rows;
    long total = 0;
    for (t.First(); !t.Eof(); t.Next()) {
        // Each row starts with the prefix (LoadDay passes the key and the day), so every row holds
        // prefix.size() + fields.size() values.
        std::vector<Value> row = prefix;
        for (int k : from) row.push_back(k < 0 ? Value() : t.Fields(k).AsValue());
        rows.push_back(std::move(row));
        ++total;
        // A batch is handed on as soon as it reaches `batch` rows, then cleared; with a batch of
        // 20000, a file of 45000 rows goes out as 20000, then 20000, then the last 5000 after the
        // loop.
        if (rows.size() >= batch) {
            take(rows);
            rows.clear();
        }
    }
    if (!rows.empty()) take(rows);
    return total;
}

// With SIZE_MAX as the batch the limit is never reached, so `take` runs at most once, after the
// loop, with every row, and they are moved out rather than copied; an empty file never calls it
// and gives an empty vector.
std::vector<std::vector<Value>> ReadFile(const std::string& path, const std::vector<FieldDef>& fields,
                                         const std::vector<Value>& prefix = {}) {
    std::vector<std::vector<Value>> all;
    ReadFile(path, fields, prefix, SIZE_MAX, [&](std::vector<std::vector<Value>>& rows) { all = std::move(rows); });
    return all;
}

// Folded, quoted field names joined by ", ", the column lists of the SQL that LoadTable builds.
std::string Columns(const std::vector<FieldDef>& fields) {
    std::string out;
    for (const auto& f : fields) out += (out.empty() ? "" : ", ") + QuoteIdent(FoldName(f.name));
    return out;
}

// The same folded names unquoted, the column list Copy takes.
std::vector<std::string> ColumnNames(const std::vector<FieldDef>& fields) {
    std::vector<std::string> out;
    for (const auto& f : fields) out.push_back(FoldName(f.name));
    return out;
}

// "size:mtime" of a file, what tells a changed day file from the one loaded.
std::string Fingerprint(const std::string& path) {
    // Size and modification time to the nanosecond: 2048 bytes modified at second 100, nanosecond
    // 5 gives "2048:100.5". A file that cannot be stat'ed raises NotFound, so DayCurrent and
    // LoadDay stop rather than treat it as changed.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) throw EDatabaseError("No existe el archivo " + path, ErrorKind::NotFound);
    return std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
}

// Runs `work` in one transaction: committed whole, or rolled back on any failure.
template <class Work>
void InTransaction(detail::PgLink& link, Work work) {
    link.Exec("BEGIN");
    try {
        work();
        link.Exec("COMMIT");
    } catch (...) {
        // A failed rollback's EDatabaseError is swallowed so the rethrow carries the failure of
        // `work` or of COMMIT.
        try {
            link.Exec("ROLLBACK");
        } catch (const EDatabaseError&) {
        }
        throw;
    }
}

// 'V' or 'v' both give "dia_v".
std::string DayTableName(char kind) { return std::string("dia_") + static_cast<char>(std::tolower(kind)); }

}  // namespace

bool CentralDayOf(const std::string& fileName, char& kind, std::string& key, std::string& isoDay) {
    const auto d = detail::ParseDayFile(fileName);
    // The outputs are left untouched when the name is no day file.
    if (!d) return false;
    kind = d->kind;
    key = d->key;
    isoDay = d->day;
    return true;
}

TCentralDatabase::TCentralDatabase(const std::string& database) {
    std::string info = DatabaseConnection(database);
    // When no connection comes from the alias or name, a string with '=' that is neither a
    // connection string nor an alias is taken as libpq parameters ("host=x dbname=central");
    // anything else is refused as not PostgreSQL.
    if (info.empty()) {
        if (!IsConnectionString(database) && !AliasExists(database) && database.find('=') != std::string::npos)
            info = database;  // a bare libpq connection string
        else
            throw EDatabaseError("La base de datos " + database + " no es PostgreSQL", ErrorKind::NotFound);
    }
    link_ = std::make_unique<detail::PgLink>(info, "la base de datos central");
}

TCentralDatabase::~TCentralDatabase() = default;

bool TCentralDatabase::CreateIfMissing(const std::string& database) {
    std::string info = DatabaseConnection(database);
    // A name the aliases do not know is passed on as the connection itself.
    if (info.empty()) info = database;
    return detail::PgCreateDatabaseIfMissing(info);
}

void TCentralDatabase::Exec(const std::string& sql) { link_->Exec(sql); }

bool TCentralDatabase::HasTable(const std::string& name) { return detail::PgExists(*link_, name); }

bool TCentralDatabase::EnsureTable(const TableDef& def, const std::vector<std::string>& key) {
    if (detail::PgExists(*link_, def.name)) return false;
    TableDef central = def;
    // The override replaces the fields of the primary index, or of one named "primario" in any
    // case, only in this copy of the definition.
    if (!key.empty())
        for (auto& idx : central.indexes)
            if (idx.primary || FoldName(idx.name) == "primario") idx.fields = key;
    try {
        detail::PgCreateTable(*link_, central, false);
    } catch (const EDatabaseError&) {
        // A failed create after which the table exists means a concurrent creator won; any other
        // failure is rethrown.
        if (detail::PgExists(*link_, def.name)) return false;  // another loader made it first
        throw;
    }
    return true;
}

void TCentralDatabase::EnsureRunColumn(const std::string& table) { detail::PgEnsureRunColumn(*link_, detail::PgTableName(table)); }

bool TCentralDatabase::EnsureDayTable(char kind, const TableDef& dayFile) {
    // The record of loaded days is created on every call, before the day table is checked, so it
    // exists even when the day table already did.
    link_->Exec(
        "CREATE TABLE IF NOT EXISTS razir_dias (tipo CHAR(1) NOT NULL, clave VARCHAR(4) COLLATE \"C\" NOT NULL, "
        "dia DATE NOT NULL, archivo TEXT, huella TEXT, filas INTEGER, cargado TIMESTAMP(0) DEFAULT LOCALTIMESTAMP, "
        "PRIMARY KEY (tipo, clave, dia))");
    const std::string table = DayTableName(kind);
    if (detail::PgExists(*link_, table)) return false;
    // Every day table starts with the required register or store key (4 characters) and the day,
    // then the file's own fields.
    TableDef central{table, {{"razir_clave", FieldType::String, 4, true}, {"razir_dia", FieldType::Date, 0, true}}, {}};
    central.fields.insert(central.fields.end(), dayFile.fields.begin(), dayFile.fields.end());
    for (auto idx : dayFile.indexes) {
        if (idx.primary || FoldName(idx.name) == "primario") {
            // Both branches put key and day in front, so a file index on (Folio) becomes
            // (razir_clave, razir_dia, Folio) and stays unique per day; one named "primario"
            // becomes the primary key. `idx` is a copy, so dayFile is not changed.
            idx.fields.insert(idx.fields.begin(), {"razir_clave", "razir_dia"});
            idx.primary = true;
        } else {
            idx.fields.insert(idx.fields.begin(), {"razir_clave", "razir_dia"});
        }
        central.indexes.push_back(idx);
    }
    bool primary = false;
    for (const auto& idx : central.indexes) primary = primary || idx.primary;
    // A day file without a key (note lines of old installations) is still read by its day.
    if (!primary) central.indexes.push_back(IndexDef{"", {"razir_clave", "razir_dia"}, false, false});
    try {
        detail::PgCreateTable(*link_, central, false);
    } catch (const EDatabaseError&) {
        // As in EnsureTable, a table that exists after a failed create is a concurrent creator's.
        if (detail::PgExists(*link_, table)) return false;
        throw;
    }
    return true;
}

long TCentralDatabase::LoadTable(const std::string& path, const TableDef& def) {
    const std::string table = detail::PgTableName(def.name);
    // Columns and key come from the table as it is in the database, not from `def`, so the file is
    // loaded into the columns the table really has.
    const detail::PgSource target = detail::PgOpenSource(*link_, def.name, false);
    const auto& fields = target.def.fields;
    std::vector<std::string> key;
    for (const auto& idx : target.def.indexes)
        if (idx.primary) key = idx.fields;
    const std::string cols = Columns(fields);
    long total = 0;
    // Read and copied in batches inside the transaction: a file that fails half-way is a
    // rollback like any other failure.
    constexpr size_t kBatch = 20000;
    InTransaction(*link_, [&] {
        // The staging table takes the target's column types with no rows, belongs to this session
        // and is dropped at the commit or rollback.
        link_->Exec("CREATE TEMP TABLE razir_carga ON COMMIT DROP AS SELECT " + cols + " FROM " + QuoteIdent(table) +
                    " WITH NO DATA");
        total = ReadFile(path, fields, {}, kBatch, [&](const std::vector<std::vector<Value>>& rows) {
            link_->Copy("razir_carga", ColumnNames(fields), rows);
        });
        std::string sql = "INSERT INTO " + QuoteIdent(table) + " (" + cols + ") SELECT " + cols + " FROM razir_carga";
        // With a key of Tienda and Folio the statement ends in ON CONFLICT on those two columns,
        // setting every loaded column to EXCLUDED's value, so a row already present takes the
        // file's values.
        if (!key.empty()) {
            std::string keyCols, set;
            for (const auto& k : key) keyCols += (keyCols.empty() ? "" : ", ") + QuoteIdent(k);
            for (const auto& f : fields) {
                const std::string c = QuoteIdent(FoldName(f.name));
                set += (set.empty() ? "" : ", ") + c + " = EXCLUDED." + c;
            }
            sql += " ON CONFLICT (" + keyCols + ") DO UPDATE SET " + set;
        }
        link_->Exec(sql);
    });
    return total;
}

bool TCentralDatabase::DayCurrent(const std::string& key, const std::string& isoDay, const std::vector<DayFile>& files) {
    // The record of loaded days is read once: a year of a chain is tens of thousands of days,
    // and a statement for each took minutes when nothing had changed. A day another loader
    // brings in meanwhile is only loaded again, which gives the same rows.
    if (!loadedDays_) {
        loadedDays_ = std::make_unique<std::map<std::string, std::map<char, std::string>>>();
        if (detail::PgExists(*link_, "razir_dias"))
            for (const auto& r : link_->Query("SELECT clave, CAST(dia AS TEXT), tipo, huella FROM razir_dias")) {
                // A blank kind is recorded as ' '.
                const std::string kind = r[2].ToString();
                (*loadedDays_)[r[0].ToString() + "|" + r[1].ToString()][kind.empty() ? ' ' : kind[0]] = r[3].ToString();
            }
    }
    const auto day = loadedDays_->find(key + "|" + isoDay);
    // A day is current only when its recorded kinds equal the files in number and each file's
    // fingerprint matches: a day recorded with V and D but offered only V is loaded again.
    if (day == loadedDays_->end() || day->second.size() != files.size()) return false;
    for (const auto& f : files) {
        auto it = day->second.find(f.kind);
        if (it == day->second.end() || it->second != Fingerprint(f.path)) return false;
    }
    return true;
}

long TCentralDatabase::LoadDay(const std::string& key, const std::string& isoDay, const std::vector<DayFile>& files) {
    // Everything is read first: a missing table or a damaged file stops before any write.
    struct Prepared {
        char kind;
        std::string table, path, fingerprint;
        std::vector<FieldDef> fields;
        std::vector<std::vector<Value>> rows;
    };
    std::vector<Prepared> work;
    for (const auto& f : files) {
        // The fingerprint is taken before the file is read, so a file changed while it is read no
        // longer matches the record and is loaded again next time.
        Prepared p{f.kind, DayTableName(f.kind), f.path, Fingerprint(f.path), {}, {}};
        if (!detail::PgExists(*link_, p.table))
            throw EDatabaseError("Falta la tabla de los archivos " + std::string(1, f.kind) +
                                     " en la base de datos central (razir central crear)",
                                 ErrorKind::NotFound);
        // Loaded columns are key and day followed by the table's own columns, matching rows that
        // ReadFile prefixes with the key and the day.
        p.fields = {{"razir_clave", FieldType::String, 4, true}, {"razir_dia", FieldType::Date, 0, true}};
        const auto src = detail::PgOpenSource(*link_, p.table, false);
        std::vector<FieldDef> own = src.def.fields;
        p.rows = ReadFile(f.path, own, {Value(key), Value(isoDay)});
        p.fields.insert(p.fields.end(), own.begin(), own.end());
        work.push_back(std::move(p));
    }
    long total = 0;
    InTransaction(*link_, [&] {
        // Two loaders of the same day take turns.
        link_->Query("SELECT pg_advisory_xact_lock(hashtext(?))", {Value("razir-dia:" + key + ":" + isoDay)});
        for (const auto& p : work) {
            // The day's rows are removed before the copy, so loading it again replaces rather than
            // adds.
            link_->Query("DELETE FROM " + QuoteIdent(p.table) + " WHERE razir_clave = ? AND razir_dia = ?",
                         {Value(key), Value(isoDay)});
            link_->Copy(p.table, ColumnNames(p.fields), p.rows);
            // The record is upserted in the same transaction, so it never claims a load that
            // rolled back.
            link_->Query("INSERT INTO razir_dias (tipo, clave, dia, archivo, huella, filas, cargado) "
                         "VALUES (?, ?, ?, ?, ?, ?, LOCALTIMESTAMP) ON CONFLICT (tipo, clave, dia) DO UPDATE SET "
                         "archivo = EXCLUDED.archivo, huella = EXCLUDED.huella, filas = EXCLUDED.filas, "
                         "cargado = EXCLUDED.cargado",
                         {Value(std::string(1, p.kind)), Value(key), Value(isoDay), Value(p.path), Value(p.fingerprint),
                          Value(static_cast<long long>(p.rows.size()))});
            total += static_cast<long>(p.rows.size());
        }
    });
    // The cache is updated only after the commit and only if DayCurrent has read it; otherwise a
    // later DayCurrent reads the committed record.
    if (loadedDays_) {
        auto& recorded = (*loadedDays_)[key + "|" + isoDay];
        for (const auto& p : work) recorded[p.kind] = p.fingerprint;
    }
    return total;
}

long TCentralDatabase::DaysLoaded() {
    if (!detail::PgExists(*link_, "razir_dias")) return 0;
    // Counts pairs of key and day, so a day loaded from four kinds counts once.
    const auto r = link_->Query("SELECT COUNT(DISTINCT (clave, dia)) FROM razir_dias");
    return r.empty() ? 0 : static_cast<long>(r[0][0].ToInteger());
}

std::vector<TCentralDatabase::KeyStatus> TCentralDatabase::LoadStatus() {
    std::vector<KeyStatus> out;
    if (!detail::PgExists(*link_, "razir_dias")) return out;
    // A register's store from Cajas; a key that is no register is a store's own files.
    const std::string store = detail::PgExists(*link_, "cajas")
                                  ? "COALESCE((SELECT MIN(c.tienda) FROM cajas c WHERE c.caja = d.clave), d.clave)"
                                  : "d.clave";
    // ORDER BY 2, 1 sorts by store, then key; the store is the smallest one Cajas gives the
    // register, else the key itself.
    for (const auto& r : link_->Query("SELECT d.clave, " + store + ", COUNT(DISTINCT d.dia), CAST(MIN(d.dia) AS TEXT), "
                                      "CAST(MAX(d.dia) AS TEXT), SUM(d.filas), "
                                      "TO_CHAR(MAX(d.cargado), 'YYYY-MM-DD HH24:MI:SS') FROM razir_dias d "
                                      "GROUP BY d.clave ORDER BY 2, 1")) {
        KeyStatus k;
        k.key = r[0].ToString();
        k.store = r[1].ToString();
        k.days = static_cast<long>(r[2].ToInteger());
        k.first = r[3].ToString();
        k.last = r[4].ToString();
        // The sum of the rows recorded for each of the key's loaded days.
        k.rows = r[5].ToInteger();
        k.loadedAt = r[6].ToString();
        out.push_back(std::move(k));
    }
    return out;
}

}  // namespace db
