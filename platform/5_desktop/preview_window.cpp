// Windows of the report engine's forms: the preview "VistaPrevia" (the pages the engine drew,
// page navigation, whole page, page width and 100 %, print, save as PDF and export as a
// spreadsheet, CSV or PDF) and the printer set-up, whose controls come without places and are
// arranged here with their labels. The preview sink makes the engine draw each page as an
// image for this window; while a long report fills, a line shows how far it has got.
#include "platform/5_desktop/desktop_internal.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <unistd.h>

#include <filesystem>

#include "platform/4_adapters/report/preview.h"
#include "platform/4_adapters/report/printer_dialog.h"
#include "platform/4_adapters/report/printer_setup.h"
#include "platform/3_report/printers.h"
#include "platform/2_shell/folders.h"
#include "platform/2_shell/private_folder.h"
#include "platform/2_vcl/dialogs.h"

namespace vcl::qt {

namespace {

namespace fs = std::filesystem;

// Name of the private folder that holds every preview's pages; the destructor removes a page
// folder only when its parent has this name, so a PDF path outside it is never deleted.
constexpr const char* kFolderName = "vista-escritorio";

// Each preview in a folder of its own: a preview still open keeps its pages while the next
// one is drawn.
class DesktopPreviewSink : public report::PreviewSink {
public:
    report::PreviewTarget Target(const std::string& reportName) override {
        // Each call makes a numbered subfolder under the private folder (the first preview gets 1,
        // the next 2), so an open preview keeps its files while the next report is drawn.
        const fs::path folder = fs::path(shell::RutaPrivada(kFolderName)) / std::to_string(++count_);
        fs::create_directories(folder);
        report::PreviewTarget t;
        t.pdfPath = (folder / (reportName + ".pdf")).string();
        t.pngPrefix = (folder / reportName).string();
        t.wantText = false;
        return t;
    }

private:
    // Counts the targets handed out by this sink; incremented before use, so numbering starts at
    // 1.
    int count_ = 0;
};

// Scroll area that reports its own resizes, so the page can be rescaled to the new room.
class PageArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    std::function<void()> onResize;

protected:
    void resizeEvent(QResizeEvent* e) override {
        // The base handler runs first and the callback after it, so Render sees the area at its
        // new size.
        QScrollArea::resizeEvent(e);
        if (onResize) onResize();
    }
};

class PreviewWindow : public FormWindow {
public:
    // The window refers to the form and does not own it; the document's page paths and names are
    // read from it each time.
    PreviewWindow(DesktopDriver::Impl& host, report::PreviewForm& form) : FormWindow(host, form), preview_(form) {}

    ~PreviewWindow() override {
        // The pages go with the window; a PDF the user saved was copied elsewhere.
        const fs::path folder = fs::path(preview_.Document().pdfPath).parent_path();
        // The error code keeps a failed removal from throwing out of the destructor; the folder is
        // then left in place.
        std::error_code ec;
        if (folder.parent_path().filename() == kFolderName) fs::remove_all(folder, ec);
    }

