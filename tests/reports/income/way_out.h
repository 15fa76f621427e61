// Every way out of a report dialog that builds temporary tables: a preview, a print, Cancel,
// and both buttons without the layout file; after each, no temporary table may be left.
#pragma once

#include <string>
#include <vector>

#include "platform/1_text/fold.h"
#include "tests/reports/report_fixture.h"

class ConTemporales : public ReportTest {
protected:
    // The data folder's files whose names start with one of `prefijos` (lower case).
    std::vector<std::string> Temporales(const std::vector<std::string>& prefijos) const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_ / "datos")) {
            const std::string n = text::LowerCase(e.path().filename().string());
            for (const auto& p : prefijos)
                if (n.starts_with(p)) out.push_back(e.path().filename().string());
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // `previo` the steps before each way out; `quedaAbierta`: the dialog stays open after
    // printing, so Cancel still finds it.
    void NingunaTablaQueda(void (*entry)(const char*, const char*, bool), const std::string& previo,
                           const std::string& layout, const std::vector<std::string>& prefijos, bool quedaAbierta) {
        struct Case {
            const char* nombre;
            std::string script;
            bool sinLayout;
            size_t vistas;
        };
        const std::string archivo = (dir_ / "impreso.pdf").string();
        const Case cases[] = {
            {"preview", "click btnPreview\nclick btnCancelar", false, 1},
            {"print", "click btnImprimir\nset edtArchivo=" + archivo + "\nclick btnAceptar" +
                          (quedaAbierta ? "\nclick btnCancelar" : ""), false, 0},
            {"cancel", "click btnCancelar", false, 0},
            {"missing layout", "click btnPreview\nclick btnImprimir\nclick btnCancelar", true, 0},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.nombre);
            report::CloseAllPreviews();
            sink_->texts.clear();
            if (c.sinLayout) fs::remove(dir_ / "Reportes" / layout);
            auto d = Play(entry, previo + "\n" + c.script, "01", "Tienda Centro");
            EXPECT_TRUE(d->Failures().empty()) << d->Failures().front();
            EXPECT_EQ(d->StepsLeft(), 0u) << "the dialog was open for every step";
            EXPECT_EQ(Previews().size(), c.vistas);
            EXPECT_TRUE(Temporales(prefijos).empty());
        }
        EXPECT_TRUE(fs::exists(archivo)) << "the print case printed";
    }
};
