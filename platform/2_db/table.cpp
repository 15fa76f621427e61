// TTable over one SQLite file per table: order keys, key search and ranges expressed as SQL
// comparisons on the order's fields (so they use the file's indexes), exclusive locking,
// writes, and table creation.
#include "platform/2_db/table.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/2_db/dataset_internal.h"
#include "platform/2_db/names.h"
#include "platform/2_db/pg_internal.h"
#include "platform/2_db/session.h"
#include "platform/2_db/sqlite_internal.h"

namespace db {
namespace {

// The text is split on ';' or ',', spaces are trimmed and empty parts dropped; the appended ';'
// flushes the last name. "Fecha; Cuenta,,Num " gives Fecha, Cuenta, Num.
std::vector<std::string> SplitNames(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (char ch : text + ";") {
        if (ch == ';' || ch == ',') {
            // For a part made only of spaces, find_first_not_of gives npos and the erase clears
            // it, so the part is dropped.
            cur.erase(0, cur.find_first_not_of(' '));
            cur.erase(cur.find_last_not_of(' ') + 1);
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    return out;
}

std::string TableOf(detail::Connection& conn) {
    // The table a file holds is its first user table by rowid, so the name inside the file need
    // not match TableName.
    detail::Statement st(conn, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY rowid LIMIT 1");
    if (!st.Step()) throw EDatabaseError("El archivo " + conn.Name() + " no contiene una tabla", ErrorKind::NotFound);
    return st.Column(0).ToString();
}

// Exclusive open: the write lock taken with BEGIN EXCLUSIVE is kept until the connection
// closes (locking_mode=EXCLUSIVE), so no other process can read or write the file. SQLite
// holds no lock between statements, so an idle open table would not stop an exclusive
// open elsewhere; every open therefore also holds a flock on the file, shared or
// exclusive. flock is kept apart from SQLite's own fcntl locks by the kernel, and belongs
// to this open alone, so closing it never drops a lock SQLite holds.
constexpr int kExclusiveWaitMs = 500;

// A non-blocking flock is polled every 50 ms, so the wait is bounded. With waitMs 500 it tries 11
// times, at 0, 50, up to 500 ms; with 0 it tries once. EINTR retries, and any other errno fails at
// once.
bool FlockWithin(int fd, int operation, int waitMs) {
    for (int waited = 0;; waited += 50) {
        if (::flock(fd, operation | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        if (waited >= waitMs) return false;
        ::usleep(50 * 1000);
    }
}

}  // namespace

void CreateTableFile(const std::string& path, const TableDef& def) {
    // O_EXCL makes the claim of the name atomic between processes; SQLite then takes the
    // empty file as a new database.
    int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0664);
    if (fd < 0) {
        if (errno == EEXIST) throw EDatabaseError("La tabla " + def.name + " ya existe", ErrorKind::General);
        throw EDatabaseError("No se puede crear la tabla " + def.name + ": " + std::strerror(errno));
    }
    ::close(fd);
    try {
        // create is false because the O_EXCL open above already made the file.
        detail::Connection conn(path, false, 3000, def.name);
        // The table and its indexes are committed together, so no reader ever sees a table without
        // its indexes.
        conn.Exec("BEGIN");
        for (const auto& sql : CreateTableSql(def)) conn.Exec(sql);
        conn.Exec("COMMIT");
    } catch (...) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
        throw;
    }
}

TTable::TTable() = default;

TTable::~TTable() {
    // Close can throw, and a destructor must not let an exception out.
    try {
        Close();
    } catch (...) {
    }
}

std::string TTable::Connection() const {
    // An empty DatabaseName always means a file, never PostgreSQL.
    return DatabaseName.empty() ? std::string() : DatabaseConnection(DatabaseName);
}

std::string TTable::FileName() const {
    // For PostgreSQL there is no file, so the table name is returned as written.
    if (!Connection().empty()) return TableName;
    std::string folder;
    if (!DatabaseName.empty()) folder = DatabaseFolder(DatabaseName);
    return ResolveTableFile(folder, TableName);
}

bool TTable::Exists() const {
    if (const std::string info = Connection(); !info.empty()) {
        detail::PgLink link(info, TableName);
        return detail::PgExists(link, TableName);
    }
    std::error_code ec;
    return std::filesystem::is_regular_file(FileName(), ec);
}

// from_ is cleared on each file open and set from the source on a PostgreSQL open. While it is
// empty, the stem read from the file names the table in SQL.
std::string TTable::Quoted() const { return from_.empty() ? QuoteIdent(stem_) : from_; }

void TTable::CheckWritable() const {
    // A per-day source is read-only just as ReadOnly is.
    if (ReadOnly || dayFile_) throw EDatabaseError("La tabla " + TableName + " es de sólo lectura");
}

void TTable::ReadDefinition() {
    auto& conn = static_cast<detail::Connection&>(*Cursor().conn);
    stem_ = TableOf(conn);
    std::vector<FieldDef> defs;
    // pk pairs each key column's 1-based position in the primary key with its name. Sorting by
    // position gives the key's field order rather than the column order.
    std::vector<std::pair<int, std::string>> pk;
    detail::Statement info(conn, "SELECT name, type, \"notnull\", pk FROM pragma_table_info(?)");
    info.Bind(1, Value(stem_));
    while (info.Step()) {
        FieldDef f = FieldFromDeclared(info.Column(0).ToString(), info.Column(1).ToString());
        f.required = info.Column(2).ToInteger() != 0;
        if (info.Column(3).ToInteger() > 0) pk.emplace_back(static_cast<int>(info.Column(3).ToInteger()), f.name);
        defs.push_back(f);
    }
    std::sort(pk.begin(), pk.end());
    fileIndexes_.clear();
    if (!pk.empty()) {
        IndexDef primary{"", {}, true, true};
        for (auto& [n, name] : pk) primary.fields.push_back(name);
        fileIndexes_.push_back(primary);
    }
    detail::Statement list(conn, "SELECT name, \"unique\", origin FROM pragma_index_list(?)");
    list.Bind(1, Value(stem_));
    while (list.Step()) {
        // The primary key's automatic index was already added from table_info, so it is skipped
        // here.
        if (list.Column(2).ToString() == "pk") continue;
        IndexDef idx;
        idx.name = list.Column(0).ToString();
        idx.unique = list.Column(1).ToInteger() != 0;
        // key = 1 keeps only the index's key columns and leaves out the trailing rowid that xinfo
        // also lists.
        detail::Statement cols(conn, "SELECT name, \"desc\", coll FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno");
        cols.Bind(1, Value(idx.name));
        while (cols.Step()) {
            idx.fields.push_back(cols.Column(0).ToString());
            // One descending or NOCASE column marks the whole index that way.
            if (cols.Column(1).ToInteger()) idx.descending = true;
            if (FoldName(cols.Column(2).ToString()) == "nocase") idx.caseInsensitive = true;
        }
        fileIndexes_.push_back(idx);
    }
    FieldDefs = defs;
    IndexDefs = fileIndexes_;
    SetFields(defs);
}

TableDef TTable::Definition() const { return TableDef{TableName, FieldDefs, IndexDefs}; }

void TTable::OpenPostgres(const std::string& conninfo) {
    auto link = std::make_shared<detail::PgLink>(conninfo, TableName);
    // The advisory lock stands for the open as the flock does for a file; it goes when the
    // connection closes.
    if (!detail::PgLockTable(*link, TableName, Exclusive, Exclusive ? kExclusiveWaitMs : LockWaitMs))
        throw EDatabaseError("La tabla " + TableName + " está en uso", ErrorKind::Locked);
    detail::PgSource src = detail::PgOpenSource(*link, TableName, true);
    stem_ = detail::PgTableName(TableName);
    dayFile_ = src.dayFile;
    // A per-day source is a subquery aliased to the stem, so columns can still be qualified by the
    // table's name. dayFile_ also makes the table read-only.
    from_ = src.dayFile ? src.from + " AS " + QuoteIdent(stem_) : src.from;
    fileIndexes_ = src.def.indexes;
    FieldDefs = src.def.fields;
    IndexDefs = fileIndexes_;
    SetFields(FieldDefs);
    // The link is stored last, so a throw above leaves no connection on the cursor.
    Cursor().conn = link;
}

void TTable::OpenSource() {
    // Both are reset on each open because an earlier PostgreSQL open may have set them.
    from_.clear();
    dayFile_ = false;
    if (const std::string info = Connection(); !info.empty()) {
        OpenPostgres(info);
        return;
    }
    const std::string path = FileName();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        throw EDatabaseError("No existe la tabla " + TableName, ErrorKind::NotFound);
    // The descriptor exists only to hold the flock. O_CLOEXEC keeps a program started by exec from
    // inheriting it.
    shareFd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (shareFd_ < 0) throw EDatabaseError("No se puede abrir la tabla " + TableName + ": " + std::strerror(errno));
    // A shared lock blocks only an exclusive taker. Exclusive opens wait at most kExclusiveWaitMs,
    // and shared ones wait LockWaitMs.
    if (!FlockWithin(shareFd_, Exclusive ? LOCK_EX : LOCK_SH, Exclusive ? kExclusiveWaitMs : LockWaitMs)) {
        CloseSource();
        throw EDatabaseError("La tabla " + TableName + " está en uso", ErrorKind::Locked);
    }
    std::shared_ptr<detail::Connection> conn;
    try {
        conn = std::make_shared<detail::Connection>(path, false, Exclusive ? kExclusiveWaitMs : LockWaitMs, TableName);
    } catch (...) {
        CloseSource();
        throw;
    }
    Cursor().conn = conn;
    try {
        // A record post is one transaction; with the disk synced on each, posting costs
        // about 15 ms a record here, and a report filling a temporary table row by row would
        // crawl. The old engine never synced either. A killed process still leaves the file
        // whole (the journal rolls it back); only a power cut can cost the last posts, and
        // the table maintenance verifies and rebuilds a damaged file.
        conn->Exec("PRAGMA synchronous=OFF");
        // In EXCLUSIVE locking mode the write lock that BEGIN EXCLUSIVE takes stays after COMMIT
        // until the connection closes.
        if (Exclusive) {
            conn->Exec("PRAGMA locking_mode=EXCLUSIVE");
            conn->Exec("BEGIN EXCLUSIVE");
            conn->Exec("COMMIT");
        }
        ReadDefinition();
    } catch (...) {
        // The connection is dropped before the descriptor is closed, so nothing holds the file
        // once the exception leaves.
        Cursor().conn.reset();
        CloseSource();
        throw;
    }
}

// Closing the descriptor releases the flock, and the reset to -1 makes a second call do nothing.
void TTable::CloseSource() {
    if (shareFd_ >= 0) ::close(shareFd_);
    shareFd_ = -1;
}

// IndexFieldNames, when set, wins over IndexName, and its fields sort ascending and
// case-sensitively. An empty IndexName or "primario" picks the primary key; a table without one
// returns no keys and so sorts by rowid alone.
std::vector<TTable::OrderKey> TTable::OrderKeys() const {
    std::vector<OrderKey> keys;
    if (!indexFieldNames_.empty()) {
        for (const auto& n : SplitNames(indexFieldNames_)) keys.push_back({n});
    } else {
        const IndexDef* idx = nullptr;
        const bool primary = indexName_.empty() || FoldName(indexName_) == "primario";
        for (const auto& i : fileIndexes_)
            if (primary ? i.primary : (!i.primary && SameName(i.name, indexName_))) idx = &i;
        if (!idx && !primary) throw EDatabaseError("No existe el índice " + indexName_ + " en la tabla " + TableName, ErrorKind::NotFound);
        if (idx)
            for (const auto& f : idx->fields) keys.push_back({f, idx->descending, idx->caseInsensitive});
    }
    // Names as the file spells them, so messages and SQL agree.
    for (auto& k : keys) {
        // Each name is matched with SameName and replaced by the spelling in FieldDefs; an unknown
        // field throws.
        auto it = std::find_if(FieldDefs.begin(), FieldDefs.end(), [&](const FieldDef& f) { return SameName(f.name, k.field); });
        if (it == FieldDefs.end()) throw EDatabaseError("No existe el campo " + k.field + " en la tabla " + TableName, ErrorKind::NotFound);
        k.field = it->name;
    }
    return keys;
}

std::vector<std::string> TTable::IndexFields() const {
    std::vector<std::string> out;
    for (const auto& k : OrderKeys()) out.push_back(k.field);
    return out;
}

namespace {

// An SQL condition whose ? placeholders take binds in the same left-to-right order.
struct KeyCmp {
    std::string sql;
    std::vector<Value> binds;
};

// The record's key comes before (less) or after (!less) `values` in the order of `keys`,
// or equals it when orEqual; only as many leading keys as values take part. NULL sorts
// first in an ascending key, as SQLite orders it.
template <class Key>
KeyCmp Compare(const std::vector<Key>& keys, const std::vector<Value>& values, bool less, bool orEqual) {
    // Keys (a, b), values (1, 2), less, not orEqual: term 0 is (a IS NULL OR a < ?) with bind 1.
    // Term 1 is (a IS NOT NULL AND a = ?) AND (b IS NULL OR b < ?) with binds 1, 2. Joined by OR,
    // they match the rows strictly before (1, 2).
    KeyCmp out;
    const size_t n = std::min(keys.size(), values.size());
    auto col = [&](size_t i) {
        return QuoteIdent(keys[i].field) + (keys[i].nocase ? " COLLATE NOCASE" : "");
    };
    std::vector<std::string> terms;
    for (size_t i = 0; i <= n; ++i) {
        // The all-equal term is added only when orEqual is set.
        if (i == n && !orEqual) break;
        std::string term;
        std::vector<Value> b;
        for (size_t j = 0; j < i; ++j) {
            if (!term.empty()) term += " AND ";
            if (values[j].IsNull()) {
                // A NULL value is compared with IS NULL, since = never matches NULL.
                term += QuoteIdent(keys[j].field) + " IS NULL";
            } else {
                term += "(" + QuoteIdent(keys[j].field) + " IS NOT NULL AND " + col(j) + " = ?)";
                b.push_back(values[j]);
            }
        }
        if (i < n) {
            // Strictly before or after on key i.
            const bool smaller = (less != keys[i].desc);  // the column value must be smaller
            std::string cmp;
            if (values[i].IsNull()) {
                // Nothing sorts below NULL in an ascending key, so the smaller side matches
                // nothing. On the larger side, every non-NULL value qualifies.
                cmp = smaller ? "1=0" : QuoteIdent(keys[i].field) + " IS NOT NULL";
            } else {
                cmp = smaller ? "(" + QuoteIdent(keys[i].field) + " IS NULL OR " + col(i) + " < ?)"
                              : "(" + QuoteIdent(keys[i].field) + " IS NOT NULL AND " + col(i) + " > ?)";
                b.push_back(values[i]);
            }
            term += (term.empty() ? "" : " AND ") + cmp;
        }
        // An empty prefix with orEqual means every row is equal to it.
        if (term.empty()) term = "1=1";
        terms.push_back("(" + term + ")");
        out.binds.insert(out.binds.end(), b.begin(), b.end());
    }
    // No keys or no values without orEqual leave nothing strictly before or after, so the
    // condition matches no row.
    if (terms.empty()) {
        out.sql = "1=0";
        return out;
    }
    out.sql = "(";
    for (size_t i = 0; i < terms.size(); ++i) out.sql += (i ? " OR " : "") + terms[i];
    out.sql += ")";
    return out;
}

}  // namespace

void TTable::BuildCursorSql(detail::CursorSql& out, const std::string& filterSql, const std::vector<Value>& filterBinds) {
    std::string cols;
    for (const auto& f : FieldDefs) cols += QuoteIdent(f.name) + ", ";
    std::string where;
    std::vector<Value> binds;
    // A row is in range when it is neither strictly before the start nor strictly after the end,
    // so short bounds limit only the leading keys. A start of (5) on keys (a, b) keeps rows with a
    // >= 5.
    if (ranged_) {
        const auto keys = OrderKeys();
        KeyCmp lo = Compare(keys, rangeStart_, true, false);  // before start
        KeyCmp hi = Compare(keys, rangeEnd_, false, false);   // after end
        where = "NOT " + lo.sql + " AND NOT " + hi.sql;
        // Binds run range start, then range end, then filter, which matches the order of their
        // placeholders in the text.
        binds = lo.binds;
        binds.insert(binds.end(), hi.binds.begin(), hi.binds.end());
    }
    if (!filterSql.empty()) {
        where += (where.empty() ? "" : " AND ") + ("(" + filterSql + ")");
        binds.insert(binds.end(), filterBinds.begin(), filterBinds.end());
    }
    // Null comes first in an ascending key, as SQLite orders it; PostgreSQL is told so.
    const bool pg = Cursor().conn && Cursor().conn->Kind() == detail::Engine::Postgres;
    std::string order;
    for (const auto& k : OrderKeys())
        order += QuoteIdent(k.field) + (k.nocase ? " COLLATE NOCASE" : "") + (k.desc ? " DESC" : "") +
                 (pg ? (k.desc ? " NULLS LAST" : " NULLS FIRST") : "") + ", ";
    // rowid as the last key makes the order total, so rows with equal keys keep stable positions;
    // PositionOfRowid relies on it.
    order += "rowid";
    const std::string from = " FROM " + Quoted() + (where.empty() ? "" : " WHERE " + where);
    out.sql = "SELECT " + cols + "rowid" + from + " ORDER BY " + order;
    // countSql shares the FROM and WHERE of sql, and CountBefore and FindKey splice their
    // conditions onto it with the same binds.
    out.countSql = "SELECT COUNT(*)" + from;
    out.binds = binds;
    out.hasRowid = true;
    out.offsetable = true;
}

// Each value is converted to its key field's type. Values beyond the key count, or whose field is
// not found, pass through unchanged.
std::vector<Value> TTable::KeyValues(const std::vector<OrderKey>& keys, const std::vector<Value>& values) const {
    std::vector<Value> out;
    for (size_t i = 0; i < values.size(); ++i) {
        auto it = i < keys.size() ? std::find_if(FieldDefs.begin(), FieldDefs.end(),
                                                 [&](const FieldDef& f) { return f.name == keys[i].field; })
                                  : FieldDefs.end();
        out.push_back(it == FieldDefs.end() ? values[i] : ConvertForField(*it, values[i]));
    }
    return out;
}

long TTable::CountBefore(const std::vector<OrderKey>& keys, const std::vector<Value>& values, bool orEqual) {
    auto& c = Cursor();
    KeyCmp cmp = Compare(keys, values, true, orEqual);
    // The cursor's own WHERE (range and filter) applies: positions count visible rows only.
    std::string sql = c.q.countSql;
    // A WHERE already present, from a range or filter, is extended with AND.
    sql += (sql.find(" WHERE ") == std::string::npos ? " WHERE " : " AND ") + cmp.sql;
    detail::Stmt st(*c.conn, sql);
    st.BindAll(c.q.binds);
    // The comparison's binds are numbered after the cursor's own.
    st.BindAll(cmp.binds, static_cast<int>(c.q.binds.size()) + 1);
    // The count of visible rows strictly before the values is the 0-based position of the first
    // row not before them.
    return st.Step() ? static_cast<long>(st.Column(0).ToInteger()) : 0;
}

// The row's key values and rowid are read, and rowid is added as the last key. The visible rows
// strictly before that full key then give the row's 0-based position; -1 means the rowid is gone.
long TTable::PositionOfRowid(std::int64_t rowid) {
    auto keys = OrderKeys();
    std::string cols;
    for (const auto& k : keys) cols += QuoteIdent(k.field) + ", ";
    detail::Stmt st(*Cursor().conn, "SELECT " + cols + "rowid FROM " + Quoted() + " WHERE rowid = ?");
    st.Bind(1, Value(static_cast<long long>(rowid)));
    if (!st.Step()) return -1;
    std::vector<Value> values;
    for (size_t k = 0; k <= keys.size(); ++k) values.push_back(st.Column(static_cast<int>(k)));
    // Assigning an empty Stmt finalizes this statement before the count prepares another on the
    // same connection.
    st = detail::Stmt();
    keys.push_back({"rowid"});
    return CountBefore(keys, values, false);
}

bool TTable::FetchRowid(std::int64_t rowid, detail::Row& out) {
    std::string cols;
    for (const auto& f : FieldDefs) cols += QuoteIdent(f.name) + ", ";
    detail::Stmt st(*Cursor().conn, "SELECT " + cols + "rowid FROM " + Quoted() + " WHERE rowid = ?");
    st.Bind(1, Value(static_cast<long long>(rowid)));
    if (!st.Step()) return false;
    out.values.clear();
    for (size_t k = 0; k < FieldDefs.size(); ++k) out.values.push_back(st.Column(static_cast<int>(k)));
    out.rowid = rowid;
    return true;
}

bool TTable::FindKey(const std::vector<Value>& keyValues) {
    CheckBrowseMode();
    const auto keys = OrderKeys();
    const auto key = KeyValues(keys, keyValues);
    // An empty key, or one with more values than the order has keys, is rejected.
    if (key.empty() || key.size() > keys.size())
        throw EDatabaseError("FindKey: la llave no corresponde al índice de la tabla " + TableName);
    auto& c = Cursor();
    std::string cond;
    std::vector<Value> binds = c.q.binds;
    for (size_t i = 0; i < key.size(); ++i) {
        cond += (i ? " AND " : "") + QuoteIdent(keys[i].field) + (keys[i].nocase ? " COLLATE NOCASE" : "");
        if (key[i].IsNull()) {
            cond += " IS NULL";
        } else {
            cond += " = ?";
            binds.push_back(key[i]);
        }
    }
    // FROM and WHERE are cut from countSql and ORDER BY from sql, so the search sees the cursor's
    // rows in the cursor's order. LIMIT 1 takes the first match.
    const std::string from = c.q.countSql.substr(std::string("SELECT COUNT(*)").size());
    std::string order = c.q.sql.substr(c.q.sql.rfind(" ORDER BY "));
    std::string sql = "SELECT rowid" + from + (from.find(" WHERE ") == std::string::npos ? " WHERE " : " AND ") + cond + order + " LIMIT 1";
    detail::Stmt st(*c.conn, sql);
    st.BindAll(binds);
    if (!st.Step()) return false;
    const std::int64_t rowid = st.Column(0).ToInteger();
    st = detail::Stmt();
    GotoPosition(PositionOfRowid(rowid));
    return true;
}

void TTable::FindNearest(const std::vector<Value>& key) {
    CheckBrowseMode();
    const auto keys = OrderKeys();
    // The number of visible rows before the key is the position of the first row at or after it.
    GotoPosition(CountBefore(keys, KeyValues(keys, key), false));
}

void TTable::SetRange(const std::vector<Value>& start, const std::vector<Value>& end) {
    CheckBrowseMode();
    const auto keys = OrderKeys();
    rangeStart_ = KeyValues(keys, start);
    rangeEnd_ = KeyValues(keys, end);
    // The flag is set only after both bounds converted, and the cursor reopens at the first row in
    // range.
    ranged_ = true;
    Reopen(0);
}

void TTable::CancelRange() {
    if (!ranged_) return;
    ranged_ = false;
    rangeStart_.clear();
    rangeEnd_.clear();
    // A closed table only forgets the range, which the next open's BuildCursorSql then leaves out.
    if (Active()) Reopen(0);
}

void TTable::SetIndexName(const std::string& name) {
    const std::string oldName = indexName_, oldFields = indexFieldNames_;
    indexName_ = name;
    // IndexFieldNames is cleared because OrderKeys would otherwise keep preferring it.
    indexFieldNames_.clear();
    try {
        // Refresh rebuilds the SQL, which is where OrderKeys throws on an unknown index.
        if (Active()) Refresh();
    } catch (...) {
        // An unknown index leaves the table in the order it had.
        indexName_ = oldName;
        indexFieldNames_ = oldFields;
        throw;
    }
}

void TTable::SetIndexFieldNames(const std::string& names) {
    const std::string old = indexFieldNames_;
    indexFieldNames_ = names;
    try {
        if (Active()) Refresh();
    } catch (...) {
        indexFieldNames_ = old;
        throw;
    }
}

// row holds one value per field in FieldDefs order. An AutoInc field left NULL gets one more than
// the column's maximum, computed inside the INSERT: a maximum of 41 gives 42, and an empty table
// gives 1.
std::int64_t TTable::InsertRecord(const std::vector<Value>& row) {
    CheckWritable();
    auto& c = Cursor();
    // Cached rows are dropped before the write, so none of them outlives the change.
    c.Invalidate();
    std::string cols, vals;
    std::vector<Value> binds;
    for (size_t k = 0; k < FieldDefs.size(); ++k) {
        cols += (k ? ", " : "") + QuoteIdent(FieldDefs[k].name);
        if (FieldDefs[k].type == FieldType::AutoInc && row[k].IsNull()) {
            vals += std::string(k ? ", " : "") + "(SELECT COALESCE(MAX(" + QuoteIdent(FieldDefs[k].name) + "), 0) + 1 FROM " + Quoted() + ")";
        } else {
            vals += k ? ", ?" : "?";
            binds.push_back(row[k]);
        }
    }
    const bool pg = c.conn->Kind() == detail::Engine::Postgres;
    // PostgreSQL hands the new rowid back through RETURNING. SQLite reads it from the connection,
    // which the cast takes to be an SQLite one.
    detail::Stmt st(*c.conn, "INSERT INTO " + Quoted() + " (" + cols + ") VALUES (" + vals + ")" + (pg ? " RETURNING rowid" : ""));
    st.BindAll(binds);
    const bool returned = st.Step();
    if (pg) return returned ? st.Column(0).ToInteger() : 0;
    return sqlite3_last_insert_rowid(static_cast<detail::Connection&>(*c.conn).Handle());
}

void TTable::UpdateRecord(std::int64_t rowid, const std::vector<Value>& row) {
    CheckWritable();
    auto& c = Cursor();
    c.Invalidate();
    std::string set;
    // Every field is written. row fills placeholders 1 to n, and the rowid takes n + 1.
    for (size_t k = 0; k < FieldDefs.size(); ++k) set += (k ? ", " : "") + QuoteIdent(FieldDefs[k].name) + " = ?";
    detail::Stmt st(*c.conn, "UPDATE " + Quoted() + " SET " + set + " WHERE rowid = ?");
    st.BindAll(row);
    st.Bind(static_cast<int>(row.size()) + 1, Value(static_cast<long long>(rowid)));
    st.Step();
}

void TTable::DeleteRecord(std::int64_t rowid) {
    CheckWritable();
    auto& c = Cursor();
    c.Invalidate();
    detail::Stmt st(*c.conn, "DELETE FROM " + Quoted() + " WHERE rowid = ?");
    st.Bind(1, Value(static_cast<long long>(rowid)));
    st.Step();
}

// Nothing is buffered here; each write statement has run by the time its method returns.
void TTable::FlushBuffers() {}

void TTable::EmptyTable() {
    if (Active()) {
        CheckWritable();
        // A pending edit is dropped first, then the rows go, and the cursor reopens empty at
        // position 0.
        Cancel();
        Cursor().Invalidate();
        Cursor().conn->Exec("DELETE FROM " + Quoted());
        Reopen(0);
        return;
    }
    if (const std::string info = Connection(); !info.empty()) {
        detail::PgLink link(info, TableName);
        detail::PgEmptyTable(link, TableName);
        return;
    }
    detail::Connection conn(FileName(), false, 3000, TableName);
    // A closed file table is emptied through a connection of its own, under the name read from the
    // file.
    conn.Exec("DELETE FROM " + QuoteIdent(TableOf(conn)));
}

void TTable::CreateTable() {
    Close();
    if (const std::string info = Connection(); !info.empty()) {
        detail::PgLink link(info, TableName);
        detail::PgCreateTable(link, TableDef{TableName, FieldDefs, IndexDefs}, true);
        return;
    }
    const std::string path = FileName();
    std::error_code ec;
    // The old file and any leftover journal are removed, so SQLite cannot roll the new file back
    // with a stale journal. CreateTableFile then claims the name again.
    std::filesystem::remove(path, ec);
    std::filesystem::remove(path + "-journal", ec);
    CreateTableFile(path, TableDef{TableName, FieldDefs, IndexDefs});
}

void TTable::DeleteTable() {
    Close();
    if (const std::string info = Connection(); !info.empty()) {
        detail::PgLink link(info, TableName);
        detail::PgDropTable(link, TableName);
        return;
    }
    const std::string path = FileName();
    std::error_code ec;
    // A missing file is reported as a missing table.
    if (!std::filesystem::remove(path, ec))
        throw EDatabaseError("No existe la tabla " + TableName, ErrorKind::NotFound);
    std::filesystem::remove(path + "-journal", ec);
}

}  // namespace db