    void Build() override {
        const report::PreviewDocument& doc = preview_.Document();
        // Top-level window without a parent, registered in controlOf_ against the form it shows.
        window_ = new QWidget(nullptr, Qt::Window);
        window_->setObjectName(Q(preview_.Name()));
        controlOf_[window_] = &form_;
        auto* layout = new QVBoxLayout(window_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* bar = new QToolBar(window_);
        bar->setObjectName("barVista");
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        layout->addWidget(bar);
        // Makes a named action with an optional tooltip and connects it to the given handler; the
        // action is returned so the page buttons can be enabled and disabled later.
        auto add = [&](const char* name, const QString& text, std::function<void()> act, const QString& tip = {}) {
            QAction* a = bar->addAction(text);
            a->setObjectName(name);
            if (!tip.isEmpty()) a->setToolTip(tip);
            QObject::connect(a, &QAction::triggered, std::move(act));
            return a;
        };
        // Short symbols for the page buttons, so the whole bar fits a small screen.
        first_ = add("actPrimera", "|<", [this] { ShowPage(0); }, "Primera página (Inicio)");
        // Previous and next pass page_ ± 1 unchecked; ShowPage clamps it to the pages there are.
        prev_ = add("actAnterior", "<", [this] { ShowPage(page_ - 1); }, "Página anterior (RePág)");
        pageLabel_ = new QLabel(bar);
        pageLabel_->setObjectName("lblPagina");
        pageLabel_->setContentsMargins(8, 0, 8, 0);
        bar->addWidget(pageLabel_);
        next_ = add("actSiguiente", ">", [this] { ShowPage(page_ + 1); }, "Página siguiente (AvPág)");
        last_ = add("actUltima", ">|", [this] { ShowPage(Pages() - 1); }, "Última página (Fin)");
        bar->addSeparator();
        add("actPaginaCompleta", "Página completa", [this] { SetZoom(Zoom::WholePage); });
        add("actAnchoPagina", "Ancho de página", [this] { SetZoom(Zoom::PageWidth); });
        add("actTamanoReal", "100 %", [this] { SetZoom(Zoom::Actual); });
        bar->addSeparator();
        add("actImprimir", "Imprimir...", [this] { Print(); });
        add("actGuardarPdf", "Guardar PDF...", [this] { SavePdf(); });
        add("actExportar", "Exportar...", [this] { Export(); }, "Exportar a hoja de cálculo (.xlsx), CSV o PDF");
        bar->addSeparator();
        // Closing goes through the host's dispatch, as the Escape key does.
        add("actCerrar", "Cerrar", [this] { host_.Dispatch([this] { form_.Close(); }); }, "Cerrar la vista preliminar (Esc)");

        area_ = new PageArea(window_);
        area_->setObjectName("areaPagina");
        area_->setAlignment(Qt::AlignCenter);
        area_->setBackgroundRole(QPalette::Dark);
        image_ = new QLabel;
        image_->setObjectName("imgPagina");
        image_->setFrameStyle(QFrame::Box | QFrame::Plain);
        image_->setAlignment(Qt::AlignCenter);
        area_->setWidget(image_);
        // Re-rendering on each resize keeps the whole-page and page-width zooms fitted to the
        // window.
        area_->onResize = [this] { Render(); };
        layout->addWidget(area_, 1);

        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // At most 900 × 760 and 40 pixels smaller than the free screen each way: a free area of
        // 1366 × 728 gives 900 × 688, then centred.
        const int w = std::min(900, screen.width() - 40), h = std::min(760, screen.height() - 40);
        window_->resize(w, h);
        window_->move(screen.center().x() - w / 2, screen.center().y() - h / 2);
        window_->setWindowTitle(Q(form_.Caption() + (doc.reportName.empty() ? "" : " - " + doc.reportName)));
        // Loads the first page and sets the buttons' states before the window appears.
        ShowPage(0);
        window_->show();
        window_->raise();
        window_->activateWindow();
    }

    void Sync() override {}

    // Every key press and release is taken, handled or not, so no key reaches the window's
    // widgets; other events pass on. Space turns the page like PageDown, and Up and Down scroll
    // one step.
    bool OwnInput(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyRelease) return true;
        if (event->type() != QEvent::KeyPress) return false;
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_PageDown:
            case Qt::Key_Space: ShowPage(page_ + 1); break;
            case Qt::Key_PageUp: ShowPage(page_ - 1); break;
            case Qt::Key_Home: ShowPage(0); break;
            case Qt::Key_End: ShowPage(Pages() - 1); break;
            case Qt::Key_Escape: host_.Dispatch([this] { form_.Close(); }); break;
            case Qt::Key_Down: area_->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
            case Qt::Key_Up: area_->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
            default: break;
        }
        return true;
    }

private:
    enum class Zoom { WholePage, PageWidth, Actual };

    // The page count is the number of page images the engine wrote.
    int Pages() const { return static_cast<int>(preview_.Document().pngPaths.size()); }

    void ShowPage(int page) {
        const int count = Pages();
        // The upper bound never drops below 0, so an empty document leaves page_ at 0; with 5
        // pages, 7 becomes 4 and -1 becomes 0.
        page_ = std::clamp(page, 0, std::max(0, count - 1));
        // The page image is loaded from disk on each change; with no pages the pixmap stays null
        // and Render shows a message instead.
        pixmap_ = count ? QPixmap(Q(preview_.Document().pngPaths[page_])) : QPixmap();
        pageLabel_->setText(count ? QString("Página %1 de %2").arg(page_ + 1).arg(count) : QString("Sin páginas"));
        // With no pages every navigation button is disabled, since page_ is 0 and page_ + 1 is not
        // below 0.
        first_->setEnabled(page_ > 0);
        prev_->setEnabled(page_ > 0);
        next_->setEnabled(page_ + 1 < count);
        last_->setEnabled(page_ + 1 < count);
        Render();
    }

    void SetZoom(Zoom zoom) {
        // The zoom stays for later renders, so page turns and resizes keep it; page width is the
        // starting one.
        zoom_ = zoom;
        Render();
    }

