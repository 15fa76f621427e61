// The desktop driver played through real widgets on the offscreen platform: a criteria dialog
// built from the standard controls opens as a window with its controls in place, focus moves
// run the Exit handlers as in the script driver, Escape closes a dropped list before the
// dialog, message boxes are real dialogs, a report previews into the "VistaPrevia" window and
// the printer set-up can be cancelled. Every window is written as a PNG to screenshots/.
#include "platform/5_desktop/desktop_driver.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>

#include "platform/3_report/memory_dataset.h"
#include "platform/4_adapters/report/printer_dialog.h"
#include "platform/2_vcl/application.h"
#include "platform/2_vcl/buttons.h"
#include "platform/2_vcl/dblookup.h"
#include "platform/2_vcl/dialogs.h"
#include "platform/2_vcl/edits.h"
#include "platform/2_vcl/panels.h"
#include "tests/platform/5_desktop/widget_steps.h"

namespace vcl::qt {
namespace {

namespace fs = std::filesystem;

// Before any QApplication exists: the tests never need a display.
const bool kOffscreen = [] { return setenv("QT_QPA_PLATFORM", "offscreen", 1) == 0; }();

// Returns the PNG path for a screenshot name under RAZIR_SCREENSHOTS, creating the folder first.
// For example, "criterios" gives criterios.png in that folder.
std::string Shot(const std::string& name) {
    fs::create_directories(RAZIR_SCREENSHOTS);
    return (fs::path(RAZIR_SCREENSHOTS) / (name + ".png")).string();
}

// In-memory list of four stores for the lookup combo. A cursor pos_ walks rows, with Tienda as the
// key and Descripcio as the text. The third description holds non-ASCII letters, which the
// dropped-list test reads back.
class StoreList : public ListDataSource {
public:
    std::vector<std::pair<std::string, std::string>> rows = {
        {"01", "Centro"}, {"02", "Norte"}, {"03", "Peñón de los Baños"}, {"04", "Sur"}};
    void First() override { pos_ = 0; }
    void Next() override { ++pos_; }
    // Eof becomes true once pos_ reaches the row count, for example after the fourth Next.
    bool Eof() const override { return pos_ >= rows.size(); }
    // Returns "" past the end or for an unknown field. Field names are compared through SameName
    // rather than with ==.
    std::string FieldAsString(std::string_view field) const override {
        if (Eof()) return "";
        if (SameName(field, "Tienda")) return rows[pos_].first;
        if (SameName(field, "Descripcio")) return rows[pos_].second;
        return "";
    }
    // Scans from the first row and leaves the cursor on the match. With no match the loop ends
    // with pos_ at the row count, so Eof is true afterwards.
    bool Locate(std::string_view field, std::string_view value) override {
        for (pos_ = 0; pos_ < rows.size(); ++pos_)
            if (FieldAsString(field) == value) return true;
        return false;
    }

private:
    std::size_t pos_ = 0;
};

// Accepts only dd/mm/yyyy with slashes at positions 2 and 5. The day is checked against its
// month's maximum, where February allows 29 whatever the year. So 31/02/2026 fails, 29/02/2025
// passes, and the year is not checked.
bool ValidDate(const std::string& s) {
    if (s.size() != 10 || s[2] != '/' || s[5] != '/') return false;
    // atoi gives 0 for non-digits, so "ab/05/2026" has day 0 and fails the d >= 1 test.
    const int d = std::atoi(s.substr(0, 2).c_str()), m = std::atoi(s.substr(3, 2).c_str());
    constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m >= 1 && m <= 12 && d >= 1 && d <= kDays[m - 1];
}

// A criteria dialog as the report dialogs are built: a store lookup, a date range checked on
// Exit, the four buttons, key preview with the Escape rule, one report component.
class TfrmPrueba : public TForm {
public:
    // Builds the criteria dialog in code: labels, the lookup, two date edits, a check box, four
    // buttons and a report dialog. It then wires the Exit checks, the Escape rule, single-preview
    // handling and help capture.
    explicit TfrmPrueba(TComponent* owner, report::DatasetFactory& data, std::string layout)
        : TForm(owner), layout_(std::move(layout)) {
        SetName("frmPrueba");
        SetCaption("Catálogo de tiendas");
        SetBorderStyle(bsDialog);
        SetPosition(poScreenCenter);
        SetBounds(0, 0, 384, 196);
        // With key preview the form's OnKeyDown sees keys before the focused control, which the
        // Escape rule below relies on.
        SetKeyPreview(true);
        SetShowHint(true);
        auto* lblTienda = NewControl<TLabel>(this, "lblTienda");
        lblTienda->SetCaption("&Tienda:");
        lblTienda->SetBounds(16, 20, 60, 13);
        lkcmbTiendas = NewControl<TDBLookupComboBox>(this, "lkcmbTiendas");
        lkcmbTiendas->SetBounds(96, 16, 270, 21);
        lkcmbTiendas->SetListSource(&stores_);
        lkcmbTiendas->SetKeyField("Tienda");
        lkcmbTiendas->SetListField("Descripcio;Tienda");
        lkcmbTiendas->SetHint("Tienda del reporte");
        // Ties the label's &T accelerator to the combo, so Alt+T focuses the lookup.
        lblTienda->SetFocusControl(lkcmbTiendas);
        auto* lblDesde = NewControl<TLabel>(this, "lblDesde");
        lblDesde->SetCaption("&Desde:");
        lblDesde->SetBounds(16, 56, 60, 13);
        edtFecDesde = NewControl<TEdit>(this, "edtFecDesde");
        edtFecDesde->SetBounds(96, 52, 96, 21);
        edtFecDesde->SetMaxLength(10);
        auto* lblHasta = NewControl<TLabel>(this, "lblHasta");
        lblHasta->SetCaption("&Hasta:");
        lblHasta->SetBounds(206, 56, 50, 13);
        edtFecHasta = NewControl<TEdit>(this, "edtFecHasta");
        edtFecHasta->SetBounds(270, 52, 96, 21);
        edtFecHasta->SetMaxLength(10);
        chkDireccion = NewControl<TCheckBox>(this, "chkDireccion");
        chkDireccion->SetCaption("Incluir la &dirección de cada tienda");
        chkDireccion->SetBounds(96, 88, 270, 17);
        // button is a reference to the member pointer, so assigning through b.button fills
        // btnPreview, btnImprimir, btnCancelar or btnAyuda.
        struct B {
            TBitBtn*& button;
            const char* name;
            const char* caption;
            const char* hint;
        };
        const B buttons[] = {
            {btnPreview, "btnPreview", "&Preliminar", "Vista preliminar del reporte"},
            {btnImprimir, "btnImprimir", "&Imprimir", "Impresión del reporte"},
            {btnCancelar, "btnCancelar", "&Cancelar", "Cancelar operación"},
            {btnAyuda, "btnAyuda", "A&yuda", "Temas de ayuda"},
        };
        // Each button is 80 wide with an 8-pixel gap, so they sit at x 16, 104, 192 and 280, all
        // at y 140.
        int left = 16;
        for (const B& b : buttons) {
            b.button = NewControl<TBitBtn>(this, b.name);
            if (b.button == btnAyuda) b.button->SetKind(bkHelp);
            b.button->SetCaption(b.caption);
            b.button->SetHint(b.hint);
            b.button->SetBounds(left, 140, 80, 25);
            left += 88;
        }
        // A button with mrCancel ends the modal dialog with that result when clicked, after its
        // OnClick runs.
        btnCancelar->SetModalResult(mrCancel);
        // The help context reaches OnHelp as data, so a help request records 194 in helpShown.
        SetHelpContext(194);
        rppdlgCatTie = new report::TReportPrinterDialog(this);
        rppdlgCatTie->SetName("rppdlgCatTie");
        rppdlgCatTie->SetDatasetFactory(&data);

        edtFecDesde->OnExit = [this](TObject*) { CheckDate(edtFecDesde); };
        edtFecHasta->OnExit = [this](TObject*) { CheckDate(edtFecHasta); };
        // Escape cancels the dialog unless the active control is a lookup whose list is dropped
        // down. In that case the key is left alone so it closes only the list.
        OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
            if (key != VK_ESCAPE) return;
            if (auto* l = dynamic_cast<TDBLookupComboBox*>(ActiveControl()); l && l->DroppedDown()) return;
            SetModalResult(mrCancel);
        };
        // Keeps one preview. If a form named VistaPrevia is open it is brought forward instead of
        // running the report again.
        btnPreview->OnClick = [this](TObject*) {
            if (TForm* open = Screen->FindForm("VistaPrevia")) {
                open->BringToFront();
                return;
            }
            rppdlgCatTie->Preview(layout_);
        };
        // Also closes an open preview. The mrCancel set on this button then ends the dialog as
        // well.
        btnCancelar->OnClick = [](TObject*) {
            if (TForm* open = Screen->FindForm("VistaPrevia")) open->Close();
        };
        // Records the help context and sets callHelp to false, so no help viewer is started.
        OnHelp = [this](WORD, int data, bool& callHelp) {
            helpShown = data;
            callHelp = false;
            return false;
        };
    }

