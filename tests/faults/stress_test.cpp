// Several stations at once: 2, 4 and 8 `razir report` processes started together over reports
// that share the period table (FecEst), temporary tables, the labels' table and a user layout,
// and `razir tables verify` in pairs; on a data folder, and (built as stress_central_test) on
// the central database. Every output must equal the same report run alone.
// STRESS_ROUNDS (1 by default) repeats each size; run_stress.sh runs hundreds and prints the
// figures: outputs compared, outputs wrong.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

#include "tests/faults/razir_run.h"
#include "tests/file_contents.h"
#ifdef STRESS_CENTRAL
#include "tests/platform/2_db/pg_schema.h"
#endif

namespace {

namespace fs = std::filesystem;

// What each station runs. Neighbours in the list clash: the same period table with other
// periods, the same temporary or label table.
struct Job {
    const char* name;
    std::vector<std::string> args;
};
const std::vector<Job>& Jobs() {
    static const std::vector<Job> jobs = {
        {"tiendas-semanal", {"report", "RIngresoXTienda", "--set", "edtFecIni=01/01/2026", "--set", "edtFecFin=31/01/2026",
                             "--click", "rbtnSemanal"}},
        {"tiendas-diario", {"report", "RIngresoXTienda", "--set", "edtFecIni=05/01/2026", "--set", "edtFecFin=20/01/2026"}},
        {"cajeros-quincenal", {"report", "RIngresoXCajero", "--set", "edtFecIni=03/01/2026", "--set",
                               "edtFecFin=28/01/2026", "--click", "rbtnQuincenal"}},
        {"productos-semanal", {"report", "RVenXProducto", "--set", "edtFecDesde=02/01/2026", "--set",
                               "edtFecHasta=30/01/2026", "--click", "rbtnSemanal"}},
        {"periodo", {"report", "RIngresoXPeriodo", "--set", "edtFecIni=01/01/2026", "--set", "edtFecFin=25/01/2026"}},
        {"semanal", {"report", "RIngresoSemanal", "--set", "edtFecIni=08/01/2026"}},
        {"codigos", {"report", "RCodBar"}},
        {"usuario", {"report", "RReportesUsr", "--pick", "grdRepUsr #0", "--click", "btnPreview"}},
        {"hora", {"report", "RResumenVentaHora", "--set", "edtFecDesde=04/01/2026"}},
        {"tiendas-mensual", {"report", "RIngresoXTienda", "--set", "edtFecIni=01/01/2026", "--set",
                             "edtFecFin=31/01/2026", "--click", "rbtnMensual"}},
    };
    return jobs;
}

struct Result {
    int exit = -1;
    std::string text;  // the output file, or what the program printed when it wrote none
};

// The heading's time of printing is all that may differ between two runs.
std::string Comparable(const std::string& s) {
    static const std::regex time("\\d\\d:\\d\\d(:\\d\\d)?  \\d\\d/");
    return std::regex_replace(s, time, "hh:nn  dd/");
}

class Stations : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        base_ = new fs::path(fs::temp_directory_path() / ("estaciones_" + std::to_string(::getpid())));
        fs::remove_all(*base_);
        fs::create_directories(*base_ / "tmp");
        ::setenv("TMPDIR", (*base_ / "tmp").c_str(), 1);
        home_ = new fs::path(*base_ / "demo");
        const std::string demo = kRazir + " demo " + home_->string() +
                                 " --stores 2 --registers 1 --days 31 --products 40 >/dev/null 2>&1";
        ASSERT_EQ(std::system(demo.c_str()), 0);
#ifdef STRESS_CENTRAL
        pg_ = new dbtest::PgSchema("RazirCentral");
        const std::string base = " --base '" + pg_->Connection() + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system((kRazir + " central crear" + base).c_str()), 0);
        ASSERT_EQ(std::system((kRazir + " central cargar " + (*home_ / "datos").string() + base).c_str()), 0);
        // The same installation with its alias on the central database.
        const fs::path central = *base_ / "central";
        fs::create_directories(central);
        for (const char* folder : {"Reportes", "Formatos"})
            fs::copy(*home_ / folder, central / folder, fs::copy_options::recursive);
        const std::string ini = std::regex_replace(tests::FileContents(*home_ / "razir.ini"),
                                                   std::regex("RazirWin10=[^\n]*"), "RazirWin10=" + pg_->Connection());
        std::ofstream(central / "razir.ini") << ini;
        *home_ = central;
