// The engine under a cursor: what TDataSet, TTable and TQuery need from a database connection
// and its statements, whichever engine serves the alias (SQLite files or a PostgreSQL
// database). sqlite_internal.h and pg_internal.h implement it. Statements take "?" and "?N"
// placeholders in both; the PostgreSQL driver renumbers them itself.
// Not here: what SQL a table or a query runs (table.cpp, query.cpp).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/2_db/value.h"

namespace db::detail {

// A prepared statement: bind, step through the rows, read the columns of the current row.
class Rows {
public:
    virtual ~Rows() = default;
    virtual void Bind(int index, const Value& v) = 0;  // 1-based
    // Steps once: true with a row, false when done; raises on error.
    virtual bool Step() = 0;
    virtual int ColumnCount() const = 0;
    virtual std::string ColumnName(int i) const = 0;
    // The column's declared type as the data layer spells it ("VARCHAR(2)", "TIMESTAMP"), or
    // "" for an expression.
    virtual std::string ColumnDeclType(int i) const = 0;
    virtual Value Column(int i) const = 0;
    // Whether the statement as the engine compiled it changes nothing (SQLite asks the
    // engine). PostgreSQL compiles nothing before it runs: true, and its read-only
    // transaction (Link::OnlyRead) refuses any write the statement attempts.
    virtual bool OnlyReads() const = 0;
};

enum class Engine { Sqlite, Postgres };

// A connection.
class Link {
public:
    virtual ~Link() = default;
    virtual Engine Kind() const = 0;
    virtual std::unique_ptr<Rows> Prepare(const std::string& sql) = 0;
    // Runs statements that return no rows; raises EDatabaseError naming the table.
    virtual void Exec(const std::string& sql) = 0;
    // Rows the last INSERT, UPDATE or DELETE changed.
    virtual long long Changes() = 0;
    virtual const std::string& Name() const = 0;
    // What a cursor appends to read from row N on ("?" is N).
    virtual const char* OffsetClause() const = 0;
    // From now on the connection cannot write: SQLite's query_only; on PostgreSQL each
    // statement in a read-only transaction of its own.
    virtual void OnlyRead() = 0;
};

// A statement of any engine, as a movable value.
class Stmt {
public:
    Stmt() = default;
    Stmt(Link& link, const std::string& sql) : rows_(link.Prepare(sql)) {}
    bool Valid() const { return rows_ != nullptr; }
    void Bind(int index, const Value& v) { rows_->Bind(index, v); }
    void BindAll(const std::vector<Value>& values, int first = 1) {
        for (size_t k = 0; k < values.size(); ++k) rows_->Bind(first + static_cast<int>(k), values[k]);
    }
    bool Step() { return rows_->Step(); }
    int ColumnCount() const { return rows_->ColumnCount(); }
    std::string ColumnName(int i) const { return rows_->ColumnName(i); }
    std::string ColumnDeclType(int i) const { return rows_->ColumnDeclType(i); }
    Value Column(int i) const { return rows_->Column(i); }
    bool OnlyReads() const { return rows_->OnlyReads(); }

private:
    std::unique_ptr<Rows> rows_;
};

}  // namespace db::detail
