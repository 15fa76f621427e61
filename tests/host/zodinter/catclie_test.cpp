// The customer catalogue library as its callers load it, by name from the program's folder,
// and call it through its contract: a client chosen fills the six texts, anything else leaves
// the record empty and answers 0, and a missing table is told without an exception.
#include "host/zodinter/catclie.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "host/velmor/vlmedit.h"
#include "platform/2_db/session.h"
#include "platform/2_db/table.h"
#include "platform/2_vcl/script.h"
#include "platform/6_schema/tables.h"
#include "reports/framework/plugins.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own folder under the temp directory, and the alias RazirWin10 points at it so
// the library finds Clientes there; TearDown drops the alias and the folder.
class Catalogo : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps runs started at the same time from sharing a folder.
        dir_ = fs::temp_directory_path() / ("catclie_" + std::to_string(getpid()));
        fs::create_directories(dir_);
        db::RegisterAlias("RazirWin10", dir_.string());
    }
    void TearDown() override {
        db::UnregisterAlias("RazirWin10");
        fs::remove_all(dir_);
    }
    // Creates Clientes.DB from the schema definition and appends two customers, setting each row's
    // six strings on fields 0 to 5 in order.
    void Clientes() {
        const auto def = tables::Clientes();
        db::CreateTableFile((dir_ / "Clientes.DB").string(), def);
        db::TTable t;
        t.DatabaseName = dir_.string();
        t.TableName = "Clientes";
        t.Open();
        for (const auto& fila : {std::vector<std::string>{"C00001", "Rocío Pérez", "Juárez 4", "Puebla", "PERR800101", "222 1"},
                                 std::vector<std::string>{"C00002", "Juan Ibáñez", "Hidalgo 9", "León", "IBAJ700202", "477 2"}}) {
            t.Append();
            for (size_t i = 0; i < fila.size(); ++i) t.Fields(static_cast<int>(i)).SetAsString(fila[i]);
            t.Post();
        }
    }
    fs::path dir_;
};

TEST_F(Catalogo, AChosenClientFillsTheRecordAndAnythingElseLeavesItEmpty) {
    // Loads the library by name from RAZIR_BIN_DIR, as callers do; Error() carries the reason if
    // it did not load.
    reportes::TBiblioteca lib(zodinter::kBiblioteca, {RAZIR_BIN_DIR});
    ASSERT_TRUE(lib.Cargada()) << lib.Error();
    // Looks the entry point up by kFuncion and types it as TCatClieZOD; null means no such export.
    const auto catalogo = lib.Funcion<zodinter::TCatClieZOD>(zodinter::kFuncion);
    ASSERT_NE(catalogo, nullptr);
    struct Caso {
        const char* nombre;
        bool conTabla;
        std::vector<vcl::Step> pasos;
        int respuesta;
        std::vector<std::string> textos;  // empty: the record stays cleared
        const char* mensaje;              // "" for none
    };
    const Caso casos[] = {
        {"picked in the list", true, {vcl::Step::Pick("lkcmbConsulta", "C00002"), vcl::Step::Click("btnAceptar")}, 1,
         {"C00002", "Juan Ibáñez", "Hidalgo 9", "León", "IBAJ700202", "477 2"}, ""},
        {"found by name", true, {vcl::Step::Set("edtBuscar", "roc"), vcl::Step::Click("btnAceptar")}, 1,
         {"C00001", "Rocío Pérez", "Juárez 4", "Puebla", "PERR800101", "222 1"}, ""},
        {"cancelled", true, {vcl::Step::Pick("lkcmbConsulta", "C00002"), vcl::Step::Click("btnCancelar")}, 0, {}, ""},
        {"no customers table", false, {vcl::Step::Answer(vcl::mrOk)}, 0, {},
         "No se pudo consultar el catálogo de clientes"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The table is removed before every case so a case without one never sees the file the
        // previous case created.
        fs::remove(dir_ / "Clientes.DB");
        if (c.conTabla) Clientes();
        velmor::TVlmEdit edit(nullptr);
        // Value-initialised, so any text the call does not write reads back empty and can be told
        // apart from a filled record.
        zodinter::TDatosCliente datos{};
        vcl::ScriptDriver driver(c.pasos);
        int respuesta;
        {
            vcl::DriverScope scope(driver);
            // The call runs inside the driver's scope so its dialog plays this case's steps; the
            // arguments 1, 0, 0, 0 are the same in every case.
            respuesta = catalogo(&edit, &datos, 1, 0, 0, 0);
        }
        EXPECT_EQ(respuesta, c.respuesta);
        for (size_t i = 0; i < 6; ++i)
            EXPECT_EQ(std::string(datos.Textos[i]), i < c.textos.size() ? c.textos[i] : "") << i;
        // Both words must stay zero in every case, whether the record was filled or not.
        EXPECT_EQ(datos.Palabras[0] | datos.Palabras[1], 0);
        if (*c.mensaje) {
            ASSERT_EQ(driver.Messages().size(), 1u);
            // rfind at position 0 checks only that the message starts with the expected text, so
            // anything after it may vary.
            EXPECT_EQ(driver.Messages()[0].request.text.rfind(c.mensaje, 0), 0u) << driver.Messages()[0].request.text;
        } else {
            EXPECT_TRUE(driver.Messages().empty());
        }
    }
}

}  // namespace
