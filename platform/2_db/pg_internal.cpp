// libpq under the driver interface: connections, statements with text parameters, values read
// by column type, COPY, and the catalogue look-ups of tables and per-day files.
// Not here: what SQL a table or a query runs (table.cpp, query.cpp).
#include "platform/2_db/pg_internal.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "platform/2_db/error.h"
#include "platform/2_db/names.h"
#include "platform/2_db/quote.h"
#include "platform/2_db/run_tables.h"

namespace db::detail {
namespace {

// Type OIDs of the built-in types the layer reads.
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kFloat4 = 700,
              kFloat8 = 701, kBpchar = 1042, kVarchar = 1043, kDate = 1082, kTime = 1083, kTimestamp = 1114,
              kTimestamptz = 1184, kNumeric = 1700;

// Turns a bound value into the text form PostgreSQL reads for a parameter or a COPY field. Floats
// use "%.17g", which is enough digits for a double to read back unchanged. Blobs use bytea's hex
// form: a "\x" prefix, then two lower-case digits per byte, so the bytes 0x1F 0xA0 become
// "\x1fa0". Strings and every other kind pass through as their text.
std::string ParamText(const Value& v) {
    switch (v.kind) {
    case Value::Kind::Integer: return std::to_string(v.i);
    case Value::Kind::Float: {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.17g", v.f);
        return buf;
    }
    case Value::Kind::Blob: {
        static const char* hex = "0123456789abcdef";
        std::string out = "\\x";
        for (unsigned char c : v.s) {
            out += hex[c >> 4];
            out += hex[c & 15];
        }
        return out;
    }
    default: return v.s;
    }
}

// Results come back in text format (PQexecParams is called with result format 0), so each value is
// parsed from text according to its column's type OID. SQL NULL becomes an empty Value; any type
// not listed here is returned as a string.
Value ReadValue(const PGresult* r, int row, int col) {
    if (PQgetisnull(r, row, col)) return Value();
    const char* p = PQgetvalue(r, row, col);
    const int len = PQgetlength(r, row, col);
    switch (PQftype(r, col)) {
    case kInt2:
    case kInt4:
    case kInt8: return Value(static_cast<long long>(std::strtoll(p, nullptr, 10)));
    case kFloat4:
    case kFloat8: return Value(std::strtod(p, nullptr));
    case kNumeric: {
        // A sum of whole numbers stays whole, as SQLite's does.
        const std::string s(p, static_cast<size_t>(len));
        // Fewer than 19 characters and no point or exponent means the value fits a long long: "42"
        // becomes the integer 42, while "12.50" or a 25-digit sum becomes a double.
        if (s.find_first_of(".eE") == std::string::npos && s.size() < 19)
            return Value(static_cast<long long>(std::strtoll(p, nullptr, 10)));
        return Value(std::strtod(p, nullptr));
    }
    // PostgreSQL prints a boolean as "t" or "f", so it is read as 1 or 0.
    case kBool: return Value(static_cast<long long>(p[0] == 't' ? 1 : 0));
    case kBytea: {
        size_t n = 0;
        // PQunescapeBytea allocates the decoded bytes; they are copied into the string and then
        // released with PQfreemem.
        unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(p), &n);
        std::string bytes(reinterpret_cast<const char*>(raw), n);
        PQfreemem(raw);
        return Value::Blob(std::move(bytes));
    }
    default: return Value(std::string(p, static_cast<size_t>(len)));
    }
}

// The declared type of a result column, rebuilt from its OID when the column has no table-side
// comment to go by. An empty result leaves the type to whoever reads the first value.
std::string DeclFor(const PGresult* r, int col) {
    switch (PQftype(r, col)) {
    case kInt2: return "SMALLINT";
    case kInt4:
    case kInt8: return "INTEGER";
    case kFloat4:
    case kFloat8: return "FLOAT";
    case kBool: return "BOOLEAN";
    case kDate: return "DATE";
    case kTime: return "TIME";
    case kTimestamp:
    case kTimestamptz: return "TIMESTAMP";
    case kBytea: return "BLOB";
    case kVarchar:
    case kBpchar: {
        // For varchar and bpchar, PQfmod includes a four-byte header, so VARCHAR(30) reports 34
        // and gives back 30. An unbounded column reports -1 and becomes plain "VARCHAR".
        const int mod = PQfmod(r, col);
        return mod > 4 ? "VARCHAR(" + std::to_string(mod - 4) + ")" : "VARCHAR";
    }
    default: return "";  // text and numeric expressions: typed by their first value
    }
}

// A statement that runs lazily: binds collect in params_, and the first Step or ColumnCount sends
// the query and keeps the whole result. row_ then walks that result from -1 upward. Binds made
// after the statement has run have no effect.
class PgRows final : public Rows {
public:
    PgRows(PgLink& link, std::string sql) : link_(link), sql_(PgPlaceholders(sql)), original_(std::move(sql)) {}
    ~PgRows() override {
        if (res_) PQclear(res_);
    }
    void Bind(int index, const Value& v) override {
        if (index < 1) return;
        // Indexes are 1-based. A gap left by a higher index stays nullopt, which is sent as SQL
        // NULL.
        if (params_.size() < static_cast<size_t>(index)) params_.resize(static_cast<size_t>(index));
        params_[static_cast<size_t>(index - 1)] = v.IsNull() ? std::nullopt : std::optional<std::string>(ParamText(v));
    }
    bool Step() override {
        Run();
        // row_ starts at -1, so the first Step moves to row 0. A statement with no rows, or one
        // that returns none, gives false at once.
        return ++row_ < PQntuples(res_);
    }
    int ColumnCount() const override {
        // ColumnCount is const, but it may be the first call made, so it has to run the query too.
        const_cast<PgRows*>(this)->Run();
        return PQnfields(res_);
    }
    std::string ColumnName(int i) const override { return PQfname(res_, i); }
    std::string ColumnDeclType(int i) const override {
        // A column read from a table has the type the table declares (a Boolean, money).
        const Oid table = PQftable(res_, i);
        if (table != InvalidOid) {
            std::string declared = link_.DeclaredType(table, PQftablecol(res_, i));
            if (!declared.empty()) return declared;
        }
        return DeclFor(res_, i);
    }
    Value Column(int i) const override { return ReadValue(res_, row_, i); }
    bool OnlyReads() const override { return true; }

private:
    // Sends the query at most once. A nullopt parameter becomes a null pointer, which libpq sends
    // as NULL.
    void Run() {
        if (res_) return;
        std::vector<const char*> values;
        for (const auto& p : params_) values.push_back(p ? p->c_str() : nullptr);
        // On a read-only link the query runs inside a read-only transaction, so a write hidden in
        // a report's SQL fails with 25006. PgRaise turns that into its own message.
        if (link_.IsReadOnly()) link_.Exec("BEGIN TRANSACTION READ ONLY");
        res_ = PQexecParams(link_.Handle(), sql_.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                            nullptr, nullptr, 0);
        // The rollback happens before the status check. The transaction is therefore closed even
        // when the query failed, and only after that is the error raised.
        if (link_.IsReadOnly()) link_.Exec("ROLLBACK");  // the rows are all read: nothing to keep
        const auto status = PQresultStatus(res_);
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            const char* state = PQresultErrorField(res_, PG_DIAG_SQLSTATE);
            const std::string message = PQresultErrorMessage(res_);
            // The failed result is freed and res_ is cleared before PgRaise throws.
            PQclear(res_);
            res_ = nullptr;
            PgRaise(state ? state : "", message, link_.Name(), original_);
        }
        const char* tuples = PQcmdTuples(res_);
        // The link's change count comes from the command tag. An empty tag counts as zero.
        link_.SetChanges(tuples && *tuples ? std::atoll(tuples) : 0);
    }