    // Called from an edit's Exit. The test expects the control receiving focus to be active
    // already, and records its name first. Empty text is accepted, while an invalid date shows a
    // message and puts the focus back on the edit.
    void CheckDate(TEdit* edit) {
        exitSawActive = ActiveControl() ? ActiveControl()->Name() : "";
        if (edit->Text().empty() || ValidDate(edit->Text())) return;
        MessageBox("La fecha no es válida", "Advertencia", MB_OK | MB_ICONINFORMATION);
        edit->SetFocus();
    }

    // Public so the tests can reach the controls and the values recorded by the handlers.
    TDBLookupComboBox* lkcmbTiendas;
    TEdit* edtFecDesde;
    TEdit* edtFecHasta;
    TCheckBox* chkDireccion;
    TBitBtn *btnPreview, *btnImprimir, *btnCancelar, *btnAyuda;
    report::TReportPrinterDialog* rppdlgCatTie;
    std::string exitSawActive;
    int helpShown = 0;

private:
    // Taken by address in the constructor, so it must live as long as the combo that lists it.
    StoreList stores_;
    std::string layout_;
};

// Clicks the button with the given text in the open message box. It fails the test when no box is
// open or no button has that text. The ASSERT returns only from this helper.
void ClickMessageButton(const QString& text) {
    QMessageBox* box = OpenMessage();
    ASSERT_NE(box, nullptr) << "no message box open";
    for (QAbstractButton* b : box->buttons())
        if (b->text() == text) return QTest::mouseClick(b, Qt::LeftButton);
    ADD_FAILURE() << "no button " << text.toStdString();
}

// Fixture: a driver made current through DriverScope, a per-test folder holding the RTiendas
// layout, an in-memory Query1 of 60 stores, and a fresh criteria dialog.
class DesktopDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kOffscreen);
        // The folder name carries the process id and the test name, so concurrent runs and
        // successive tests do not share files.
        dir_ = fs::temp_directory_path() / ("razir-qt-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        layout_ = (dir_ / "RTiendas.QR2").string();
        std::ofstream(layout_)
            << "<report name='RTiendas'>"
               "<datasets><query name='Query1'><sql><line>SELECT * FROM Tiendas</line></sql></query></datasets>"
               "<bands dataset='Query1'>"
               "<title name='bndTitulo' height='12'><label name='lblTitulo' left='0' top='0' width='120' "
               "caption='Catálogo de tiendas'/></title>"
               "<detail name='bndDetalle' height='10'><field left='0' top='0' width='20' field='Tienda'/>"
               "<field left='25' top='0' width='90' field='Descripcio'/></detail>"
               "</bands></report>";
        // Supplies Query1 with 60 rows, Tienda "01" to "60", zero-padded below 10, and
        // descriptions "Tienda número N". The preview test expects these to fill three pages.
        data_.Provide("Query1", [](const report::Dataset&) {
            report::MemoryTable t{{"Tienda", "Descripcio"}, {}};
            for (int i = 1; i <= 60; ++i)
                t.rows.push_back({std::string(i < 10 ? "0" : "") + std::to_string(i), std::string("Tienda número ") + std::to_string(i)});
            return t;
        });
        form_.reset(Create<TfrmPrueba>(nullptr, data_, layout_));
    }
    void TearDown() override {
        // The form is freed before the posted DeferredDelete events are flushed, so widgets queued
        // with deleteLater are destroyed before the next test.
        form_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        report::CloseAllPreviews();
        fs::remove_all(dir_);
    }
    QWidget* W(const TControl* c) const { return driver_.Widget(*c); }
    // Returns null when no form is active, and the window itself when nothing in it has focus.
    QWidget* KeyTarget() const {
        // Keys go where the user types: the active form's window, at its focused widget.
        QWidget* window = Screen->ActiveForm() ? driver_.Window(*Screen->ActiveForm()) : nullptr;
        if (window && window->focusWidget()) return window->focusWidget();
        return window;
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(KeyTarget(), key, mods); }
    // Runs the dialog with the steps; a last step cancels it should the steps leave it open.
    TModalResult Run(Player& p) {
        p.Add([this, &p] {
            if (!form_->Showing()) return;
            QTimer::singleShot(3000, p.Context(), [this] {
                ADD_FAILURE() << "the steps left the dialog open";
                while (QMessageBox* box = OpenMessage()) box->reject();
                if (form_ && form_->Showing()) form_->SetModalResult(mrAbort);
            });
        });
        p.Start();
        return form_->ShowModal();
    }

    // driver_ is declared before scope_, so the scope is built from a finished driver and ends
    // before the driver is destroyed.
    DesktopDriver driver_;
    DriverScope scope_{driver_};
    fs::path dir_;
    std::string layout_;
    report::MemoryDatasetFactory data_;
    FreePtr<TfrmPrueba> form_;
};

