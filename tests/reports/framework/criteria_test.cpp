/*
 * Checks the shared report criteria: first the SQL fragment builders on their own, then a test
 * dialog that registers every criterion with Criterios and is driven by scripted focus, set, pick,
 * press and click steps. Each CriteriaDialog test fills small tables in SetUp and calls Run, which
 * builds a fresh TfrmPrueba and plays the script inside a DriverScope. The driver records any
 * messages the dialog raises, and the test then inspects the dialog's fields, its focus and those
 * messages. The constructor opens the tables and builds the controls before handing them to
 * Criterios, and OnCreate selects store 01 once the form exists. Further cases cover the number
 * masks, the 40-column layout choice and the F2 lookups of the edits.
 */
#include "reports/framework/criteria.h"

#include <functional>

#include "platform/4_adapters/db/list_source.h"
#include "reports/framework/store_picker.h"
#include "platform/6_schema/tables.h"
#include "tests/reports/report_fixture.h"

namespace {

using Row = db::BatchWriter::Row;
using reportes::Criterios;

TEST(Fragments, ValuesAreQuotedSoTheyNeverChangeTheQuery) {
    struct Case { std::string got, want, why; };
    const Case kCases[] = {
        {reportes::FragmentoTienda("E.Tienda", "01"), " And (E.Tienda = '01')", "plain store"},
        {reportes::FragmentoTienda("E.Tienda", "0'1"), " And (E.Tienda = '0''1')", "quote doubled"},
        {reportes::FragmentoRango("Inv.Producto", "A", "B' Or '1'='1"),
         " And (Inv.Producto Between 'A' And 'B'' Or ''1''=''1')", "injection stays a value"},
        {reportes::FragmentoLinea("Inv.Linea", "AB???"), " And (Inv.Linea Like 'AB%' ESCAPE '\\')", "pattern"},
        {reportes::FragmentoLinea("Inv.Linea", ""), "", "no line: no condition"},
        {reportes::FragmentoUsuario("Cajero", "01%"), " And (Cajero = '01%')", "typed % is literal"},
        {reportes::FragmentoRango("Inv.Producto", "", "B"), " And (Inv.Producto <= 'B')", "only a final key"},
    };
    // Streaming why names the failing case, because all cases share one loop.
    for (const auto& c : kCases) EXPECT_EQ(c.got, c.want) << c.why;
}

// A dialog with every shared criterion, over a small store.
class TfrmPrueba : public reportes::TfrmReporte {
public:
    // The tables are opened and every control is created before the Criterios calls at the end, so
    // each criterion is handed live controls and open tables.
    explicit TfrmPrueba(vcl::TComponent* owner)
        : TfrmReporte(owner, "TfrmPrueba", "Prueba", 1), criterios(*this),
          tienda(*this, this, "&Tienda", 0, 0, 100, 60), fDeptos(deptos), fUsuarios(usuarios) {
        tienda.Abre();
        // Each pair gives a table and its name under the test alias; all four tables are open
        // before any lookup source or criterion reads them.
        for (auto [t, name] : {std::pair{&existencias, "Exist"},
                               {&deptos, "Deptos"}, {&lineas, "Lineas"}, {&usuarios, "Usuarios"}}) {
            t->DatabaseName = "RazirWin10";
            t->TableName = name;
            t->Open();
        }
        // The key field also serves as the list field, so the combo shows and returns the same
        // column; the tab stop lets scripted focus moves reach the combo.
        auto lookup = [this](const char* name, vcl::ListDataSource& src, const char* key) {
            auto* c = vcl::NewControl<vcl::TDBLookupComboBox>(this, name);
            c->SetListSource(&src);
            c->SetKeyField(key);
            c->SetListField(key);
            c->SetTabStop(true);
            return c;
        };
        auto edit = [this](const char* name) {
            auto* e = vcl::NewControl<velmor::TVlmEdit>(this, name);
            e->SetTabStop(true);
            return e;
        };
        // The store combo is the one SelectorTienda created; it is kept in lkcmbTiendas so the
        // checks can reach it like the other controls.
        lkcmbTiendas = tienda.combo;
        lkcmbDepDesde = lookup("lkcmbDepDesde", fDeptos, "Depto");
        lkcmbDepHasta = lookup("lkcmbDepHasta", fDeptos, "Depto");
        edtProdIni = edit("edtProdIni");
        edtProdFin = edit("edtProdFin");
        edtLinea2 = edit("edtLinea2");
        edtFecDesde = edit("edtFecDesde");
        edtFecHasta = edit("edtFecHasta");
        lkcmbCajero = lookup("lkcmbCajero", fUsuarios, "Usuario");
        lkcmbVendedor = lookup("lkcmbVendedor", fUsuarios, "Usuario");
        // The tab orders of 20 to 23 place the four buttons after the criteria controls.
        btnPreview->SetTabOrder(20);
        btnImprimir->SetTabOrder(21);
        btnCancelar->SetTabOrder(22);
        btnAyuda->SetTabOrder(23);
        // A criterion that validates against a table gets that table: the store against stock, the
        // line against its catalogue, and cashier and seller against the users.
        criterios.Tienda(tienda, &existencias);
        criterios.Deptos(lkcmbDepDesde, lkcmbDepHasta);
        criterios.Productos(edtProdIni, edtProdFin);
        criterios.Linea(edtLinea2, &lineas);
        criterios.Fechas(edtFecDesde, edtFecHasta);
        criterios.Usuarios(lkcmbCajero, lkcmbVendedor, &usuarios);
        // Store 01 is chosen once the form exists, so the product checks run against the store
        // that has stock rows.
        OnCreate = [this](vcl::TObject*) { criterios.CambiaTienda("01"); };
    }
    std::string ArchivoReporte() override { return "RTiendas.QR2"; }
    using TfrmReporte::MascaraCantidad;
    using TfrmReporte::MascaraDinero;
    using TfrmReporte::MascaraDineroSinMiles;
    using TfrmReporte::VarianteCuarenta;