#endif
    }
    static void TearDownTestSuite() {
#ifdef STRESS_CENTRAL
        delete pg_;
#endif
        fs::remove_all(*base_);
        delete home_;
        delete base_;
    }

    // Starts razir with `args` (and --out FILE for a report); returns the child.
    static pid_t Start(const std::vector<std::string>& args, const fs::path& out, const fs::path& log) {
        std::vector<std::string> all = args;
        if (args[0] == "report") {
            all.push_back("--out");
            all.push_back(out.string());
        }
        std::fflush(nullptr);  // a child must not write this process's buffered output again
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("RAZIR_HOME", home_->c_str(), 1);
            if (!freopen(log.c_str(), "w", stdout) || !freopen(log.c_str(), "a", stderr)) _exit(126);
            std::vector<char*> argv{const_cast<char*>(kRazir.c_str())};
            for (auto& a : all) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            _exit(127);
        }
        return pid;
    }
    static Result Finish(pid_t pid, const fs::path& out, const fs::path& log) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        Result r;
        r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        r.text = Comparable(tests::FileContents(fs::exists(out) ? out : log));
        return r;
    }

    // Runs the jobs at once; each output compared with the job's output alone.
    void RunTogether(const std::vector<const Job*>& jobs, const std::vector<Result>& alone,
                     const std::vector<size_t>& index, const std::string& round) {
        std::vector<pid_t> pids;
        std::vector<fs::path> outs, logs;
        for (size_t k = 0; k < jobs.size(); ++k) {
            const fs::path dir = *base_ / "salidas" / round;
            fs::create_directories(dir);
            outs.push_back(dir / (std::to_string(k) + "-" + jobs[k]->name + ".txt"));
            logs.push_back(dir / (std::to_string(k) + "-" + jobs[k]->name + ".log"));
        }
        for (size_t k = 0; k < jobs.size(); ++k) pids.push_back(Start(jobs[k]->args, outs[k], logs[k]));
        for (size_t k = 0; k < jobs.size(); ++k) {
            const Result r = Finish(pids[k], outs[k], logs[k]);
            ++compared_;
            const Result& want = alone[index[k]];
            if (r.exit != want.exit || r.text != want.text) {
                ++wrong_;
                ADD_FAILURE() << jobs[k]->name << " in " << round << " with " << jobs.size()
                              << " at once differs from the run alone (exit " << r.exit << ", alone " << want.exit
                              << ")\n--- together:\n"
                              << r.text.substr(0, 1500) << "\n--- alone:\n"
                              << want.text.substr(0, 1500);
            }
        }
        fs::remove_all(*base_ / "salidas" / round);
    }

    // Each job alone, then 2, 4 and 8 at once for every round.
    void ReportsTogether() {
        const auto& jobs = Jobs();
        std::vector<Result> alone;
        for (size_t k = 0; k < jobs.size(); ++k) {
            const fs::path out = *base_ / ("solo-" + std::string(jobs[k].name) + ".txt");
            const fs::path log = *base_ / ("solo-" + std::string(jobs[k].name) + ".log");
            alone.push_back(Finish(Start(jobs[k].args, out, log), out, log));
            EXPECT_EQ(alone.back().exit, 0) << jobs[k].name << ": " << alone.back().text;
            EXPECT_GT(alone.back().text.size(), 100u) << jobs[k].name << ": " << alone.back().text;
        }
        for (int round = 0; round < Rounds(); ++round) {
            for (size_t together : {2u, 4u, 8u}) {
                std::vector<const Job*> batch;
                std::vector<size_t> index;
                // Each round starts the batch at another job, so every pair of neighbours meets.
                for (size_t k = 0; k < together; ++k) {
                    index.push_back((round * together + k) % jobs.size());
                    batch.push_back(&jobs[index.back()]);
                }
                RunTogether(batch, alone, index, std::to_string(round) + "-" + std::to_string(together));
            }
        }
        std::cout << "razir report: outputs compared " << compared_ << ", wrong " << wrong_ << "\n";
        RecordProperty("compared", static_cast<int>(compared_));
        RecordProperty("wrong", static_cast<int>(wrong_));
    }

    static int Rounds() {
        const char* r = std::getenv("STRESS_ROUNDS");
        return r && std::atoi(r) > 0 ? std::atoi(r) : 1;
    }

    static inline fs::path* base_ = nullptr;
    static inline fs::path* home_ = nullptr;
#ifdef STRESS_CENTRAL
    static inline dbtest::PgSchema* pg_ = nullptr;
#endif
    long compared_ = 0, wrong_ = 0;
};

#ifdef STRESS_CENTRAL
// The same suite on the central database: its own name, beside the data folder's.
using CentralStations = Stations;
TEST_F(CentralStations, ReportsRunTogetherGiveWhatEachGivesAlone) { ReportsTogether(); }
#else
TEST_F(Stations, ReportsRunTogetherGiveWhatEachGivesAlone) { ReportsTogether(); }
#endif

#ifndef STRESS_CENTRAL
// Two verifications at once shared one results table in the temporary folder: one failed
// ("no se pudo escribir la tabla de errores") or lost its findings.
TEST_F(Stations, TwoVerificationsAtOnceEachKeepTheirFindings) {
    const std::string datos = (*home_ / "datos").string();
    const std::vector<std::string> args = {"tables", "verify", datos, "Tiendas", "Cajas", "Usuarios", "CatInven"};
    const Result alone = Finish(Start(args, "", *base_ / "verificar-solo.log"), "", *base_ / "verificar-solo.log");
    ASSERT_FALSE(alone.text.empty());
    const Job job{"verificar", args};
    for (int round = 0; round < std::max(3, Rounds() * 10); ++round)
        RunTogether({&job, &job}, {alone}, {0, 0}, "verificar-" + std::to_string(round));
    std::cout << "razir tables verify: outputs compared " << compared_ << ", wrong " << wrong_ << "\n";
}
#endif

}  // namespace