    // The link must outlive the statement. sql_ holds the text rewritten to $n placeholders, and
    // original_ holds the text as written, which is used in error messages.
    PgLink& link_;
    std::string sql_, original_;
    std::vector<std::optional<std::string>> params_;
    PGresult* res_ = nullptr;
    int row_ = -1;
};

// Strips the trailing newline and spaces that libpq adds to its error messages.
std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

// The PostgreSQL name of a table as written: no folder, alias or extension, then case-folded.
// "C:\Datos\Usuarios.DB" becomes "usuarios".
std::string StemOf(const std::string& written) { return FoldName(TableStem(written)); }

}  // namespace

// Maps a SQLSTATE to the layer's error kinds, and it never returns. Order matters here: 42P01 must
// be tested before the "42" class prefix, or a missing table would be reported as a syntax error.
// Lock, deadlock and cancel states all mean "in use". Any state not matched, including an empty
// one, gives a general error.
[[noreturn]] void PgRaise(const std::string& state, const std::string& message, const std::string& subject,
                          const std::string& sql) {
    const std::string detail = Trimmed(message);
    if (state == "23505") throw EDatabaseError("Llave duplicada en la tabla " + subject, ErrorKind::KeyViolation);
    if (state == "23502") throw EDatabaseError("Falta un valor requerido en la tabla " + subject + ": " + detail);
    if (state == "55P03" || state == "40P01" || state == "57014")
        throw EDatabaseError("La tabla " + subject + " está en uso", ErrorKind::Locked);
    if (state == "25006")  // a write inside a read-only transaction: a report's query
        throw EDatabaseError("Una consulta de reporte solo puede leer datos; el servidor no ejecutó la escritura que "
                             "contiene:\n" + sql, ErrorKind::Syntax);
    if (state == "42P01") throw EDatabaseError("No existe la tabla " + subject + ": " + detail, ErrorKind::NotFound);
    if (state.rfind("42", 0) == 0 || state.rfind("22", 0) == 0)
        throw EDatabaseError("Error en la instrucción SQL: " + detail + "\n" + sql, ErrorKind::Syntax);
    throw EDatabaseError("Error de base de datos en " + subject + ": " + detail);
}