TEST_F(DesktopDriverTest, DialogOpensAsAWindowWithItsControlsInPlace) {
    Player p;
    p.Add([&] {
        QWidget* window = driver_.Window(*form_);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), "Catálogo de tiendas");
        auto* preview = qobject_cast<QPushButton*>(W(form_->btnPreview));
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->text(), "&Preliminar");
        // Matches the SetBounds given to btnPreview in the constructor.
        EXPECT_EQ(preview->geometry(), QRect(16, 140, 80, 25));
        EXPECT_EQ(preview->toolTip(), "Vista preliminar del reporte");
        EXPECT_EQ(W(form_->edtFecHasta)->geometry(), QRect(270, 52, 96, 21));
        auto* combo = qobject_cast<QComboBox*>(W(form_->lkcmbTiendas));
        ASSERT_NE(combo, nullptr);
        // One item per StoreList row.
        EXPECT_EQ(combo->count(), 4);
        auto* label = window->findChild<QLabel*>("lblTienda");
        ASSERT_NE(label, nullptr);
        // The & in "&Tienda:" becomes an underlined T in the label's text.
        EXPECT_EQ(label->text(), "<u>T</u>ienda:");
        // Width and Height count the frame; every control stays inside the client area.
        EXPECT_EQ(window->width(), 384 - 8);
        EXPECT_GE(window->height(), W(form_->btnAyuda)->geometry().bottom() + 10);
        EXPECT_TRUE(driver_.SavePicture(form_.get(), Shot("criterios")));
    });
    p.Add([&] {
        QTest::mouseClick(W(form_->chkDireccion), Qt::LeftButton);
        EXPECT_TRUE(form_->chkDireccion->Checked()) << "a click focuses, then toggles the model";
        EXPECT_EQ(form_->FocusedControl(), form_->chkDireccion);
        EXPECT_TRUE(qobject_cast<QAbstractButton*>(W(form_->chkDireccion))->isChecked());
    });
    // Closing through the window's close box ends the dialog with mrCancel, as Run's result
    // checks.
    p.Add([&] { driver_.Window(*form_)->close(); });  // the window's close box
    EXPECT_EQ(Run(p), mrCancel);
}

