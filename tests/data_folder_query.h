// The first column of a query over a data folder, every row as text: the independent
// computation a test sets against what a report printed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/2_db/query.h"
#include "platform/2_db/session.h"

namespace tests {

inline std::vector<std::string> QueryColumn(const std::filesystem::path& datos, const std::string& sql) {
    db::RegisterAlias("RazirWin10", datos.string());
    db::TQuery q;
    q.DatabaseName = "RazirWin10";
    q.SQL.Add(sql);
    q.Open();
    std::vector<std::string> out;
    for (; !q.Eof(); q.Next()) out.push_back(q.Fields(0).AsString());
    q.Close();
    db::UnregisterAlias("RazirWin10");
    return out;
}

}  // namespace tests
