// First-free-name claiming of temporary tables and their deletion.
#include "platform/2_db/temptable.h"

#include <filesystem>

#include "platform/2_db/error.h"
#include "platform/2_db/names.h"
#include "platform/2_db/pg_internal.h"
#include "platform/2_db/session.h"
#include "platform/2_db/table.h"

namespace db {

TTempTable::~TTempTable() {
    try {
        Delete();
    } catch (...) {
    }
}

std::unique_ptr<TTempTable> TTempTable::InDatabase(std::string conninfo, std::string name) {
    auto t = std::make_unique<TTempTable>("", std::move(name));
    t->conninfo_ = std::move(conninfo);
    return t;
}

void TTempTable::Delete() {
    if (deleted_) return;
    deleted_ = true;
    if (!conninfo_.empty()) {
        detail::PgLink link(conninfo_, name_);
        link.Exec("DROP TABLE IF EXISTS " + QuoteIdent(detail::PgTableName(name_)));
        return;
    }
    std::error_code ec;
    std::filesystem::remove(file_, ec);
    std::filesystem::remove(file_ + "-journal", ec);
}

std::unique_ptr<TTempTable> CreateTempTable(const std::string& database, const std::string& base,
                                            const std::vector<FieldDef>& fieldDefs, int startAt,
                                            const std::vector<IndexDef>& indexDefs) {
    // A bound keeps a folder that cannot be written from turning this into an endless loop.
    constexpr int kMaxTries = 10000;
    if (const std::string info = DatabaseConnection(database); !info.empty()) {
        detail::PgLink link(info, base);
        for (int n = 0; n < kMaxTries; ++n) {
            if (n == 1 && startAt != 1) continue;
            const std::string name = n == 0 ? base : base + std::to_string(n);
            if (detail::PgExists(link, name)) continue;
            try {
                detail::PgCreateTable(link, TableDef{name, fieldDefs, indexDefs}, false);
            } catch (const EDatabaseError&) {
                if (detail::PgExists(link, name)) continue;  // another station won the name
                throw;
            }
            return TTempTable::InDatabase(info, name);
        }
        throw EDatabaseError("No se pudo crear una tabla temporal " + base);
    }
    const std::string folder = DatabaseFolder(database);
    for (int n = 0; n < kMaxTries; ++n) {
        if (n == 1 && startAt != 1) continue;  // base, then base2
        const std::string name = n == 0 ? base : base + std::to_string(n);
        const std::string path = ResolveTableFile(folder, name);
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) continue;
        try {
            CreateTableFile(path, TableDef{name, fieldDefs, indexDefs});
        } catch (const EDatabaseError& e) {
            if (std::filesystem::exists(path, ec)) continue;  // another station won the name
            throw;
        }
        return std::make_unique<TTempTable>(path, name);
    }
    throw EDatabaseError("No se pudo crear una tabla temporal " + base + " en " + folder);
}

TTempTable& TTempTableOwner::Create(const std::string& database, const std::string& base,
                                    const std::vector<FieldDef>& fieldDefs, int startAt,
                                    const std::vector<IndexDef>& indexDefs) {
    tables_.push_back(CreateTempTable(database, base, fieldDefs, startAt, indexDefs));
    return *tables_.back();
}

}  // namespace db