TEST_F(DesktopDriverTest, FocusMovesRunExitHandlersAsInTheModel) {
    Player p;
    p.Add([&] { QTest::mouseClick(W(form_->edtFecDesde), Qt::LeftButton); });
    p.Add([&] {
        EXPECT_EQ(form_->FocusedControl(), form_->edtFecDesde);
        // February allows at most 29 days, so ValidDate rejects this date when Desde loses focus.
        QTest::keyClicks(KeyTarget(), "31/02/2026");
        EXPECT_EQ(form_->edtFecDesde->Text(), "31/02/2026") << "typed through real key events";
        EXPECT_EQ(qobject_cast<QLineEdit*>(W(form_->edtFecDesde))->text(), "31/02/2026");
    });
    // The click on Hasta moves the focus; Desde's Exit sees Hasta active and rejects the date.
    p.Add([&] { QTest::mouseClick(W(form_->edtFecHasta), Qt::LeftButton); });
    // This step handles the message box that the click on Hasta opens.
    p.Answer([&] {
        ASSERT_NE(OpenMessage(), nullptr);
        EXPECT_EQ(OpenMessage()->windowTitle(), "Advertencia");
        EXPECT_EQ(OpenMessage()->icon(), QMessageBox::Information);
        EXPECT_TRUE(driver_.SavePicture(nullptr, Shot("mensaje-advertencia")));
        // "Aceptar" is the Spanish OK text, which relies on the Qt translations checked in
        // QtsOwnTextsAreInSpanish.
        ClickMessageButton("Aceptar");
    });
    p.Add([&] {
        EXPECT_EQ(form_->exitSawActive, "edtFecHasta");
        EXPECT_EQ(form_->FocusedControl(), form_->edtFecDesde) << "the rejected date keeps the focus";
        EXPECT_EQ(driver_.Window(*form_)->focusWidget(), W(form_->edtFecDesde));
        // Ctrl+A selects the rejected text, so the keys that follow replace it instead of
        // exceeding the 10-character limit.
        Key(Qt::Key_A, Qt::ControlModifier);  // select all, so typing replaces the date
        QTest::keyClicks(KeyTarget(), "01/05/2026");
        Key(Qt::Key_Tab);
    });
    p.Add([&] {
        EXPECT_EQ(form_->FocusedControl(), form_->edtFecHasta);
        QTest::keyClicks(KeyTarget(), "31/05/2026");
        // Backspace removes the final 6 and the next key puts it back, so the text ends as
        // 31/05/2026.
        Key(Qt::Key_Backspace);
        QTest::keyClicks(KeyTarget(), "6");
        EXPECT_EQ(form_->edtFecHasta->Text(), "31/05/2026");
        Key(Qt::Key_D, Qt::AltModifier);  // accelerator of the check box
        EXPECT_TRUE(form_->chkDireccion->Checked());
        // Alt+Y is the accelerator of "A&yuda", the bkHelp button, which asks for help with
        // context 194.
        Key(Qt::Key_Y, Qt::AltModifier);  // help through the help button
        EXPECT_EQ(form_->helpShown, 194);
    });
    // Alt+C presses "&Cancelar", whose mrCancel ends the dialog.
    p.Add([&] { Key(Qt::Key_C, Qt::AltModifier); });
    EXPECT_EQ(Run(p), mrCancel);
    // The corrected date stays in the model after the dialog closes.
    EXPECT_EQ(form_->edtFecDesde->Text(), "01/05/2026");
}