    void Render() {
        // A page image that failed to load also gives a null pixmap and shows the same message.
        if (pixmap_.isNull()) {
            image_->setPixmap(QPixmap());
            image_->setText("El reporte no tiene páginas que mostrar.");
            image_->adjustSize();
            return;
        }
        // The page images are drawn at 96 dots per inch: 100 % shows them pixel for pixel.
        // The room without scroll bars: a whole page then needs none, and page width leaves
        // space for the vertical one it brings.
        QSize room = area_->maximumViewportSize() - QSize(24, 24);
        // The 24 pixels leave a margin on each side of the page; page width also gives up the
        // vertical scroll bar's width.
        if (zoom_ == Zoom::PageWidth) room.rwidth() -= area_->verticalScrollBar()->sizeHint().width();
        const double pw = pixmap_.width(), ph = pixmap_.height();
        double f = 1.0;
        // With room 876 × 700 and a 794 × 1123 page, whole page takes min(1.10, 0.62) = 0.62 and
        // page width 1.10; the floor of 0.1 keeps a tiny window from scaling to nothing.
        if (zoom_ == Zoom::WholePage) f = std::min(room.width() / pw, room.height() / ph);
        if (zoom_ == Zoom::PageWidth) f = room.width() / pw;
        f = std::max(f, 0.1);
        // At 100 % the factor stays exactly 1.0 and the image is shown unscaled.
        const QPixmap shown = f == 1.0 ? pixmap_
                                       : pixmap_.scaled(static_cast<int>(pw * f), static_cast<int>(ph * f),
                                                        Qt::KeepAspectRatio, Qt::SmoothTransformation);
        image_->setPixmap(shown);
        // Two extra pixels leave room for the one-pixel box frame on each side.
        image_->resize(shown.size() + QSize(2, 2));
    }

    void Print() {
        host_.Dispatch([this] {
            // The settings are copied so a cancelled set-up leaves the remembered ones as they
            // were; accepted ones are kept for this window's next print.
            report::PrinterSettings s = settings_;
            if (!report::RunPrinterSetup(s)) return;
            settings_ = s;
            report::PrintPreviewDocument(preview_.Document(), s);
        });
    }

    void SavePdf() {
        const report::PreviewDocument& doc = preview_.Document();
        // The suggested file goes in the home folder, named after the report, or "reporte" when it
        // has no name.
        const QString suggested = QDir::homePath() + "/" + Q(doc.reportName.empty() ? "reporte" : doc.reportName) + ".pdf";
        QString path = QFileDialog::getSaveFileName(window_, "Guardar como PDF", suggested, "Documentos PDF (*.pdf)",
                                                    nullptr, QFileDialog::DontUseNativeDialog);
        if (path.isEmpty()) return;
        // The check ignores case, so "ventas.PDF" is kept as typed and "ventas" becomes
        // "ventas.pdf".
        if (!path.endsWith(".pdf", Qt::CaseInsensitive)) path += ".pdf";
        WriteAs(doc, path);
    }

    // A save cut short (a full disk) leaves the file that was there and says why.
    void WriteAs(const report::PreviewDocument& doc, const QString& path) {
        try {
            report::ExportDocument(doc, U(path));
        } catch (const std::exception& e) {
            const std::string why = e.what();
            // The message is copied into the dispatched call, so it does not depend on the caught
            // exception.
            host_.Dispatch([why] { MessageBox(why, "Error", MB_ICONERROR); });
        }
    }

    // The document shown, as the chosen kind: the filter's extension when the name has none.
    void Export() {
        const report::PreviewDocument& doc = preview_.Document();
        const QString base = QDir::homePath() + "/" + Q(doc.reportName.empty() ? "reporte" : doc.reportName);
        const QStringList filters = {"Hoja de cálculo (*.xlsx)", "Valores separados (*.csv)", "Documento PDF (*.pdf)"};
        const QStringList extensions = {".xlsx", ".csv", ".pdf"};
        // Starts on the spreadsheet filter; the dialog writes the filter the user picked back into
        // it.
        QString filter = filters.front();
        QString path = QFileDialog::getSaveFileName(window_, "Exportar", base + ".xlsx", filters.join(";;"), &filter,
                                                    QFileDialog::DontUseNativeDialog);
        if (path.isEmpty()) return;
        // "ventas" with the CSV filter becomes "ventas.csv"; a filter not found in the list gives
        // index -1, raised to 0, so .xlsx; a name with any suffix is kept.
        if (QFileInfo(path).suffix().isEmpty()) path += extensions.value(std::max<qsizetype>(0, filters.indexOf(filter)), ".xlsx");
        WriteAs(doc, path);
    }

    report::PreviewForm& preview_;
    // Printer settings remembered between prints in this window.
    report::PrinterSettings settings_;
    int page_ = 0;
    Zoom zoom_ = Zoom::PageWidth;
    QPixmap pixmap_;
    PageArea* area_ = nullptr;
    QLabel* image_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QAction *first_ = nullptr, *prev_ = nullptr, *next_ = nullptr, *last_ = nullptr;
};