    // These tables are declared before criterios, tienda and the list sources, so they are
    // constructed first and fDeptos and fUsuarios wrap tables that already exist; reordering the
    // fields would break that.
    db::TTable existencias, deptos, lineas, usuarios;
    Criterios criterios;
    reportes::SelectorTienda tienda;
    db::TDataSetListSource fDeptos, fUsuarios;
    vcl::TDBLookupComboBox *lkcmbTiendas, *lkcmbDepDesde, *lkcmbDepHasta, *lkcmbCajero, *lkcmbVendedor;
    velmor::TVlmEdit *edtProdIni, *edtProdFin, *edtLinea2, *edtFecDesde, *edtFecHasta;
};

class CriteriaDialog : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        // Store 02 has no Exist rows, which the disabling test relies on. Store 01 stocks P001,
        // P005 and P009, so P777 is out of stock.
        Fill(tables::Tiendas(), {Row{"01", "Centro", "Madero 12", "", ""}, Row{"02", "Vacía", "", "", ""}});
        Fill(tables::Exist(), {Row{"01", "P001", 5.0, "", 0.0, 0.0}, Row{"01", "P005", 2.0, "", 0.0, 0.0},
                               Row{"01", "P009", 1.0, "", 0.0, 0.0}});
        Fill(tables::Deptos(), {Row{"D1", "Uno"}, Row{"D2", "Dos"}});
        Fill(tables::Lineas(), {Row{"AB", "Abarrotes"}});
        // The three users differ in their last column; the expected two cashiers and one seller
        // depend on these rows.
        Fill(tables::Usuarios(), {Row{"001", "Ana", "ana", "01", "C"}, Row{"002", "Beto", "beto", "01", "D"},
                                  Row{"003", "Carla", "carla", "01", "A"}});
    }
    // Plays the script on a fresh dialog and keeps it for the checks.
    TfrmPrueba& Run(const std::string& script) {
        // Each Run frees the previous dialog. A test that calls Run twice must read the second
        // dialog through dialog_, because the reference returned by the first call is then stale.
        dialog_.reset(vcl::Create<TfrmPrueba>(nullptr));
        // The driver is kept in driver_ rather than on the stack, so Messages() and
        // EndedWithFormOpen still work after Run returns.
        driver_ = std::make_unique<vcl::ScriptDriver>(vcl::ParseScript(script));
        vcl::DriverScope scope(*driver_);
        // ShowModal plays the script; EndedWithFormOpen later says whether the form was still open
        // when the script ran out.
        dialog_->ShowModal();
        return *dialog_;
    }
    const std::vector<vcl::MessageRecord>& Messages() const { return driver_->Messages(); }
    void TearDown() override {
        // The dialog holds open tables, so it is released before the base fixture tears down.
        dialog_.reset();
        ReportTest::TearDown();
    }
    vcl::FreePtr<TfrmPrueba> dialog_;
    std::unique_ptr<vcl::ScriptDriver> driver_;
};