TEST_F(DesktopDriverTest, EscapeClosesADroppedListBeforeTheDialog) {
    Player p;
    p.Add([&] { QTest::mouseClick(W(form_->lkcmbTiendas), Qt::LeftButton); });
    p.Add([&] {
        auto* combo = qobject_cast<QComboBox*>(W(form_->lkcmbTiendas));
        EXPECT_TRUE(form_->lkcmbTiendas->DroppedDown()) << "the real list opened the model's";
        EXPECT_TRUE(combo->view()->isVisible());
        EXPECT_TRUE(driver_.SavePicture(form_.get(), Shot("criterios-lista")));
        // The key goes to the open list view, so the form's Escape rule sees the lookup dropped
        // down and leaves the dialog open.
        QTest::keyClick(combo->view(), Qt::Key_Escape);
    });
    p.Add([&] {
        EXPECT_FALSE(form_->lkcmbTiendas->DroppedDown());
        EXPECT_TRUE(form_->Showing()) << "the first Escape closed only the list";
        // F4 on the focused lookup drops its list down again.
        Key(Qt::Key_F4);
    });
    p.Add([&] {
        auto* combo = qobject_cast<QComboBox*>(W(form_->lkcmbTiendas));
        EXPECT_TRUE(combo->view()->isVisible()) << "F4 through the model opens the real list";
        QTreeView* view = qobject_cast<QTreeView*>(combo->view());
        ASSERT_NE(view, nullptr);
        // Row 2 is the third store, Tienda "03".
        const QModelIndex third = view->model()->index(2, 0);
        EXPECT_EQ(third.data().toString(), "Peñón de los Baños");
        view->setCurrentIndex(third);
        QTest::keyClick(view, Qt::Key_Return);  // the open list takes the key, as Qt routes it
    });
    p.Add([&] {
        EXPECT_EQ(form_->lkcmbTiendas->KeyValue(), "03");
        EXPECT_FALSE(form_->lkcmbTiendas->DroppedDown());
        EXPECT_EQ(qobject_cast<QComboBox*>(W(form_->lkcmbTiendas))->currentText(), "Peñón de los Baños");
        // With the list closed, Down moves the lookup to the next store, 04.
        Key(Qt::Key_Down);  // the next store, chosen by the model
        EXPECT_EQ(form_->lkcmbTiendas->KeyValue(), "04");
        // With no list dropped down, Escape reaches the form's rule and cancels the dialog.
        Key(Qt::Key_Escape);
    });
    EXPECT_EQ(Run(p), mrCancel);
}