PgLink::PgLink(const std::string& conninfo, std::string name) : name_(std::move(name)) {
    conn_ = PQconnectdb(conninfo.c_str());
    // On a failed connection the handle is freed and nulled before the throw. The destructor does
    // not run for an object whose constructor threw.
    if (PQstatus(conn_) != CONNECTION_OK) {
        const std::string why = Trimmed(PQerrorMessage(conn_));
        PQfinish(conn_);
        conn_ = nullptr;
        throw EDatabaseError("No se puede conectar con la base de datos PostgreSQL: " + why, ErrorKind::NotFound);
    }
    PQsetClientEncoding(conn_, "UTF8");
    // Dates as the table files write them; notices (an index that already exists) stay quiet.
    Exec("SET DateStyle = ISO, YMD; SET client_min_messages = warning; SET IntervalStyle = iso_8601");
}

// Connects to the "postgres" maintenance database using every non-empty option of conninfo except
// dbname, then creates the named database if pg_database lacks it. Returns true only when it
// created one.
bool PgCreateDatabaseIfMissing(const std::string& conninfo) {
    char* err = nullptr;
    PQconninfoOption* opts = PQconninfoParse(conninfo.c_str(), &err);
    if (!opts) {
        const std::string why = err ? Trimmed(err) : "sin memoria";
        PQfreemem(err);
        throw EDatabaseError("La conexión \"" + conninfo + "\" no es válida: " + why, ErrorKind::NotFound);
    }
    std::vector<const char*> keys, values;
    std::string name;
    for (PQconninfoOption* o = opts; o->keyword; ++o) {
        if (std::string_view(o->keyword) == "dbname") {
            if (o->val) name = o->val;
            continue;
        }
        if (o->val && *o->val) keys.push_back(o->keyword), values.push_back(o->val);
    }
    // dbname is added last so that "postgres" replaces whatever the string named. The keys and
    // values point into opts, which is only freed after the connection has been made.
    keys.push_back("dbname"), values.push_back("postgres");
    keys.push_back(nullptr), values.push_back(nullptr);
    PGconn* c = PQconnectdbParams(keys.data(), values.data(), 0);
    PQconninfoFree(opts);
    if (name.empty()) {  // libpq's default: the user's name
        const char* user = PQuser(c);
        name = user ? user : "";
    }
    if (PQstatus(c) != CONNECTION_OK) {
        const std::string why = Trimmed(PQerrorMessage(c));
        PQfinish(c);
        throw EDatabaseError("No se puede conectar con el servidor PostgreSQL para crear la base de datos " + name +
                                 ": " + why,
                             ErrorKind::NotFound);
    }
    const char* param[] = {name.c_str()};
    PGresult* r = PQexecParams(c, "SELECT 1 FROM pg_database WHERE datname = $1", 1, nullptr, param, nullptr, nullptr, 0);
    // A look-up that fails counts as "absent", so the CREATE below is then the step that reports
    // the problem.
    const bool exists = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0;
    PQclear(r);
    if (exists) {
        PQfinish(c);
        return false;
    }
    // A database name cannot be a bind parameter, so it is quoted as an identifier. template0 lets
    // the UTF8 encoding be chosen whatever template1's encoding is.
    r = PQexec(c, ("CREATE DATABASE " + QuoteIdent(name) + " ENCODING 'UTF8' TEMPLATE template0").c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    const std::string why = ok ? "" : Trimmed(PQresultErrorMessage(r));
    PQclear(r);
    PQfinish(c);
    if (!ok) throw EDatabaseError("No se pudo crear la base de datos " + name + ": " + why, ErrorKind::NotFound);
    return true;
}

PgLink::~PgLink() {
    if (conn_) PQfinish(conn_);
}

std::unique_ptr<Rows> PgLink::Prepare(const std::string& sql) { return std::make_unique<PgRows>(*this, sql); }

// Runs SQL with no parameters, which may be several statements separated by semicolons. It raises
// on failure and records the rows changed in changes_.
void PgLink::Exec(const std::string& sql) {
    PGresult* r = PQexec(conn_, sql.c_str());
    const auto status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        // A null result, when libpq could not build one, falls back to the connection's own error
        // message.
        const std::string s = state ? state : "", message = r ? PQresultErrorMessage(r) : PQerrorMessage(conn_);
        PQclear(r);
        PgRaise(s, message, name_, sql);
    }
    const char* tuples = PQcmdTuples(r);
    changes_ = tuples && *tuples ? std::atoll(tuples) : 0;
    PQclear(r);
}