TEST_F(CriteriaDialog, LeavingTheInitialProductWithTheFinalEmptyMakesASingleProductRange) {
    // With the final edit empty, leaving the initial edit copies P005 into both the final edit and
    // strProdIni.
    auto& d = Run("set edtProdIni=P005\nfocus edtLinea2");
    EXPECT_EQ(d.edtProdFin->Text(), "P005");
    EXPECT_EQ(d.strProdIni, "P005");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(CriteriaDialog, AProductWithoutStockInTheStoreKeepsTheFocusWithoutAMessage) {
    // P777 has no Exist row for store 01: the focus stays on the initial edit and no message is
    // recorded.
    auto& d = Run("set edtProdIni=P777\nfocus edtLinea2");
    EXPECT_EQ(d.ActiveControl(), d.edtProdIni);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(CriteriaDialog, AnInvertedProductRangeWarnsLeavingTheFinalEdit) {
    // The range starts valid (P005 to P009); only changing the final key to P001, below the
    // initial, triggers the warning when the final edit is left. back() takes the last message
    // recorded.
    auto& d = Run("set edtProdFin=P009\nset edtProdIni=P005\nfocus edtProdFin\nset edtProdFin=P001\nfocus edtLinea2");
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back().request.text, "La clave del producto inicial no debe ser mayor a la final");
    EXPECT_EQ(d.ActiveControl(), d.edtProdFin);
}

TEST_F(CriteriaDialog, TheInitialLinePatternNeedsNoLookupAndMatchesEveryLine) {
    auto& d = Run("focus edtLinea2\nfocus edtFecDesde");
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(d.strLinea, "?????");
    EXPECT_EQ(reportes::FragmentoLinea("Inv.Linea", d.strLinea), " And (Inv.Linea Like '%' ESCAPE '\\')");
}

TEST_F(CriteriaDialog, ALineMissingFromTheCatalogueIsRefused) {
    // ZZ is not in Lineas, which holds only AB. Exactly one error is raised, the focus stays on
    // the line edit, and strLineaTexto keeps the typed text.
    auto& d = Run("set edtLinea2=ZZ\nfocus edtFecDesde");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].request.caption, "Políticas");
    EXPECT_EQ(Messages()[0].request.icon, vcl::MsgIcon::Error);
    EXPECT_EQ(d.ActiveControl(), d.edtLinea2);
    EXPECT_EQ(d.strLineaTexto, "ZZ");
}

TEST_F(CriteriaDialog, DateChecks) {
    struct Case { const char* script; const char* message; bool open; const char* why; };
    const Case kCases[] = {
        {"set edtFecDesde=02/01/2026\nset edtFecHasta=01/01/2026\nfocus edtProdIni",
         "La fecha inicial no debe ser mayor que la fecha final", true, "inverted range"},
        {"set edtFecDesde=02/01/2026\nset edtFecHasta=01/01/2026\nfocus btnCancelar\nclick btnCancelar",
         nullptr, false, "on the way to Cancel nothing is checked"},
        {"set edtFecDesde=31/02/2024\nfocus edtProdIni", "'31/02/2024' no es una fecha válida", true,
         "a day that does not exist"},
        {"set edtFecDesde=01/01/2026\nset edtFecHasta=31/01/2026\nfocus edtProdIni", nullptr, true,
         "day first: a valid range"},
    };
    // Run replaces both the dialog and the driver, so the recorded messages belong to the current
    // case only.
    for (const auto& c : kCases) {
        // The second case moves focus to Cancel, so the inverted dates are never checked and the
        // click closes the form. In the third case, 31/02 is refused. In the fourth, 31/01 passes,
        // which shows that the day is read first.
        Run(c.script);
        if (c.message) {
            ASSERT_EQ(Messages().size(), 1u) << c.why;
            EXPECT_EQ(Messages()[0].request.text, c.message) << c.why;
            EXPECT_EQ(Messages()[0].request.caption, "Advertencia") << c.why;
        } else {
            EXPECT_TRUE(Messages().empty()) << c.why;
        }
        EXPECT_EQ(driver_->EndedWithFormOpen(), c.open) << c.why;
    }
}

