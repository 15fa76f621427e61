// The temporary files of a run: links planted at every name razir made or makes in the
// temporary folder are never followed (the file they point at keeps its bytes), a run leaves
// nothing of its own there, and a run removes what killed runs left in the temporary folder
// and beside the tables, and nothing else.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/faults/razir_run.h"
#include "tests/file_contents.h"

namespace {

namespace fs = std::filesystem;

class ArchivosTemporales : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        char tmpl[] = "/tmp/razir_temporales.XXXXXX";
        base_ = new std::string(mkdtemp(tmpl));
        ASSERT_EQ(Razir({"demo", *base_ + "/demo", "--stores", "1", "--registers", "1", "--days", "2", "--products",
                         "10"})
                      .codigo,
                  0);
    }
    static void TearDownTestSuite() {
        fs::remove_all(*base_);
        delete base_;
    }
    void SetUp() override {
        tmp_ = *base_ + "/tmp";
        fs::remove_all(tmp_);
        fs::create_directories(tmp_);
        setenv("TMPDIR", tmp_.c_str(), 1);
        setenv("RAZIR_HOME", (*base_ + "/demo").c_str(), 1);
        victima_ = *base_ + "/victima";
        std::ofstream(victima_) << "intacto";
    }
    std::set<std::string> EnTemporal() const {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(tmp_)) out.insert(e.path().filename().string());
        return out;
    }

    static inline std::string* base_ = nullptr;
    std::string tmp_, victima_;
};

// A symbolic link planted at "RTiendas-<pid>.pdf" made `razir report RTiendas --out t.txt`
// overwrite the file the link pointed to; so could the print file, the note format written
// out and the verification results.
TEST_F(ArchivosTemporales, ALinkAtAnyNameOfTheTemporaryFolderIsNeverFollowed) {
    const std::string datos = *base_ + "/demo/datos";
    const std::vector<std::vector<std::string>> ordenes = {
        {"report", "RTiendas", "--out", *base_ + "/t.txt"},
        {"report", "RTiendas", "--out", *base_ + "/t.pdf"},
        {"report", "RTiendas", "--print", "file:" + *base_ + "/impreso.pdf"},
        {"note", "--format", "Ticket40", "--out", *base_ + "/nota.prn"},
        {"tables", "verify", datos, "Tiendas", "Cajas"},
    };
    std::vector<std::string> plantados;
    for (const auto& orden : ordenes) {
        const Salida s = Razir(orden, [&] {
            // In the child, which knows the process id the program will have.
            const std::string pid = std::to_string(getpid());
            for (const std::string& nombre : std::vector<std::string>
                 {"RTiendas-" + pid + ".pdf", "razir-print-" + pid + "-1.pdf", "razir_Ticket40_" + pid,
                  "razir_Ticket40.nta_" + pid, "VLMVERIF.DB", "VLMVERIF.DB.vlmnuevo", "VLMVERIF.DB." + pid + ".vlmnuevo",
                  "VLMVERIF.DB-journal", "razir-preview-" + pid})
                if (symlink(victima_.c_str(), (tmp_ + "/" + nombre).c_str()) != 0) _exit(125);
        });
        EXPECT_EQ(s.codigo, 0) << orden[0] << " " << orden[1] << ": " << s.texto;
        EXPECT_EQ(tests::FileContents(victima_), "intacto") << orden[0] << " " << orden[1] << " followed a link";
        for (const auto& nombre : EnTemporal()) {
            struct stat st {};
            ASSERT_EQ(lstat((tmp_ + "/" + nombre).c_str(), &st), 0);
            EXPECT_TRUE(S_ISLNK(st.st_mode)) << nombre << " left behind by " << orden[0] << " " << orden[1];
        }
        fs::remove_all(tmp_);
        fs::create_directories(tmp_);
    }
}