// Collects every row of a statement with ? binds into memory, through Stmt, which the catalogue
// look-ups below rely on.
std::vector<std::vector<Value>> PgLink::Query(const std::string& sql, const std::vector<Value>& binds) {
    Stmt st(*this, sql);
    st.BindAll(binds);
    std::vector<std::vector<Value>> out;
    while (st.Step()) {
        std::vector<Value> row;
        for (int k = 0; k < st.ColumnCount(); ++k) row.push_back(st.Column(k));
        out.push_back(std::move(row));
    }
    return out;
}

// Reads the comments of all the columns of a table in one query and caches them by table OID. The
// cache entry is created before the query, so a table whose columns have no comments is also
// remembered and is not asked for again. A column without a comment gives "".
std::string PgLink::DeclaredType(unsigned tableOid, int attnum) {
    auto it = declared_.find(tableOid);
    if (it == declared_.end()) {
        auto& columns = declared_[tableOid];
        for (const auto& r : Query("SELECT attnum, col_description(attrelid, attnum) FROM pg_attribute "
                                   "WHERE attrelid = CAST(? AS OID) AND attnum > 0",
                                   {Value(static_cast<long long>(tableOid))}))
            columns[static_cast<int>(r[0].ToInteger())] = r[1].ToString();
        it = declared_.find(tableOid);
    }
    auto col = it->second.find(attnum);
    return col == it->second.end() ? std::string() : col->second;
}

// Bulk insert through COPY in text format: fields are separated by tabs, \N stands for NULL, and
// backslash, tab, newline and carriage return are escaped. The table name is quoted exactly as
// passed, not folded.
void PgLink::Copy(const std::string& table, const std::vector<std::string>& columns,
                  const std::vector<std::vector<Value>>& rows) {
    std::string cols;
    for (const auto& c : columns) cols += (cols.empty() ? "" : ", ") + QuoteIdent(c);
    PGresult* r = PQexec(conn_, ("COPY " + QuoteIdent(table) + " (" + cols + ") FROM STDIN").c_str());
    if (PQresultStatus(r) != PGRES_COPY_IN) {
        const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        const std::string s = state ? state : "", message = PQresultErrorMessage(r);
        PQclear(r);
        PgRaise(s, message, table, "COPY");
    }
    PQclear(r);
    std::string buf;
    auto flush = [&] {
        // The buffer is sent once it passes 64 KiB (1 << 16) and once more at the end.
        // PQputCopyData returns 1 on success.
        if (!buf.empty() && PQputCopyData(conn_, buf.data(), static_cast<int>(buf.size())) != 1)
            throw EDatabaseError("Error al copiar a " + table + ": " + Trimmed(PQerrorMessage(conn_)));
        buf.clear();
    };
    for (const auto& row : rows) {
        for (size_t k = 0; k < row.size(); ++k) {
            if (k) buf += '\t';
            if (row[k].IsNull()) {
                buf += "\\N";
                continue;
            }
            for (char c : ParamText(row[k])) {
                switch (c) {
                case '\\': buf += "\\\\"; break;
                case '\t': buf += "\\t"; break;
                case '\n': buf += "\\n"; break;
                case '\r': buf += "\\r"; break;
                default: buf += c;
                }
            }
        }
        buf += '\n';
        if (buf.size() > (1 << 16)) flush();
    }
    flush();
    if (PQputCopyEnd(conn_, nullptr) != 1)
        throw EDatabaseError("Error al copiar a " + table + ": " + Trimmed(PQerrorMessage(conn_)));
    // After PQputCopyEnd, the outcome arrives as one or more results. On an error, the remaining
    // results are drained before raising, so the connection can take the next command.
    while ((r = PQgetResult(conn_)) != nullptr) {
        if (PQresultStatus(r) != PGRES_COMMAND_OK) {
            const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
            const std::string s = state ? state : "", message = PQresultErrorMessage(r);
            PQclear(r);
            while ((r = PQgetResult(conn_)) != nullptr) PQclear(r);
            PgRaise(s, message, table, "COPY");
        }
        PQclear(r);
    }
}