TEST_F(CriteriaDialog, AnInvertedDepartmentRangeIsCopiedFromTheInitialCombo) {
    // D2 is picked as the initial department while the final one is D1. The final combo and
    // strDeptoFin then take D2, and no warning is raised.
    auto& d = Run("pick lkcmbDepHasta D1\npick lkcmbDepDesde D2\nfocus edtProdIni");
    EXPECT_EQ(d.lkcmbDepHasta->KeyValue(), "D2");
    EXPECT_EQ(d.strDeptoFin, "D2");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(CriteriaDialog, EnteringTheSellerComboAfterTheCashierComboListsSellers) {
    // Entering the seller combo after the cashier combo leaves one row, user 002. The second Run
    // enters the two combos in the reverse order, and the cashier combo then holds two rows; it is
    // read through dialog_ because d refers to the freed dialog.
    auto& d = Run("focus lkcmbCajero\nfocus lkcmbVendedor");
    const auto rows = d.lkcmbVendedor->Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].key, "002");
    Run("focus lkcmbVendedor\nfocus lkcmbCajero");
    EXPECT_EQ(dialog_->lkcmbCajero->Rows().size(), 2u);
}

TEST_F(CriteriaDialog, AStoreWithoutStockDisablesProductsPreviewAndPrint) {
    // Store 02 still gets its name from Tiendas, but with no stock rows the product edit and
    // Preview are disabled. The second script goes back to store 01 and Preview comes back.
    auto& d = Run("pick lkcmbTiendas 02\nfocus edtLinea2");
    EXPECT_FALSE(d.btnPreview->Enabled());
    EXPECT_FALSE(d.edtProdIni->Enabled());
    EXPECT_EQ(d.strNomTienda, "Vacía");
    Run("pick lkcmbTiendas 02\nfocus edtLinea2\npick lkcmbTiendas 01\nfocus edtLinea2");
    EXPECT_TRUE(dialog_->btnPreview->Enabled());
}

}  // namespace

namespace {

// The masks are asked for after the dialog exists, each time with a different DecCantidad, so they
// are computed on each call: 2 gives #0.00, 3 gives #0.000, and 0 gives "#0." with the point kept.
TEST_F(CriteriaDialog, NumberMasksFollowTheConfiguredDecimalsAndCurrency) {
    auto& d = Run("");
    struct Case { int decimales; const char* cantidad; };
    constexpr Case kCases[] = {{2, "#0.00"}, {3, "#0.000"}, {0, "#0."}};
    for (const auto& c : kCases) {
        config_.DecCantidad = static_cast<std::int16_t>(c.decimales);
        EXPECT_EQ(d.MascaraCantidad(), c.cantidad) << c.decimales;
    }
    // The symbol in quotes, placed and signed as the settings say; "," and "." are places of
    // the mask whatever the separators (pasting them in gave five decimals in Spain).
    EXPECT_EQ(d.MascaraDinero(), "\"$\"#,##0.00;-\"$\"#,##0.00");
    EXPECT_EQ(d.MascaraDineroSinMiles(), "\"$\"#0.00;-\"$\"#0.00");
}

TEST_F(CriteriaDialog, ARegisterOnA40ColumnRollChoosesThe40ColumnLayout) {
    // Register 01 lists Nota80.nta and register 02 lists Ticket40.nta; the two rows differ in
    // their layout file and in the 0 or 1 that follows it.
    Fill(tables::Cajas(), {Row{"01", "01", "Caja ancha", "Nota80.nta", 0, "002", 0, 0, 0},
                           Row{"01", "02", "Caja de rollo", "Ticket40.nta", 1, "001", 0, 0, 0}});
    db::TTable cajas;
    cajas.DatabaseName = "RazirWin10";
    cajas.TableName = "Cajas";
    cajas.Open();
    auto& d = Run("");
    // The file chosen depends on the current row of cajas. The first row gives the dialog's own
    // file, and Next, which moves to register 02, gives Corte40.QR2.
    d.VarianteCuarenta(cajas, "Corte40.QR2");
    EXPECT_EQ(d.ArchivoElegido(), "RTiendas.QR2");
    cajas.Next();
    EXPECT_EQ(d.ArchivoElegido(), "Corte40.QR2");
    // Filtering to a register that does not exist leaves no current row, and Cuarenta is then
    // false.
    cajas.SetFilter("Caja = '09'");
    cajas.SetFiltered(true);
    EXPECT_FALSE(reportes::TfrmReporte::Cuarenta(cajas)) << "no register chosen: the page layout";
}

}  // namespace

