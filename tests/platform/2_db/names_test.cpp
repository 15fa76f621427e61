// Table names to files ignoring case while the folder changes between looks: the file of
// another spelling is found on the first look after a change and on the looks that follow,
// and a removed one is no longer named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/2_db/names.h"
#include "tests/platform/2_db/temp_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(ResolveTableFile, FindsTheFileOfAnySpellingAsTheFolderChanges) {
    dbtest::TempFolder dir;
    struct Paso {
        const char* crea;    // file created before the look, or ""
        const char* borra;   // file removed before the look, or ""
        const char* nombre;  // as a query writes it
        const char* archivo;
    } pasos[] = {
        {"", "", "CatInven", "CatInven.DB"},              // nothing on disk: the name as written
        {"CATINVEN.DB", "", "CatInven", "CATINVEN.DB"},   // the first look after a change
        {"", "", "catinven.db", "CATINVEN.DB"},           // the folder unchanged: from its index
        {"", "", "Deptos", "Deptos.DB"},                  // a name the index lacks
        {"DEPTOS.db", "", "deptos", "DEPTOS.db"},
        {"LÍNEAS.DB", "", "Líneas", "LÍNEAS.DB"},         // accented capitals fold too
        {"", "CATINVEN.DB", "CatInven", "CatInven.DB"},   // removed: not what an old look saw
        {"", "", "catinven", "catinven.DB"},             // and not in the index built after
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(std::string(p.nombre) + " after creating '" + p.crea + "' and removing '" + p.borra + "'");
        if (*p.crea) std::ofstream(fs::path(dir.Path()) / p.crea) << "x";
        if (*p.borra) fs::remove(fs::path(dir.Path()) / p.borra);
        EXPECT_EQ(fs::path(db::ResolveTableFile(dir.Path(), p.nombre)).filename().string(), p.archivo);
    }
}

}  // namespace
