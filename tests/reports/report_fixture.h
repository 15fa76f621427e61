// A small installation for report tests: a data folder with the tables a test fills, the
// shipped layouts under Reportes/, a configuration, and previews captured as text.
//
// The report tests run twice: on the data folder, and with RAZIR_TEST_DRIVER=postgres on the
// tests' PostgreSQL server (the "postgres." copies CTest makes, label "postgres"). There each
// report first copies the folder's tables into a schema of its own and points the alias at it;
// the tests' own SQL keeps reading the files, so one set of expected figures serves both.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/velmor/config.h"
#include "platform/2_db/batch.h"
#include "platform/2_db/session.h"
#include "platform/4_adapters/report/preview.h"
#include "platform/2_vcl/application.h"
#include "platform/2_vcl/script.h"
#include "tests/platform/2_db/pg_schema.h"

namespace fs = std::filesystem;

// Keeps the text of every preview shown.
class CaptureSink : public report::PreviewSink {
public:
    explicit CaptureSink(std::string folder) : folder_(std::move(folder)) {}
    report::PreviewTarget Target(const std::string& name) override {
        return {folder_ + "/" + name + ".pdf", "", true};
    }
    void Show(report::PreviewForm& form) override { texts.push_back(form.Document().text); }
    std::vector<std::string> texts;

private:
    std::string folder_;
};

class ReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("razir-rep-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "datos");
        fs::create_directories(dir_ / "Reportes");
        for (const auto& e : fs::directory_iterator(fs::path(RAZIR_SOURCE_DIR) / "layouts"))
            fs::copy_file(e.path(), dir_ / "Reportes" / e.path().filename());
        db::RegisterAlias("RazirWin10", (dir_ / "datos").string());
        vcl::Application->SetExeName((dir_ / "razir").string());
        config_.NomEmpresa = "Comercial de Prueba";
        velmor::RazirWinConfig = &config_;
        sink_ = std::make_shared<CaptureSink>(dir_.string());
        report::SetPreviewSink(sink_);
    }
    void TearDown() override {
        report::CloseAllPreviews();
        central_.reset();
        velmor::RazirWinConfig = nullptr;
        db::UnregisterAlias("RazirWin10");
        fs::remove_all(dir_);
    }

    void Fill(const db::TableDef& def, const std::vector<db::BatchWriter::Row>& rows) {
        db::BatchWriter w((dir_ / "datos" / (def.name + ".DB")).string(), def);
        for (const auto& r : rows) w.Append(r);
        w.Commit();
    }

    // Plays `script` on the dialog an entry point shows; returns what the user saw.
    std::unique_ptr<vcl::ScriptDriver> Play(void (*entry)(const char*, const char*, bool),
                                            const std::string& script, const char* p1 = "",
                                            const char* p2 = "") {
        auto driver = std::make_unique<vcl::ScriptDriver>(vcl::ParseScript(script));
        ToDriver();
        vcl::DriverScope scope(*driver);
        entry(p1, p2, false);
        return driver;
    }

    static bool OnPostgres() {
        const char* driver = std::getenv("RAZIR_TEST_DRIVER");
        return driver && std::string(driver) == "postgres";
    }
    // On PostgreSQL: the data folder's tables copied into a fresh schema that the alias then
    // names, unless nothing in the folder changed since the last copy. Nothing on the files.
    void ToDriver() {
        if (!OnPostgres()) return;
        std::vector<std::string> files;
        std::string state;
        for (const auto& e : fs::directory_iterator(dir_ / "datos")) {
            const std::string name = e.path().filename().string();
            if (name.size() < 3 || (name.substr(name.size() - 3) != ".DB" && name.substr(name.size() - 3) != ".db"))
                continue;
            files.push_back(e.path().string());
        }
        std::sort(files.begin(), files.end());
        for (const auto& f : files)
            state += f + ":" + std::to_string(fs::file_size(f)) + ":" +
                     std::to_string(fs::last_write_time(f).time_since_epoch().count()) + "\n";
        if (central_ && state == copied_) return;
        central_.reset();
        central_ = std::make_unique<dbtest::PgSchema>("RazirWin10");
        db::TCentralDatabase central(central_->Connection());
        for (const auto& f : files) dbtest::CopyToCentral(central, f);
        copied_ = state;
    }

    const std::vector<std::string>& Previews() const { return sink_->texts; }

    fs::path dir_;
    velmor::TRazirConfig config_;
    std::shared_ptr<CaptureSink> sink_;
    std::unique_ptr<dbtest::PgSchema> central_;
    std::string copied_;
};
