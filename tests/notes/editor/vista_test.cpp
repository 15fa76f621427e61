// The format editor on the desktop driver (offscreen platform): each shipped format open with
// its sample note, an item dragged with the real mouse and moved by the arrow keys, and the
// text-item dialog; pictures go to build/screenshots/.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "notes/editor/fformato.h"
#include "notes/format.h"
#include "notes/editor/lienzo.h"
#include "notes/editor/ntaedit.h"
#include "platform/2_vcl/application.h"
#include "platform/5_desktop/desktop_driver.h"
#include "tests/platform/5_desktop/widget_steps.h"

namespace notix::editor {
namespace {

// Set during static initialization, before any test body runs, so every test in this file gets the
// offscreen platform; the third argument replaces any value already in the environment, and setenv
// returns 0 on success, which the first test asserts.
const bool kOffscreen = [] { return setenv("QT_QPA_PLATFORM", "offscreen", 1) == 0; }();

// Builds the path of a PNG under the build-time directory RAZIR_SCREENSHOTS, so "editor-menu"
// becomes that directory plus "/editor-menu.png".
std::string Shot(const std::string& name) { return std::string(RAZIR_SCREENSHOTS) + "/" + name + ".png"; }

// Reads the sample note back as plain text by joining the text shapes of the sample paint box, one
// per line, so a test can search it for words such as "TOTAL" instead of inspecting shapes.
std::string Muestra(const TfrmEditorDeFormato& f) {
    std::string s;
    for (const auto& t : f.pbxMuestra->Trazos())
        if (t.tipo == vcl::TTrazo::Texto) s += t.texto + "\n";
    return s;
}

// Members are built in declaration order and destroyed in reverse, so the driver exists before the
// scope takes it, and the data outlives the editor that holds a pointer to it.
struct Escritorio {
    vcl::qt::DesktopDriver driver;
    vcl::DriverScope scope{driver};
    TNtaDatos datos;
    TNtaEditor editor;
    // Fills the sample note first so the editor shows it on opening; the hook gives each new
    // editor window its main menu on the driver, which the menu tests open through the widgets.
    Escritorio() {
        DatosDeMuestra(datos);
        editor.SetNtaDatos(&datos);
        editor.AlCrearVentana = [this](TfrmEditorDeFormato& v) { driver.SetMainMenu(v, v.MenuPrincipal()); };
    }
    // Opens a format from the source tree's formats directory and returns the editor's window;
    // callers that depend on it check it is not null.
    TfrmEditorDeFormato* Abrir(const char* formato) {
        editor.EjecutarEditorNta(std::string(RAZIR_SOURCE_DIR) + "/formats/" + formato);
        return editor.frmEditorDeFormato();
    }
};

TEST(EditorEnEscritorio, EachShippedFormatWithItsSampleNote) {
    ASSERT_TRUE(kOffscreen);
    Escritorio e;
    for (const char* formato : {"Ticket40.nta", "Nota80.nta"}) {
        SCOPED_TRACE(formato);
        TfrmEditorDeFormato* f = e.Abrir(formato);
        ASSERT_NE(f, nullptr);
        // Lets queued Qt events run so the window is laid out and painted before its state and its
        // picture are checked.
        QApplication::processEvents();
        // Opening a format alone must not mark the document as changed.
        EXPECT_FALSE(f->Sesion.Documento.Modificado());
        EXPECT_NE(Muestra(*f).find("TOTAL"), std::string::npos);
        ASSERT_NE(e.driver.Widget(*f->DesignQuickReport1), nullptr);
        EXPECT_TRUE(e.driver.SavePicture(f, Shot(std::string("editor-") + formato)));
    }
}

// Opening "Edición" (the one menu with a submenu) once brought the program down, losing the
// user's work: every menu, submenu and pop-up of the editor and of its dialogs is opened here
// through the widgets, and the menus show the keys that run their entries.
TEST(EditorEnEscritorio, EveryMenuOfTheEditorAndOfItsDialogsOpens) {
    Escritorio e;
    TfrmEditorDeFormato* f = e.Abrir("Ticket40.nta");
    QWidget* ventana = e.driver.Window(*f);
    ASSERT_NE(ventana, nullptr);
    // The titles come back in menu-bar order with their '&' accelerator marks; opening them all a
    // second time checks that menus rebuilt on reopening still open.
    EXPECT_EQ(vcl::qt::OpenEveryMenu(ventana), std::vector<std::string>({"&Archivo", "Edi&ción", "&Insertar"}));
    EXPECT_EQ(vcl::qt::OpenEveryMenu(ventana).size(), 3u) << "a second time, after the menus were filled again";
    struct Tecla {
        const char *entrada, *texto;
    };
    // Each entry is found by its object name; the text after the tab is the shortcut Qt shows
    // beside the entry.
    for (const Tecla& t : {Tecla{"mnuNuevo", "&Nuevo formato\tCtrl+U"}, Tecla{"mnuAbrir", "&Abrir\tCtrl+A"},
                           Tecla{"mnuGuardar", "&Guardar\tCtrl+G"}, Tecla{"mnuPegar", "&Pegar\tCtrl+V"}}) {
        auto* accion = ventana->findChild<QAction*>(t.entrada);
        ASSERT_NE(accion, nullptr) << t.entrada;
        EXPECT_EQ(accion->text().toStdString(), t.texto);
    }

    // The pop-up of a section, its "Insertar" opened with the arrow keys, closed unused.
    std::vector<std::string> emergentes;
    // Queued before the right-click because the pop-up is handled while the click is still being
    // delivered; the 200 ms delay lets it show first, and closing it lets the click return.
    QTimer::singleShot(200, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        vcl::qt::OpenSubmenus(menu, emergentes);
        menu->close();
    });
    // A right-click at (120, 10) on the detail section's widget opens that section's pop-up.
    QTest::mouseClick(e.driver.Widget(*f->DesignQuickReport2), Qt::RightButton, {}, QPoint(120, 10));
    EXPECT_EQ(emergentes, std::vector<std::string>({"Insertar"}));