// Rewrites ? placeholders as $n for libpq. A bare ? takes the highest number seen so far plus one,
// and ?N keeps N: "a = ? AND b = ?3 AND c = ?" becomes $1, $3, $4. Text inside single or double
// quotes is copied unchanged, and an unclosed quote copies the rest of the string.
std::string PgPlaceholders(const std::string& sql) {
    std::string out;
    out.reserve(sql.size() + 8);
    int highest = 0;
    for (size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (c == '\'' || c == '"') {
            const size_t end = sql.find(c, i + 1);
            const size_t stop = end == std::string::npos ? sql.size() : end + 1;
            out.append(sql, i, stop - i);
            i = stop - 1;
            continue;
        }
        if (c == '?') {
            size_t j = i + 1;
            while (j < sql.size() && std::isdigit(static_cast<unsigned char>(sql[j]))) ++j;
            int n = j > i + 1 ? std::atoi(sql.c_str() + i + 1) : highest + 1;
            highest = std::max(highest, n);
            out += "$" + std::to_string(n);
            i = j - 1;
            continue;
        }
        out += c;
    }
    return out;
}

std::string PgTableName(const std::string& written) { return StemOf(written); }

std::optional<DayFile> ParseDayFile(const std::string& written, int currentYear) {
    const std::string stem = TableStem(written);
    if (stem.size() != 8) return std::nullopt;
    const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(stem[0])));
    if (kind != 'V' && kind != 'D' && kind != 'I' && kind != 'C') return std::nullopt;
    for (int k = 3; k < 7; ++k)
        if (!std::isdigit(static_cast<unsigned char>(stem[static_cast<size_t>(k)]))) return std::nullopt;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(stem[7])));
    if (letter < 'A' || letter > 'Z') return std::nullopt;
    const int day = std::stoi(stem.substr(3, 2)), month = std::stoi(stem.substr(5, 2));
    if (day < 1 || day > 31 || month < 1 || month > 12) return std::nullopt;
    // Letter A stands for 1995 and each later letter adds one, so H starts at 1995+7. The year
    // then moves forward 26 at a time while the next step would not pass currentYear+1. This puts
    // the result in the 26-year window that ends at the year after currentYear.
    int year = 1995 + (letter - 'A');
    while (year + 26 <= currentYear + 1) year += 26;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    DayFile f;
    f.kind = kind;
    f.key = stem.substr(1, 2);
    for (char& ch : f.key) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    f.day = buf;
    f.table = std::string("dia_") + static_cast<char>(std::tolower(static_cast<unsigned char>(kind)));
    return f;
}

// Same as above, with currentYear taken from the local clock.
std::optional<DayFile> ParseDayFile(const std::string& written) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return ParseDayFile(written, tm.tm_year + 1900);
}