TEST_F(DesktopDriverTest, ReportPreviewsIntoOneWindowAndCancelClosesBoth) {
    Player p;
    p.Add([&] {
        QTest::mouseClick(W(form_->edtFecDesde), Qt::LeftButton);
        QTest::keyClicks(KeyTarget(), "01/05/2026");
        Key(Qt::Key_Tab);
        QTest::keyClicks(KeyTarget(), "31/05/2026");
        QTest::mouseClick(W(form_->btnPreview), Qt::LeftButton);
    });
    QWidget* shown = nullptr;
    p.Add([&] {
        auto* preview = dynamic_cast<report::PreviewForm*>(Screen->FindForm("VistaPrevia"));
        ASSERT_NE(preview, nullptr);
        // Three pages are expected, each with its own PNG.
        EXPECT_EQ(preview->Document().pages, 3);
        ASSERT_EQ(preview->Document().pngPaths.size(), 3u);
        shown = driver_.Window(*preview);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        auto* page = shown->findChild<QLabel*>("lblPagina");
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->text(), "Página 1 de 3");
        EXPECT_TRUE(OpenEveryMenu(shown).empty());
        EXPECT_TRUE(driver_.SavePicture(preview, Shot("vista-previa")));
        auto* bar = shown->findChild<QToolBar*>("barVista");
        auto* image = shown->findChild<QLabel*>("imgPagina");
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(image, nullptr);
        shown->findChild<QAction*>("actSiguiente")->trigger();
        EXPECT_EQ(page->text(), "Página 2 de 3");
        // End jumps to the last page.
        QTest::keyClick(shown, Qt::Key_End);
        EXPECT_EQ(page->text(), "Página 3 de 3");
        // At real size the page image is as wide as the page's own PNG.
        shown->findChild<QAction*>("actTamanoReal")->trigger();
        const int actual = image->pixmap().width();
        EXPECT_EQ(actual, QPixmap(QString::fromStdString(preview->Document().pngPaths[0])).width());
        // Full-page mode scales the image down, so its height is less than the window's.
        shown->findChild<QAction*>("actPaginaCompleta")->trigger();
        EXPECT_LT(image->pixmap().height(), shown->height()) << "the whole page fits";
        EXPECT_TRUE(driver_.SavePicture(preview, Shot("vista-previa-pagina-completa")));
        // Back to the dialog: a second Preview brings the same window forward.
        QTest::mouseClick(W(form_->btnPreview), Qt::LeftButton);
    });
    p.Add([&] {
        int previews = 0;
        for (TForm* f : Screen->FormList())
            if (f->Name() == "VistaPrevia" && f->Showing()) ++previews;
        EXPECT_EQ(previews, 1);
        // After being brought forward, the preview is expected first in the screen's form list.
        EXPECT_EQ(Screen->Forms(0)->Name(), "VistaPrevia");
        // Cancel closes the preview and then the dialog through its mrCancel.
        QTest::mouseClick(W(form_->btnCancelar), Qt::LeftButton);
    });
    EXPECT_EQ(Run(p), mrCancel);
    // Once Cancel has closed it, FindPreview finds no preview.
    EXPECT_EQ(report::FindPreview(), nullptr) << "Cancel closed the preview too";
}