    // Each dialog of the editor, its menus opened (they have none) and closed with Escape.
    auto dialogo = [&](const char* nombre, const std::function<void()>& abrir) {
        // The dialog's name labels any failure inside the timer, since an ASSERT there only leaves
        // that inner lambda.
        SCOPED_TRACE(nombre);
        bool visto = false;
        QTimer::singleShot(200, [&] {
            vcl::TForm* d = vcl::Screen->FindForm(nombre);
            ASSERT_NE(d, nullptr);
            QWidget* w = e.driver.Window(*d);
            ASSERT_NE(w, nullptr);
            EXPECT_TRUE(vcl::qt::OpenEveryMenu(w).empty());
            // Set only once the dialog was found and its window checked, so the check after abrir
            // proves the dialog really showed.
            visto = true;
            // Escape closes the modal dialog, which lets abrir return.
            QTest::keyClick(w, Qt::Key_Escape);
        });
        abrir();
        EXPECT_TRUE(visto);
    };
    TDocumento& d = f->Sesion.Documento;
    // Item 1 of the footer of Ticket40 is a text item, so this opens the text-item dialog.
    dialogo("VlmLabelPropertyForm", [&] { f->EditarPropiedades(d.Seccion(TSeccion::Pie).elementos.at(1).Id()); });
    dialogo("frmFormatos", [&] { f->Sesion.Predeterminado(); });
    dialogo("frmArchivo", [&] { f->Sesion.GuardarComo(); });
    dialogo("frmHoja", [&] { f->mnuConfigurar->Click(); });
    // All four dialogs were cancelled, so the document must still be unchanged.
    EXPECT_FALSE(d.Modificado());
    // A figure is inserted at (0, 200) so its dialog can be opened; it is undone and the flag
    // cleared afterwards so the document is left as it was opened.
    const int linea = d.Insertar(TSeccion::Pie, TTipoElemento::Figura, 0, 200);
    dialogo("frmFigura", [&] { f->EditarPropiedades(linea); });
    d.Deshacer();
    d.SetModificado(false);
    EXPECT_FALSE(d.Modificado());
}

// Nota80 opened a window 1,518 pixels wide at x = -60, its menu, tool bar and the sample's
// amounts off the screen; a format 32,767 units wide left nothing usable. On the offscreen
// platform's small screen (800 pixels wide) the window keeps to the screen, the tool bar
// whole, and the sections and the sample scroll.
TEST(EditorEnEscritorio, TheWindowKeepsToASmallScreenWithItsToolBarWholeAndTheRestScrolling) {
    Escritorio e;
    // mkdtemp creates the directory and writes its name over the XXXXXX in place, so plantilla
    // holds the real path afterwards.
    char plantilla[] = "/tmp/razir-editor-XXXXXX";
    ASSERT_NE(mkdtemp(plantilla), nullptr);
    const std::string ancho = std::string(plantilla) + "/Ancho.nta";
    {
        TFormatoNota f;
        f.encabezado.objeto = Seccion(kSeccionEncabezado, "");
        f.detalle.objeto = Seccion(kSeccionDetalle, "");
        f.pie.objeto = Seccion(kSeccionPie, "");
        // The only control is a label at Left 32000, 767 wide, so it ends at 32767, the widest
        // format this test builds.
        f.pie.controles = {Etiqueta("QRDesignLabel1", 32000, 0, 767, "lejos")};
        // Written in binary so the stored format reaches the file byte for byte.
        std::ofstream(ancho, std::ios::binary) << EscribirFormato(f);
    }
    // availableGeometry leaves out the parts of the screen reserved by the desktop, which the
    // window must stay within.
    const QRect pantalla = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_LT(pantalla.width(), 1000) << "a small screen";
    for (const std::string& formato : {std::string(RAZIR_SOURCE_DIR) + "/formats/Ticket40.nta",
                                       std::string(RAZIR_SOURCE_DIR) + "/formats/Nota80.nta", ancho}) {
        SCOPED_TRACE(formato);
        e.editor.EjecutarEditorNta(formato);
        TfrmEditorDeFormato* f = e.editor.frmEditorDeFormato();
        ASSERT_NE(f, nullptr);
        QApplication::processEvents();
        QWidget* ventana = e.driver.Window(*f);
        ASSERT_NE(ventana, nullptr);
        EXPECT_TRUE(pantalla.contains(ventana->frameGeometry()))
            << ventana->frameGeometry().x() << "," << ventana->frameGeometry().y() << " "
            << ventana->frameGeometry().width() << "x" << ventana->frameGeometry().height();
        // Sized for the format it opened with: each is wider than this screen, so takes its width.
        EXPECT_GE(ventana->frameGeometry().width(), pantalla.width() - 16);
        // Every tool button and the status bar inside the window.
        for (vcl::TControl* c : {static_cast<vcl::TControl*>(f->btnEtiqueta), static_cast<vcl::TControl*>(f->btnSalir),
                                 static_cast<vcl::TControl*>(f->statEditor)}) {
            QWidget* w = e.driver.Widget(*c);
            ASSERT_NE(w, nullptr);
            // Each control's rectangle in window coordinates, so it can be compared with the
            // window's own rectangle.
            const QRect en(w->mapTo(ventana, QPoint(0, 0)), w->size());
            EXPECT_TRUE(ventana->rect().contains(en)) << c->Name();
        }
        const QRect salir(e.driver.Widget(*f->btnSalir)->mapTo(ventana, QPoint(0, 0)), QSize(1, 1));
        // The window's minimum width reaches at least the right edge of the exit button, so the
        // window cannot be shrunk to cut the tool bar.
        EXPECT_GE(ventana->minimumWidth(), salir.x() + e.driver.Widget(*f->btnSalir)->width()) << "the tool bar stays whole";
        auto* secciones = qobject_cast<QScrollArea*>(e.driver.Widget(*f->scrSecciones));
        auto* muestra = qobject_cast<QScrollArea*>(e.driver.Widget(*f->scrMuestra));
        ASSERT_NE(secciones, nullptr);
        ASSERT_NE(muestra, nullptr);
        EXPECT_TRUE(ventana->rect().contains(QRect(secciones->mapTo(ventana, QPoint(0, 0)), secciones->size())));
        EXPECT_TRUE(ventana->rect().contains(QRect(muestra->mapTo(ventana, QPoint(0, 0)), muestra->size())));
        // What does not fit scrolls into view.
        const int fuera = secciones->widget()->width() - secciones->viewport()->width();
        EXPECT_EQ(secciones->horizontalScrollBar()->maximum(), std::max(0, fuera));
        if (formato == ancho) {
            // For the 32,767-unit format the scroll range must cover nearly all of it, so the far
            // label can be reached.
            EXPECT_GT(secciones->horizontalScrollBar()->maximum(), 30000);
        }
        EXPECT_GT(muestra->widget()->height(), 0);
        // Closed and the events run so the next format opens in a fresh window.
        f->Close();
        QApplication::processEvents();
    }
    // Removes the temporary directory and the format written into it.
    std::filesystem::remove_all(plantilla);
}

// The desktop took Ctrl+A and Ctrl+V for text editing before the form saw them, so they did
// nothing in the editor: on a section they are the editor's Abrir and Pegar.
TEST(EditorEnEscritorio, CtrlAOpensAndCtrlVPastesOnASection) {
    Escritorio e;
    TfrmEditorDeFormato* f = e.Abrir("Ticket40.nta");
    TDocumento& d = f->Sesion.Documento;
    QWidget* detalle = e.driver.Widget(*f->DesignQuickReport2);
    const TElemento& primero = d.Seccion(TSeccion::Detalle).elementos.at(0);
    // A click 3 pixels inside the first detail item's top-left corner selects that item alone.
    QTest::mouseClick(detalle, Qt::LeftButton, {}, QPoint(primero.Left() + 3, primero.Top() + 3));
    ASSERT_EQ(d.Seleccion().size(), 1u);
    const std::size_t antes = d.Seccion(TSeccion::Detalle).elementos.size();
    QTest::keyClick(detalle, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(detalle, Qt::Key_V, Qt::ControlModifier);
    // Ctrl+C then Ctrl+V on the section adds exactly one copy of the selected item.
    EXPECT_EQ(d.Seccion(TSeccion::Detalle).elementos.size(), antes + 1);
    // Undone and marked unchanged so the Ctrl+A check below and the closing of the editor start
    // from the document as it was opened.
    d.Deshacer();
    d.SetModificado(false);
    bool abierto = false;
    // The open dialog runs modally, so it is looked for and closed with Escape from a timer queued
    // before Ctrl+A.
    QTimer::singleShot(200, [&] {
        vcl::TForm* dialogo = vcl::Screen->FindForm("frmArchivo");
        abierto = dialogo != nullptr;
        if (dialogo) QTest::keyClick(e.driver.Window(*dialogo), Qt::Key_Escape);
    });
    QTest::keyClick(detalle, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(abierto) << "Ctrl+A opened the open dialog";
}

TEST(EditorEnEscritorio, TheMouseDragsAnItemAndTheArrowsStepIt) {
    Escritorio e;
    TfrmEditorDeFormato* f = e.Abrir("Ticket40.nta");
    TDocumento& d = f->Sesion.Documento;
    QWidget* detalle = e.driver.Widget(*f->DesignQuickReport2);
    ASSERT_NE(detalle, nullptr);
    const TElemento& cantidad = d.Seccion(TSeccion::Detalle).elementos.at(0);
    const int id = cantidad.Id(), left = cantidad.Left();
    const QPoint desde(left + 3, cantidad.Top() + 3);
    QTest::mousePress(detalle, Qt::LeftButton, {}, desde);
    // Sent as a move with the left button held in its button state, so the section sees a drag,
    // not a hover.
    QMouseEvent move(QEvent::MouseMove, QPointF(desde + QPoint(20, 0)), QPointF(detalle->mapToGlobal(desde + QPoint(20, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(detalle, &move);
    QTest::mouseRelease(detalle, Qt::LeftButton, {}, desde + QPoint(20, 0));
    // A 20-pixel drag moves the item 20 units right; the status bar shows the new position and a Y
    // of 0, the item's Top.
    EXPECT_EQ(d.Buscar(id)->Left(), left + 20);
    EXPECT_EQ(f->statEditor->SimpleText(), "X: " + std::to_string(left + 20) + " / Y: 0");
    QTest::keyClick(detalle, Qt::Key_Left);
    QTest::keyClick(detalle, Qt::Key_Left);
    // Each Left arrow steps the item one unit, so 20 - 2 leaves it 18 units right of where it
    // began.
    EXPECT_EQ(d.Buscar(id)->Left(), left + 18);
    EXPECT_TRUE(d.Modificado());
    EXPECT_TRUE(e.driver.SavePicture(f, Shot("editor-arrastre")));
    // Marked unchanged so closing the editor does not stop to ask about saving.
    d.SetModificado(false);
}

TEST(EditorEnEscritorio, ARightClickOffersThePopUpAndInsertsWhereItWasPressed) {
    Escritorio e;
    TfrmEditorDeFormato* f = e.Abrir("Ticket40.nta");
    QWidget* detalle = e.driver.Widget(*f->DesignQuickReport2);
    bool visto = false;
    QTimer::singleShot(200, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        visto = menu->grab().save(QString::fromStdString(Shot("editor-menu")));
        // Triggers Insertar, then Etiqueta in its submenu, which inserts a label where the right
        // button was pressed.
        for (QAction* a : menu->actions())
            if (a->menu() && a->text() == "Insertar")
                for (QAction* b : a->menu()->actions())
                    if (b->text() == "Etiqueta") b->trigger();
        menu->close();
    });
    QTest::mouseClick(detalle, Qt::RightButton, {}, QPoint(120, 10));
    EXPECT_TRUE(visto);
    const auto& det = f->Sesion.Documento.Seccion(TSeccion::Detalle).elementos;
    // Ticket40's detail has three items, so the inserted label is the fourth and last, at (120,
    // 10).
    ASSERT_EQ(det.size(), 4u);
    EXPECT_EQ(det.back().Left(), 120);
    EXPECT_EQ(det.back().Top(), 10);
    f->Sesion.Documento.SetModificado(false);
}

TEST(EditorEnEscritorio, TheStoredFormatsDialogWithItsSample) {
    Escritorio e;
    // FreePtr frees the dialog when the test ends; the dialog lists the formats in the source
    // tree's formats directory.
    vcl::FreePtr<TfrmFormatos> f(vcl::Create<TfrmFormatos>(nullptr, std::string(RAZIR_SOURCE_DIR) + "/formats"));
    f->SetTipo("DesignQuickReport3");
    f->lstFormatos->PickText("Ticket40.nta");
    bool visto = false;
    QTimer::singleShot(200, [&] {
        visto = e.driver.SavePicture(f.get(), Shot("editor-formatos"));
        QTest::keyClick(e.driver.Window(*f), Qt::Key_Escape);
    });
    // Escape cancels the modal dialog, so ShowModal returns mrCancel.
    EXPECT_EQ(f->ShowModal(), vcl::mrCancel);
    EXPECT_TRUE(visto);
}

TEST(EditorEnEscritorio, TheTextItemDialog) {
    Escritorio e;
    TfrmEditorDeFormato* f = e.Abrir("Ticket40.nta");
    TDocumento& d = f->Sesion.Documento;
    const int id = d.Seccion(TSeccion::Pie).elementos.at(1).Id();  // "SUBTOTAL"
    // Pictured and cancelled with Escape once it shows.
    auto fotografiar = [&](const char* nombre, bool& visto) {
        // nombre is captured by value because the timer fires after fotografiar has returned and
        // its parameter is gone; visto refers to a flag of the test, which still exists then.
        QTimer::singleShot(200, [&e, nombre, &visto] {
            vcl::TForm* dialogo = vcl::Screen->FindForm("VlmLabelPropertyForm");
            ASSERT_NE(dialogo, nullptr);
            visto = e.driver.SavePicture(dialogo, Shot(nombre));
            QTest::keyClick(e.driver.Window(*dialogo), Qt::Key_Escape);
        });
    };
    bool texto = false, campo = false;
    fotografiar("editor-etiqueta", texto);
    f->EditarPropiedades(id);
    EXPECT_TRUE(texto);
    fotografiar("editor-campo", campo);
    // Item 2 of the footer is a field, so the same dialog is pictured in its field form.
    f->EditarPropiedades(d.Seccion(TSeccion::Pie).elementos.at(2).Id());  // SubTotal
    EXPECT_TRUE(campo);
    // Both dialogs were cancelled, so the document is unchanged.
    EXPECT_FALSE(d.Modificado());
}

}  // namespace
}  // namespace notix::editor