namespace {

// The table's columns as the layer declares them, in order, from the columns' comments.
std::vector<FieldDef> Columns(PgLink& link, const std::string& table) {
    // to_regclass(quote_ident(?)) resolves the folded name exactly, and it gives NULL rather than
    // an error when the table is absent, which yields no rows. Dropped columns and system columns
    // (attnum ≤ 0) are left out.
    const auto rows = link.Query(
        "SELECT a.attname, format_type(a.atttypid, a.atttypmod), a.attnotnull, col_description(a.attrelid, a.attnum) "
        "FROM pg_attribute a WHERE a.attrelid = to_regclass(quote_ident(?)) AND a.attnum > 0 AND NOT a.attisdropped "
        "ORDER BY a.attnum",
        {Value(table)});
    std::vector<FieldDef> out;
    for (const auto& r : rows) {
        const std::string name = r[0].ToString();
        // The hidden columns the layer adds (rowid, the day table's key and day, the run column)
        // are not fields of the table.
        if (name == "rowid" || name == "razir_clave" || name == "razir_dia" || name == kRunColumn) continue;
        std::string declared = r[3].ToString();
        if (declared.empty()) {
            const std::string t = r[1].ToString();
            // Without a comment, the server's type name is mapped back. "character varying(30)"
            // keeps its suffix after the 17-character prefix and becomes "VARCHAR(30)".
            declared = t.rfind("character varying", 0) == 0 ? "VARCHAR" + t.substr(17)
                       : t == "double precision"            ? "FLOAT"
                       : t == "timestamp without time zone" ? "TIMESTAMP"
                       : t == "time without time zone"      ? "TIME"
                       : t == "bytea"                       ? "BLOB"
                       : t == "bigint"                      ? "INTEGER"
                                                            : t;
        }
        FieldDef f = FieldFromDeclared(name, declared);
        // attnotnull arrives as a boolean, which ReadValue turns into 1 or 0.
        f.required = r[2].ToInteger() != 0;
        out.push_back(f);
    }
    return out;
}

std::vector<IndexDef> Indexes(PgLink& link, const std::string& table) {
    // "name|unique|desc|nocase|field;field|primary" in each index's comment; the key of a
    // day's table loses the day's own two fields.
    std::vector<IndexDef> out;
    for (const auto& r : link.Query("SELECT obj_description(ix.indexrelid, 'pg_class') FROM pg_index ix "
                                    "WHERE ix.indrelid = to_regclass(quote_ident(?)) ORDER BY ix.indexrelid",
                                    {Value(table)})) {
        const std::string c = r[0].ToString();
        std::vector<std::string> parts;
        size_t start = 0;
        for (size_t p = 0; p <= c.size(); ++p)
            if (p == c.size() || c[p] == '|') {
                parts.push_back(c.substr(start, p - start));
                start = p + 1;
            }
        // Only indexes whose comment splits into exactly six parts are kept. An index without the
        // layer's comment, such as the rowid primary key, reads as "", which is one part, and is
        // skipped.
        if (parts.size() != 6) continue;
        IndexDef idx;
        idx.primary = parts[5] == "1";
        idx.name = idx.primary ? "" : parts[0];
        idx.unique = parts[1] == "1";
        idx.descending = parts[2] == "1";
        idx.caseInsensitive = parts[3] == "1";
        std::string cur;
        for (char ch : parts[4] + ";") {
            if (ch == ';') {
                if (!cur.empty() && cur != "razir_clave" && cur != "razir_dia") idx.fields.push_back(cur);
                cur.clear();
            } else {
                cur += ch;
            }
        }
        if (idx.fields.empty()) continue;
        // The primary index is put first and loses its name.
        out.insert(idx.primary ? out.begin() : out.end(), idx);
    }
    return out;
}

bool RelationExists(PgLink& link, const std::string& table) {
    return !link.Query("SELECT 1 WHERE to_regclass(quote_ident(?)) IS NOT NULL", {Value(table)}).empty();
}

// razir_dias records which kind, key and day have been loaded into the shared day tables. Without
// that table, no day counts as loaded.
bool DayLoaded(PgLink& link, const DayFile& d) {
    if (!RelationExists(link, "razir_dias")) return false;
    return !link.Query("SELECT 1 FROM razir_dias WHERE tipo = ? AND clave = ? AND dia = ?",
                       {Value(std::string(1, d.kind)), Value(d.key), Value(d.day)})
                .empty();
}

}  // namespace

bool PgHasColumn(PgLink& link, const std::string& table, const std::string& column) {
    return !link.Query("SELECT 1 FROM pg_attribute WHERE attrelid = to_regclass(quote_ident(?)) AND attname = ? "
                       "AND NOT attisdropped",
                       {Value(table), Value(column)})
                .empty();
}

// Adds the run column and its index at most once. Both statements also carry IF NOT EXISTS, so two
// runs that race here do not fail.
void PgEnsureRunColumn(PgLink& link, const std::string& table) {
    if (PgHasColumn(link, table, kRunColumn)) return;
    link.Exec("ALTER TABLE " + QuoteIdent(table) + " ADD COLUMN IF NOT EXISTS " + kRunColumn +
              " VARCHAR COLLATE \"C\"; CREATE INDEX IF NOT EXISTS " + QuoteIdent(table + "__" + kRunColumn) + " ON " +
              QuoteIdent(table) + " (" + kRunColumn + ")");
}