TEST_F(DesktopDriverTest, PreviewPrintsToAFileAndSavesItsPdf) {
    const std::string printed = (dir_ / "impreso.pdf").string();
    const std::string saved = (dir_ / "guardado.pdf").string();
    QWidget* shown = nullptr;
    Player p;
    p.Add([&] { QTest::mouseClick(W(form_->btnPreview), Qt::LeftButton); });
    p.Add([&] {
        shown = driver_.Window(*Screen->FindForm("VistaPrevia"));
        ASSERT_NE(shown, nullptr);
        // The set-up opens modally, so the next step has to work inside it.
        shown->findChild<QAction*>("actImprimir")->trigger();  // the set-up opens, modal
    });
    p.Closing([&] {
        TForm* setup = Screen->FindForm("frmPrinterSetup");
        ASSERT_NE(setup, nullptr);
        ASSERT_TRUE(setup->Showing());
        QWidget* window = driver_.Window(*setup);
        // The set-up window is filled with the output file path and accepted.
        QTest::mouseClick(window->findChild<QLineEdit*>("edtArchivo"), Qt::LeftButton);
        QTest::keyClicks(KeyTarget(), QString::fromStdString(printed));
        QTest::mouseClick(window->findChild<QPushButton*>("btnAceptar"), Qt::LeftButton);
    });
    p.Add([&] { shown->findChild<QAction*>("actGuardarPdf")->trigger(); });
    p.Answer([&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText(QString::fromStdString(saved));  // typed into the dialog's name box
        // Accepting the dialog directly does what its Save button would.
        static_cast<QDialog*>(dialog)->accept();  // what the Save button does
    });
    p.Add([&] { QTest::mouseClick(W(form_->btnCancelar), Qt::LeftButton); });
    EXPECT_EQ(Run(p), mrCancel);
    EXPECT_TRUE(fs::exists(printed)) << "printed through the \"file\" destination";
    EXPECT_TRUE(fs::exists(saved));
    if (fs::exists(saved)) {
        // Guarded because fs::file_size throws for a missing file. The check before it already
        // reports that case.
        EXPECT_GT(fs::file_size(saved), 1000u);
    }
}

TEST_F(DesktopDriverTest, PrinterSetupListsDestinationsAndCanBeCancelled) {
    // Two copies before the cancel, so the assertion below can show nothing changed.
    report::PrinterSettings settings;
    settings.copies = 2;
    Player p;
    p.Add([&] {
        TForm* setup = Screen->FindForm("frmPrinterSetup");
        ASSERT_NE(setup, nullptr);
        auto* combo = driver_.Window(*setup)->findChild<QComboBox*>("cmbImpresora");
        ASSERT_NE(combo, nullptr);
        EXPECT_GE(combo->findText("file"), 0);
        EXPECT_TRUE(OpenEveryMenu(driver_.Window(*setup)).empty());
        EXPECT_TRUE(driver_.SavePicture(setup, Shot("configurar-impresion")));
        Key(Qt::Key_Escape);
    });
    p.Start();
    // RunPrinterSetup blocks while the set-up is shown, so the steps are started first. Escape
    // makes it return false.
    EXPECT_FALSE(report::RunPrinterSetup(settings));
    EXPECT_EQ(settings.copies, 2) << "a cancelled set-up changes nothing";

    const std::string out = (dir_ / "salida.pdf").string();
    Player q;
    q.Add([&] {
        TForm* setup = Screen->FindForm("frmPrinterSetup");
        QWidget* window = driver_.Window(*setup);
        QTest::mouseClick(window->findChild<QLineEdit*>("edtArchivo"), Qt::LeftButton);
        QTest::keyClicks(KeyTarget(), QString::fromStdString(out));
        Key(Qt::Key_Tab);
        // Tab leaves the file box, and the test expects Up on the next control to raise the copies
        // from 2 to 3.
        Key(Qt::Key_Up);
        QTest::mouseClick(window->findChild<QPushButton*>("btnAceptar"), Qt::LeftButton);
    });
    q.Start();
    ASSERT_TRUE(report::RunPrinterSetup(settings));
    EXPECT_EQ(settings.filePath, out);
    EXPECT_EQ(settings.copies, 3);
}

