// The main window of razir gui: every report in its group's menu, an entry whose export is
// missing disabled, an entry calling its export with the current store as the host does, and
// a picture of the window and of an open menu.
#include "host/razir/gui/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "host/razir/gui/user_menu.h"
#include "platform/2_db/batch.h"
#include "platform/2_db/session.h"
#include "platform/2_db/table.h"
#include "platform/2_vcl/application.h"
#include "platform/6_schema/tables.h"
#include "platform/5_desktop/desktop_driver.h"
#include "tests/platform/5_desktop/widget_steps.h"

namespace razir::gui {
namespace {

// Runs during static initialisation, so Qt is told to use the offscreen platform before any window
// exists; the test asserts on the result first.
const bool kOffscreen = [] { return setenv("QT_QPA_PLATFORM", "offscreen", 1) == 0; }();

// Records the last call to the fake store export. count grows on every call, so the test can tell
// exactly one call from none.
struct Call {
    std::string p1, p2;
    bool p3 = true;
    int count = 0;
};
Call lastCall;
// The char pointers are copied into strings, so what was recorded outlives the call.
void FakeRTiendas(const char* p1, const char* p2, bool p3) { lastCall = {p1, p2, p3, lastCall.count + 1}; }
int userReports = 0;
void FakeRReportesUsr() { ++userReports; }

class MapLibrary : public ReportLibrary {
public:
    // Only two names resolve, and every other export comes back nullptr; the cases below check
    // that such entries are disabled.
    void* Find(std::string_view name) override {
        if (name == "RTiendas") return reinterpret_cast<void*>(&FakeRTiendas);
        if (name == "RReportesUsr") return reinterpret_cast<void*>(&FakeRReportesUsr);
        return nullptr;
    }
};

TEST(MainWindowTest, MenusGroupTheReportsAndCallTheExportsWithTheCurrentStore) {
    ASSERT_TRUE(kOffscreen);
    vcl::qt::DesktopDriver driver;
    vcl::DriverScope scope(driver);
    MapLibrary library;
    vcl::FreePtr<TfrmRazir> form(vcl::Create<TfrmRazir>(nullptr, library, "01", "Centro", "Abarrotes Peñón, S.A."));
    driver.SetMainMenu(*form, form->MenuRoot());
    form->Show();

    struct Case {
        const char* group;
        const char* exportName;
        bool enabled;
    };
    // Only RTiendas and RReportesUsr resolve in MapLibrary, so they are the only enabled cases;
    // the others sample each group.
    constexpr Case kCases[] = {
        {"mnuCatalogos", "RTiendas", true},      {"mnuCatalogos", "REsquema", false},
        {"mnuInventario", "RKardex", false},     {"mnuVentas", "RVenXProducto", false},
        {"mnuIngresos", "RIngresoXTienda", false}, {"mnuCaja", "RReportesUsr", true},
    };
    for (const Case& c : kCases) {
        vcl::TMenuItem* item = form->ItemOf(c.exportName);
        ASSERT_NE(item, nullptr) << c.exportName;
        EXPECT_EQ(item->Parent()->Name(), c.group) << c.exportName;
        EXPECT_EQ(item->Enabled(), c.enabled) << c.exportName;
    }
    int entries = 0;
    // Counts the entries of every group, whichever of them the fake library resolves.
    for (const ReportGroup& g : ReportGroups()) entries += static_cast<int>(g.entries.size());
    EXPECT_EQ(entries, 43) << "every export of the library has its entry";

    QWidget* window = driver.Window(*form);
    ASSERT_NE(window, nullptr);
    auto* bar = window->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QStringList titles;
    for (QAction* a : bar->actions()) titles << a->text();
    // Reads the titles from the Qt menu bar itself; the & marks each menu's Alt letter.
    EXPECT_EQ(titles, QStringList({"&Archivo", "&Catálogos", "&Inventario", "&Ventas", "I&ngresos", "Ca&ja"}));
    // Every menu opened with the mouse, as a user does (a menu once brought the program down).
    EXPECT_EQ(vcl::qt::OpenEveryMenu(window),
              std::vector<std::string>({"&Archivo", "&Catálogos", "&Inventario", "&Ventas", "I&ngresos", "Ca&ja"}));
    const std::string shots = RAZIR_SCREENSHOTS;
    std::filesystem::create_directories(shots);
    EXPECT_TRUE(driver.SavePicture(form.get(), shots + "/razir-gui.png"));

    auto* catalogues = window->findChild<QMenu*>("mnuCatalogos");
    ASSERT_NE(catalogues, nullptr);
    // The menu pops up below the bar at x 60, and processEvents lets it be drawn before the grab.
    catalogues->popup(window->mapToGlobal(QPoint(60, bar->height())));
    QApplication::processEvents();
    EXPECT_TRUE(catalogues->grab().save(QString::fromStdString(shots + "/razir-gui-catalogos.png")));
    QAction* stores = catalogues->findChild<QAction*>("mnuRTiendas");
    ASSERT_NE(stores, nullptr);
    EXPECT_EQ(stores->text(), "Catálogo de &tiendas...");
    EXPECT_FALSE(catalogues->findChild<QAction*>("mnuREsquema")->isEnabled());
    // Triggering the Qt action has to reach FakeRTiendas through the library lookup, carrying the
    // window's store.
    stores->trigger();
    catalogues->hide();
    EXPECT_EQ(lastCall.count, 1);
    EXPECT_EQ(lastCall.p1, "01");
    EXPECT_EQ(lastCall.p2, "Centro");
    EXPECT_FALSE(lastCall.p3) << "dialog mode, never direct";
    form->ItemOf("RReportesUsr")->Click();
    EXPECT_EQ(userReports, 1);

    form->mnuSalir->Click();
    EXPECT_FALSE(form->Showing());
    // Once closed through Salir, the form is hidden and the driver no longer has a Qt window for
    // it.
    EXPECT_EQ(driver.Window(*form), nullptr);
}

// The user's reports marked for the menu follow "Reportes del usuario..." and run by number;
// what the user changes in the list shows in the menu as soon as the list closes.
std::vector<int> userReportsRun;
void FakeREjecutaReporteUsr(int numero) { userReportsRun.push_back(numero); }
// Opens RepUsr, edits the record it is on after opening and sets its menu flag to "F", as a user
// unmarking it in the list would.
void FakeRReportesUsrUnmarksTheFirst() {
    db::TTable t;
    t.DatabaseName = "RazirWin10";
    t.TableName = "RepUsr";
    t.Open();
    t.Edit();
    t.FieldByName("VERENMENU").SetAsString("F");
    t.Post();
}

class UserReportsLibrary : public ReportLibrary {
public:
    void* Find(std::string_view name) override {
        if (name == "RReportesUsr") return reinterpret_cast<void*>(&FakeRReportesUsrUnmarksTheFirst);
        if (name == "REjecutaReporteUsr") return reinterpret_cast<void*>(&FakeREjecutaReporteUsr);
        return nullptr;
    }
};

TEST(MainWindowTest, TheUsersReportsMarkedForTheMenuFollowTheirListAndRunByNumber) {
    const auto folder = std::filesystem::temp_directory_path() / ("razir-gui-repusr-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The alias points at a fresh folder holding only RepUsr.DB, so the window reads exactly the
    // three rows written below.
    db::RegisterAlias("RazirWin10", folder.string());
    {
        db::BatchWriter w((folder / "RepUsr.DB").string(), tables::RepUsr());
        // The fourth value decides whether a row is in the menu: row 2, with "F" there, is left
        // out, while row 3, with "F" only in the third value, stays.
        w.Append({1, "Ventas por tienda", "T", "T", "/r/a.QR2"});
        w.Append({2, "Fuera del menú", "T", "F", "/r/b.QR2"});
        w.Append({3, "Existencias", "F", "T", "/r/c.QR2"});
        w.Commit();
    }
    UserReportsLibrary library;
    vcl::FreePtr<TfrmRazir> form(vcl::Create<TfrmRazir>(nullptr, library, "01", "Centro", "Abarrotes"));
    auto captions = [&] {
        std::vector<std::string> out;
        vcl::TMenuItem* caja = form->ItemOf("RReportesUsr")->Parent();
        // User report items are the siblings of the RReportesUsr entry whose names begin with
        // mnuRepUsr; rfind at position 0 tests that prefix.
        for (int i = 0; i < caja->Count(); ++i)
            if (caja->Items(i)->Name().rfind("mnuRepUsr", 0) == 0) out.push_back(caja->Items(i)->Caption());
        return out;
    };
    // The separator "-" carries the same name prefix, so it is listed first.
    EXPECT_EQ(captions(), (std::vector<std::string>{"-", "Ventas por tienda", "Existencias"}));
    // Each item's name ends in its report's number, e.g. mnuRepUsr3 for "Existencias".
    auto* existencias = dynamic_cast<vcl::TMenuItem*>(form->FindComponent("mnuRepUsr3"));
    ASSERT_NE(existencias, nullptr);
    existencias->Click();
    EXPECT_EQ(userReportsRun, std::vector<int>{3});
    // The fake list unmarks report 1, and once it returns the menu is rebuilt, so only Existencias
    // follows the separator.
    form->ItemOf("RReportesUsr")->Click();
    EXPECT_EQ(captions(), (std::vector<std::string>{"-", "Existencias"}));
    // The form is freed first, then the alias is removed and the folder holding RepUsr.DB is
    // deleted.
    form.reset();
    db::UnregisterAlias("RazirWin10");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace razir::gui