// A day-file name whose shared table exists is present only when that day was loaded. Any other
// name, or a day file whose shared table is missing, is looked up by its stem.
bool PgExists(PgLink& link, const std::string& written) {
    if (auto d = ParseDayFile(written); d && RelationExists(link, d->table)) return DayLoaded(link, *d);
    return RelationExists(link, StemOf(written));
}

// Gives the table's definition and the FROM text a query reads. For a day file this is a subquery
// limited to its key and day. For a per-run table it is a subquery limited to this run's key.
// Otherwise it is the table itself.
PgSource PgOpenSource(PgLink& link, const std::string& written, bool withRowid) {
    PgSource src;
    if (auto d = ParseDayFile(written); d && RelationExists(link, d->table)) {
        if (!DayLoaded(link, *d)) throw EDatabaseError("No existe la tabla " + written, ErrorKind::NotFound);
        src.def = TableDef{written, Columns(link, d->table), Indexes(link, d->table)};
        std::string cols;
        for (const auto& f : src.def.fields) cols += (cols.empty() ? "" : ", ") + QuoteIdent(f.name);
        if (withRowid) cols += ", rowid";
        src.from = "(SELECT " + cols + " FROM " + QuoteIdent(d->table) + " WHERE razir_clave = " + QuoteValue(d->key) +
                   " AND razir_dia = " + QuoteValue(d->day) + ")";
        src.dayFile = true;
        return src;
    }
    const std::string table = StemOf(written);
    if (!RelationExists(link, table)) throw EDatabaseError("No existe la tabla " + written, ErrorKind::NotFound);
    src.def = TableDef{written, Columns(link, table), Indexes(link, table)};
    src.from = QuoteIdent(table);
    if (IsPerRunTable(written)) {
        // The run's rows only; a table that has not been filled by any run yet has none.
        std::string cols;
        for (const auto& f : src.def.fields) cols += (cols.empty() ? "" : ", ") + QuoteIdent(FoldName(f.name));
        if (withRowid) cols += ", rowid";
        // A per-run table that has never had its run column added holds no row of any run, so the
        // filter is FALSE.
        const std::string own = PgHasColumn(link, table, kRunColumn)
                                    ? std::string(kRunColumn) + " = " + QuoteValue(RunKey())
                                    : std::string("FALSE");
        src.from = "(SELECT " + cols + " FROM " + QuoteIdent(table) + " WHERE " + own + ")";
        src.dayFile = true;
    }
    return src;
}