// The set-up form carries no places: its controls are arranged here, each with a label.
class PrinterSetupWindow : public FormWindow {
public:
    PrinterSetupWindow(DesktopDriver::Impl& host, report::TfrmPrinterSetup& form) : FormWindow(host, form), setup_(form) {}

protected:
    // Rows are 34 pixels apart from y 14, labels at x 14 and controls at x 100; each note adds 26,
    // so the buttons land at y 244, their right edge at 380 lining up with the 280-wide controls.
    void Arrange() override {
        struct Row {
            const char* caption;
            vcl::TControl* control;
            int width;
        };
        const Row rows[] = {
            {"Impresora:", setup_.cmbImpresora, 280},
            {"Archivo:", setup_.edtArchivo, 280},
            {"Copias:", setup_.spnCopias, 80},
            {"Desde página:", setup_.spnDesde, 80},
            {"Hasta página:", setup_.spnHasta, 80},
        };
        int y = 14;
        for (const Row& row : rows) {
            auto* label = new QLabel(Q(row.caption), client_);
            label->setGeometry(14, y + 4, 84, 18);
            // A control without a widget is skipped; its label is still placed.
            if (QWidget* w = WidgetOf(row.control)) w->setGeometry(100, y, row.width, 24);
            y += 34;
            const char* note = row.control == setup_.edtArchivo ? "Solo con el destino \"file\"; vacío: el nombre del reporte."
                               : row.control == setup_.spnHasta ? "0 en ambas: todas las páginas; 0 en una: sin límite de ese lado."
                                                                : nullptr;
            if (!note) continue;
            auto* hint = new QLabel(Q(note), client_);
            hint->setObjectName(row.control == setup_.edtArchivo ? "lblNotaArchivo" : "lblNotaPaginas");
            hint->setWordWrap(true);
            hint->setGeometry(100, y - 8, 280, 32);
            // Disabled, so the note is drawn greyed as a hint.
            hint->setEnabled(false);
            y += 26;
        }
        y += 8;
        if (QWidget* w = WidgetOf(setup_.btnAceptar)) w->setGeometry(198, y, 88, 28);
        if (QWidget* w = WidgetOf(setup_.btnCancelar)) w->setGeometry(292, y, 88, 28);
    }

private:
    report::TfrmPrinterSetup& setup_;
};

}  // namespace

// Builds the window kind matching the form; any other form gives null.
std::unique_ptr<FormWindow> MakeReportWindow(DesktopDriver::Impl& host, TForm& form) {
    if (auto* preview = dynamic_cast<report::PreviewForm*>(&form)) return std::make_unique<PreviewWindow>(host, *preview);
    if (auto* setup = dynamic_cast<report::TfrmPrinterSetup*>(&form)) return std::make_unique<PrinterSetupWindow>(host, *setup);
    return nullptr;
}

namespace {

// A line saying how far a long report has got while it fills. The report lays out on this
// thread with no event loop running, so the line is painted at once; it goes when the loop
// runs again (the report finished or failed). Reports done within a moment show nothing.
class FillProgress {
public:
    // The first page of a fill starts the clock and queues a zero-delay call that runs only when
    // the event loop runs again; it ends the fill and hides the line.
    void Page(const std::string& report, int page) {
        if (!running_) {
            running_ = true;
            clock_.start();
            QTimer::singleShot(0, [this] {
                running_ = false;
                if (label_) label_->hide();
            });
        }
        // Within the first 400 milliseconds of a fill nothing is shown.
        if (clock_.elapsed() < 400) return;
        if (!label_) {
            // Made once as a frameless tooltip window and reused by later fills.
            label_ = std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
            label_->setObjectName("lblProgresoReporte");
            label_->setMargin(10);
        }
        label_->setText(Q("Preparando " + report + ": página " + std::to_string(page)));
        label_->adjustSize();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        label_->move(screen.center() - QPoint(label_->width() / 2, label_->height() / 2));
        label_->show();
        // Painted at once rather than scheduled, since no event loop runs while the report fills.
        label_->repaint();
    }

private:
    std::unique_ptr<QLabel> label_;
    QElapsedTimer clock_;
    bool running_ = false;
};

// Holds the single progress line; the report callback reaches it through here on each call.
std::unique_ptr<FillProgress>& Progress() {
    static std::unique_ptr<FillProgress> progress;
    return progress;
}

}  // namespace

void InstallPreviewSink() {
    report::SetPreviewSink(std::make_shared<DesktopPreviewSink>());
    Progress() = std::make_unique<FillProgress>();
    // The callback forwards each filled page to the progress line.
    report::SetReportProgress([](const std::string& report, int page) { Progress()->Page(report, page); });
}

void RemovePreviewSink() {
    // The callback is cleared before the progress line is destroyed, so no call reaches a freed
    // line.
    report::SetReportProgress(nullptr);
    Progress().reset();
    report::SetPreviewSink(nullptr);
}

}  // namespace vcl::qt