namespace {

// F2 on the product, line and date edits opens their lookups; the choice lands in the edit
// and its Exit then checks it as if typed.
TEST_F(CriteriaDialog, F2OpensTheLookupOfEachEditAndTheChoiceIsCheckedOnExit) {
    // These catalogue rows let the product lookup offer P005 and let the line lookup find AB's
    // description.
    Fill(tables::CatInven(),
         {Row{"P001", "Arroz", "D1", "AB", 10.0, 0.0, 0.0, 0.0, 0.0, 5.0, "", "PZA", "", 0.0},
          Row{"P005", "Frijol", "D1", "AB", 20.0, 0.0, 0.0, 0.0, 0.0, 2.0, "", "PZA", "", 0.0}});
    struct Case {
        const char* why;
        std::string script;
        std::function<void(TfrmPrueba&)> check;
    };
    // Each date case then sets a final date after the chosen one, so leaving the edits raises no
    // range warning and Messages() stays empty. From 31 January, choosing February gives 28/02,
    // and PageDown then Right give 01/03, which is consistent with the month step keeping the day
    // inside February.
    const Case kCases[] = {
        {"product from the store's stock",
         "focus edtProdIni\npress F2\npick lkcmbConsulta P005\nclick btnAceptar\nfocus edtLinea2",
         [](TfrmPrueba& d) {
             EXPECT_EQ(d.edtProdIni->Text(), "P005");
             EXPECT_EQ(d.strProdIni, "P005");
             EXPECT_EQ(d.edtProdFin->Text(), "P005") << "a single-product range, as if typed";
             EXPECT_EQ(d.edtProdIni->Boton1Hint(), "F2 Consultar inventario");
         }},
        {"line from the catalogue",
         "focus edtLinea2\npress F2\npick lkcmbConsulta AB\nclick btnAceptar\nfocus edtFecDesde",
         [](TfrmPrueba& d) {
             EXPECT_EQ(d.edtLinea2->Text(), "AB");
             EXPECT_EQ(d.strDescLinea, "Abarrotes");
         }},
        {"a day of a leap February",
         "focus edtFecDesde\npress F2\nset spnAnio=2024\npick cmbMes febrero\npick cmbDia 29\nclick btnAceptar\n"
         "set edtFecHasta=01/03/2024\nfocus edtProdIni",
         [](TfrmPrueba& d) { EXPECT_EQ(d.edtFecDesde->Text(), "29/02/2024"); }},
        {"the day kept within the month chosen",
         "set edtFecDesde=31/01/2023\nfocus edtFecDesde\npress F2\npick cmbMes febrero\nclick btnAceptar\n"
         "set edtFecHasta=01/03/2023\nfocus edtProdIni",
         [](TfrmPrueba& d) { EXPECT_EQ(d.edtFecDesde->Text(), "28/02/2023"); }},
        // The calendar and the three lists show one day: keys on the calendar move the lists.
        {"a day moved on the calendar",
         "set edtFecDesde=31/01/2023\nfocus edtFecDesde\npress F2\nfocus calFecha\npress PageDown\npress Right\n"
         "click btnAceptar\nset edtFecHasta=31/03/2023\nfocus edtProdIni",
         [](TfrmPrueba& d) { EXPECT_EQ(d.edtFecDesde->Text(), "01/03/2023") << "31 January, a month on, a day on"; }},
        {"the lists move the calendar",
         "set edtFecDesde=15/01/2023\nfocus edtFecDesde\npress F2\npick cmbMes marzo\nfocus calFecha\npress End\n"
         "click btnAceptar\nset edtFecHasta=31/03/2023\nfocus edtProdIni",
         [](TfrmPrueba& d) { EXPECT_EQ(d.edtFecDesde->Text(), "31/03/2023"); }},
        {"cancelled: the date stays",
         "set edtFecDesde=15/01/2023\nfocus edtFecDesde\npress F2\npick cmbMes marzo\nclick btnCancelar\n"
         "set edtFecHasta=01/03/2023\nfocus edtProdIni",
         [](TfrmPrueba& d) { EXPECT_EQ(d.edtFecDesde->Text(), "15/01/2023"); }},
    };
    for (const auto& c : kCases) {
        auto& d = Run(c.script);
        // Google Test streams the failure text only when the expectation fails, so Messages()[0]
        // is read only when a message exists.
        EXPECT_TRUE(Messages().empty()) << c.why << ": " << Messages()[0].request.text;
        c.check(d);
    }
}

}  // namespace