// Builds the table, the column comments that Columns reads back, and the indexes with the comments
// that Indexes parses, all in one transaction. With replace, the old table is dropped first,
// outside that transaction.
void PgCreateTable(PgLink& link, const TableDef& def, bool replace) {
    const std::string table = StemOf(def.name);
    if (replace) link.Exec("DROP TABLE IF EXISTS " + QuoteIdent(table));
    auto type = [](const FieldDef& f) -> std::string {
        switch (f.type) {
        // Without a length: the files never enforced theirs (a value longer than its field
        // must arrive whole); the declared size stays in the column's comment.
        case FieldType::String: return "VARCHAR COLLATE \"C\"";
        case FieldType::SmallInt:
        case FieldType::Boolean: return "SMALLINT";
        case FieldType::Integer:
        case FieldType::AutoInc: return "INTEGER";
        case FieldType::Float:
        case FieldType::Currency: return "DOUBLE PRECISION";
        case FieldType::Date: return "DATE";
        // Milliseconds, as the files keep a time that has them ("23:59:59.999").
        case FieldType::Time: return "TIME(3)";
        case FieldType::DateTime: return "TIMESTAMP(3)";
        case FieldType::Memo: return "TEXT COLLATE \"C\"";
        case FieldType::Blob: return "BYTEA";
        }
        return "TEXT";
    };
    // The hidden rowid is the primary key; the table's own key is a unique index, which, as
    // SQLite's primary keys do, takes nulls in its fields.
    std::string sql = "CREATE TABLE " + QuoteIdent(table) + " (rowid BIGSERIAL PRIMARY KEY";
    for (const auto& f : def.fields)
        sql += ", " + QuoteIdent(FoldName(f.name)) + " " + type(f) + (f.required ? " NOT NULL" : "");
    sql += ")";
    std::vector<IndexDef> indexes;
    for (const auto& idx : def.indexes) {
        IndexDef i = idx;
        // Either the primary flag or the name "primario" in any case makes the index the unique
        // "PRIMARIO" one.
        if (idx.primary || FoldName(idx.name) == "primario") {
            i.primary = i.unique = true;
            i.name = "PRIMARIO";
        }
        indexes.push_back(i);
    }
    // The case-blind order of "COLLATE NOCASE" (filters, case-insensitive indexes).
    std::string script =
        "CREATE COLLATION IF NOT EXISTS nocase (provider = icu, locale = 'und-u-ks-level2', deterministic = false);" +
        sql + ";";
    for (const auto& f : def.fields)
        script += "COMMENT ON COLUMN " + QuoteIdent(table) + "." + QuoteIdent(FoldName(f.name)) + " IS " +
                  QuoteValue(DeclaredType(f)) + ";";
    for (size_t n = 0; n < indexes.size(); ++n) {
        const IndexDef& idx = indexes[n];
        // Unnamed indexes are numbered by position (X1, X2, ...). A table "clientes" with an index
        // "PorNombre" gets the server name "clientes__pornombre".
        const std::string name = idx.name.empty() ? "X" + std::to_string(n + 1) : idx.name;
        // Index names are the schema's: the table's name keeps them apart.
        const std::string pgName = table + "__" + FoldName(name);
        std::string cols, fields;
        for (size_t i = 0; i < idx.fields.size(); ++i) {
            cols += (i ? ", " : "") + QuoteIdent(FoldName(idx.fields[i])) + (idx.caseInsensitive ? " COLLATE nocase" : "") +
                    (idx.descending ? " DESC" : "");
            fields += (i ? ";" : "") + FoldName(idx.fields[i]);
        }
        script += std::string("CREATE ") + (idx.unique ? "UNIQUE " : "") + "INDEX " + QuoteIdent(pgName) + " ON " +
                  QuoteIdent(table) + " (" + cols + ");";
        script += "COMMENT ON INDEX " + QuoteIdent(pgName) + " IS " +
                  QuoteValue(name + "|" + (idx.unique ? "1" : "0") + "|" + (idx.descending ? "1" : "0") + "|" +
                          (idx.caseInsensitive ? "1" : "0") + "|" + fields + "|" + (idx.primary ? "1" : "0")) +
                  ";";
    }
    try {
        // If any step fails the whole script is rolled back, and a failed ROLLBACK is ignored. An
        // "already exists" message, in English or Spanish, is reported as the layer's own "ya
        // existe" error.
        link.Exec("BEGIN;" + script + "COMMIT");
    } catch (const EDatabaseError& e) {
        try {
            link.Exec("ROLLBACK");
        } catch (const EDatabaseError&) {
        }
        if (std::string(e.what()).find("already exists") != std::string::npos ||
            std::string(e.what()).find("ya existe") != std::string::npos)
            throw EDatabaseError("La tabla " + def.name + " ya existe", ErrorKind::General);
        throw;
    }
}

void PgDropTable(PgLink& link, const std::string& written) {
    // Checking first gives a NotFound error instead of the server's message.
    if (!RelationExists(link, StemOf(written))) throw EDatabaseError("No existe la tabla " + written, ErrorKind::NotFound);
    link.Exec("DROP TABLE " + QuoteIdent(StemOf(written)));
}

void PgEmptyTable(PgLink& link, const std::string& written) {
    // The shared day tables cannot be emptied through one day's name.
    if (auto d = ParseDayFile(written); d && RelationExists(link, d->table))
        throw EDatabaseError("La tabla " + written + " es de sólo lectura");
    if (IsPerRunTable(written)) {
        if (PgHasColumn(link, StemOf(written), kRunColumn))
            link.Query("DELETE FROM " + QuoteIdent(StemOf(written)) + " WHERE " + kRunColumn + " = ?", {Value(RunKey())});
        return;
    }
    link.Exec("DELETE FROM " + QuoteIdent(StemOf(written)));
}

// Uses a session-level advisory lock on the hash of "razir:" plus the stem, tried every 50 ms
// until waitMs has passed. With waitMs 120, it tries at 0, 50, 100 and 150 ms, then gives false.
// With 0 or a negative value, it tries once.
bool PgLockTable(PgLink& link, const std::string& written, bool exclusive, int waitMs) {
    if (IsPerRunTable(written)) return true;  // no other run reads or writes these rows
    const std::string fn = exclusive ? "pg_try_advisory_lock" : "pg_try_advisory_lock_shared";
    const std::string key = "razir:" + StemOf(written);
    for (int waited = 0;; waited += 50) {
        const auto rows = link.Query("SELECT " + fn + "(hashtext(?))", {Value(key)});
        if (!rows.empty() && rows[0][0].ToInteger() == 1) return true;
        if (waited >= waitMs) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace db::detail