// Killed runs left PDFs and their folders in the temporary folder, and half-written tables
// beside the tables; nothing ever removed them. Only what a dead process left goes.
TEST_F(ArchivosTemporales, ARunRemovesWhatDeadRunsLeftAndNothingElse) {
    const pid_t muerto = fork();
    if (muerto == 0) _exit(0);
    waitpid(muerto, nullptr, 0);
    const std::string m = std::to_string(muerto), vivo = std::to_string(getpid());
    const std::string datos = *base_ + "/demo/datos/";
    auto crea = [](const std::string& ruta, bool viejo) {
        std::ofstream(ruta) << "x";
        if (viejo) fs::last_write_time(ruta, fs::file_time_type::clock::now() - std::chrono::hours(2));
    };
    fs::create_directories(tmp_ + "/razir-" + m + "-a1b2c3");
    crea(tmp_ + "/razir-" + m + "-a1b2c3/RTiendas-x.pdf", false);
    fs::create_directories(tmp_ + "/razir-" + vivo + "-a1b2c3");
    for (const std::string& n : std::vector<std::string>{"RTiendas-" + m + ".pdf", "razir-print-" + m + "-3.pdf", "razir_Ticket40_" + m,
                                 "RTiendas-" + vivo + ".pdf", "RTiendas.pdf", "notas-" + m + ".txt"})
        crea(tmp_ + "/" + n, true);
    // A writer killed inside its transaction also leaves SQLite's journal of its temporary file.
    for (const std::string& n : std::vector<std::string>{".Tiendas.DB." + m + ".1.tmp", ".Tiendas.DB." + m + ".1.tmp-journal",
                                 "VlmTablas.DB." + m + ".vlmnuevo", "VlmTablas.DB.vlmnuevo", ".Cajas.DB." + vivo + ".1.tmp",
                                 "Mio." + m + ".tmp"})
        crea(datos + n, true);
    crea(datos + ".Usuarios.DB." + m + ".1.tmp", false);  // fresh: a station elsewhere may be writing it

    const Salida s = Razir({"tables", "verify", datos, "Tiendas"});
    EXPECT_EQ(s.codigo, 0) << s.texto;
    EXPECT_EQ(EnTemporal(), (std::set<std::string>{"razir-" + vivo + "-a1b2c3", "RTiendas-" + vivo + ".pdf",
                                                   "RTiendas.pdf", "notas-" + m + ".txt"}));
    for (const std::string& n : std::vector<std::string>{".Tiendas.DB." + m + ".1.tmp", ".Tiendas.DB." + m + ".1.tmp-journal",
                                 "VlmTablas.DB." + m + ".vlmnuevo", "VlmTablas.DB.vlmnuevo"})
        EXPECT_FALSE(fs::exists(datos + n)) << n;
    for (const std::string& n : std::vector<std::string>{".Cajas.DB." + vivo + ".1.tmp", "Mio." + m + ".tmp", ".Usuarios.DB." + m + ".1.tmp",
                                 std::string("Tiendas.DB")})
        EXPECT_TRUE(fs::exists(datos + n)) << n;
    for (const std::string& n : std::vector<std::string>{".Cajas.DB." + vivo + ".1.tmp", "Mio." + m + ".tmp", ".Usuarios.DB." + m + ".1.tmp"})
        fs::remove(datos + n);
    fs::remove_all(tmp_ + "/razir-" + vivo + "-a1b2c3");
}

// Killed label and income runs left their temporary tables (tblTemp2.DB...) in the data folder
// for good. A temporary table carries its maker's process id; a run removes those of dead
// makers, and no other table.
TEST_F(ArchivosTemporales, ARunRemovesTheTemporaryTablesOfDeadRuns) {
    const pid_t muerto = fork();
    if (muerto == 0) _exit(0);
    waitpid(muerto, nullptr, 0);
    const std::string datos = *base_ + "/demo/datos/";
    auto tabla = [&](const std::string& nombre, long dueno, bool marcada) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((datos + nombre).c_str(), &db), SQLITE_OK);
        const std::string sql = (marcada ? "PRAGMA application_id = 1381651540; PRAGMA user_version = " +
                                               std::to_string(dueno) + ";"
                                         : std::string()) +
                                "CREATE TABLE t (x)";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        fs::last_write_time(datos + nombre, fs::file_time_type::clock::now() - std::chrono::hours(2));
    };
    tabla("tblTemp7.DB", muerto, true);
    tabla("tmpTabla.DB", muerto, true);
    tabla("tblTemp8.DB", getpid(), true);  // its maker still runs
    tabla("tblTemp9.DB", muerto, false);   // not one of ours
    const Salida s = Razir({"report", "RTiendas", "--out", *base_ + "/t.txt"});
    EXPECT_EQ(s.codigo, 0) << s.texto;
    EXPECT_FALSE(fs::exists(datos + "tblTemp7.DB"));
    EXPECT_FALSE(fs::exists(datos + "tmpTabla.DB"));
    EXPECT_TRUE(fs::exists(datos + "tblTemp8.DB"));
    EXPECT_TRUE(fs::exists(datos + "tblTemp9.DB"));
    for (const char* n : {"tblTemp8.DB", "tblTemp9.DB"}) fs::remove(datos + n);
}

}  // namespace