TEST_F(DesktopDriverTest, PrinterSetupWindowPrintsAPageRange) {
    const std::string layout = (dir_ / "RPaginas.QR2").string();
    std::ofstream(layout) << "<report name='RPaginas'>"
                             "<datasets><query name='Query1'><sql><line>SELECT * FROM Tiendas</line></sql></query></datasets>"
                             "<bands dataset='Query1'><detail name='bndDetalle' height='10' newpage='true'>"
                             "<field left='0' top='0' width='20' field='Tienda'/></detail></bands></report>";
    report::MemoryDatasetFactory data;
    data.Provide("Query1", report::MemoryTable{{"Tienda"}, {{std::string("01")}, {std::string("02")}, {std::string("03")}}});
    report::TReportPrinterDialog dlg(nullptr);
    dlg.SetDatasetFactory(&data);
    const std::string out = (dir_ / "pagina2.pdf").string();
    Player p;
    p.Add([&] {
        TForm* setup = Screen->FindForm("frmPrinterSetup");
        ASSERT_NE(setup, nullptr);
        QWidget* window = driver_.Window(*setup);
        QTest::mouseClick(window->findChild<QLineEdit*>("edtArchivo"), Qt::LeftButton);
        QTest::keyClicks(KeyTarget(), QString::fromStdString(out));
        // Each spin box is clicked and raised twice. The test then expects both the first and the
        // last page to be 2.
        for (const char* name : {"spnDesde", "spnHasta"}) {
            auto* spin = window->findChild<QSpinBox*>(name);
            ASSERT_NE(spin, nullptr) << name;
            QTest::mouseClick(spin->findChild<QLineEdit*>(), Qt::LeftButton);
            Key(Qt::Key_Up);
            Key(Qt::Key_Up);
        }
        EXPECT_TRUE(driver_.SavePicture(setup, Shot("configurar-impresion-paginas")));
        QTest::mouseClick(window->findChild<QPushButton*>("btnAceptar"), Qt::LeftButton);
    });
    p.Start();
    ASSERT_TRUE(dlg.PrinterSetup());
    EXPECT_EQ(dlg.Printer.firstPage, 2);
    EXPECT_EQ(dlg.Printer.lastPage, 2);
    dlg.Print(layout);
    // pdfinfo reads the page tree as a viewer would.
    const std::string command = "pdfinfo '" + out + "' 2>&1";
    std::string info;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, pipe)) info += buf;
        pclose(pipe);
    }
    const auto at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos) << info;
    // "Pages:" is 6 characters long, and atoi skips the spaces before the number.
    EXPECT_EQ(std::atoi(info.c_str() + at + 6), 1) << info;
}

// Qt's own dialogs said "Look in" and "Save" in a Spanish product: its translations are loaded.
TEST_F(DesktopDriverTest, QtsOwnTextsAreInSpanish) {
    // Each translation comes from Qt's own catalogues, so these checks fail if they are not
    // loaded.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancelar");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "Ver en:");
    EXPECT_EQ(QCoreApplication::translate("QWidgetTextControl", "&Copy"), "&Copiar");
}

TEST_F(DesktopDriverTest, HourglassFollowsTheScreenCursor) {
    // crHourGlass shows as Qt's wait cursor through an application override cursor, and crDefault
    // removes that override again.
    Screen->SetCursor(crHourGlass);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Screen->SetCursor(crDefault);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace vcl::qt
