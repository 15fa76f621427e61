// Where a preview goes and the preview window's stand-in. A preview is rendered completely
// (PDF, and on request PNG pages and the page text) before the dialog's Preview returns;
// the PreviewSink the application sets decides where the files go and who shows them; the
// non-modal form named "VistaPrevia" joins the screen's forms until it is closed.
// A preview also keeps the printed rows, so it exports as a spreadsheet or CSV of the same run.
// Not here: laying out or drawing pages (engine.h, render_pdf.h, render_xlsx.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/3_report/mask.h"
#include "platform/3_report/page.h"
#include "platform/3_report/rows.h"
#include "platform/2_vcl/form.h"

namespace report {

// What one preview produced.
struct PreviewDocument {
    std::string reportName;
    std::string pdfPath;
    std::vector<std::string> pngPaths;  // empty unless the sink asked for images
    std::string text;                   // page text on a character grid, when asked
    int pages = 0;
    std::shared_ptr<const std::vector<Page>> pageList;  // every page, for printing a range
    std::shared_ptr<const RowTable> rows;                // the printed lines, for exporting
    FormatSettings formats;                             // the run's regional settings (CSV)
};

// The extensions ExportDocument writes, with their dot: ".pdf", ".xlsx", ".csv", ".txt".
const std::vector<std::string>& ExportExtensions();
// The extensions listed for a message: ".pdf, .xlsx, .csv y .txt".
std::string ListExtensions(const std::vector<std::string>& extensions);
// Writes the document to `path` as its extension says (any case): the PDF copied, the rows
// as a workbook or CSV, the page text. An extension not in ExportExtensions() is a
// std::invalid_argument naming the ones there are; a write that fails a std::runtime_error.
void ExportDocument(const PreviewDocument& doc, const std::string& path);

// Where a preview's files are written.
struct PreviewTarget {
    std::string pdfPath;
    std::string pngPrefix;  // empty: no PNG images
    bool wantText = true;
    // Keep the printed rows (for a spreadsheet or CSV): about 200 bytes a cell, so a sink that
    // will not export them says so.
    bool wantRows = true;
};

class PreviewForm;

class PreviewSink {
public:
    virtual ~PreviewSink() = default;
    virtual PreviewTarget Target(const std::string& reportName) = 0;
    // The form exists, is shown and holds every page; a desktop driver shows a window here.
    virtual void Show(PreviewForm& form) { (void)form; }
};

// Writes "<folder>/<report>.pdf" (and "<report>-NNNN.png" when `png`).
class FolderPreviewSink : public PreviewSink {
public:
    explicit FolderPreviewSink(std::string folder, bool png = false) : folder_(std::move(folder)), png_(png) {}
    PreviewTarget Target(const std::string& reportName) override;

private:
    std::string folder_;
    bool png_;
};

// The sink used by every preview; by default a folder under the system's temporary folder.
void SetPreviewSink(std::shared_ptr<PreviewSink> sink);
PreviewSink& CurrentPreviewSink();

// While on, a report sent to print (direct mode prints at once) is rendered as a preview and
// handed to the preview sink instead of a printer: an unattended run writes it to a file.
void SetPrintCapture(bool on);
bool PrintCaptured();
// While on, the caller has named the printer (razir report --print): a print goes through the
// printer set-up to that printer, never to a register's ticket roll.
void SetPrinterNamed(bool on);
bool PrinterNamed();

// The preview window: a non-modal form named "VistaPrevia" in the screen's form list, holding
// the finished pages. Closing it frees it (at the application's next message processing).
class PreviewForm : public vcl::TForm {
public:
    static constexpr const char* kName = "VistaPrevia";
    PreviewForm(vcl::TComponent* owner, PreviewDocument doc, std::function<void()> onPrintRequest);
    const PreviewDocument& Document() const { return doc_; }
    // The user pressed Print in the preview: handed to the dialog that made it, if alive.
    void RequestPrint();
    bool PrintRequested() const { return printRequested_; }

private:
    PreviewDocument doc_;
    std::function<void()> onPrint_;
    bool printRequested_ = false;
};

// Shown preview forms in screen order, front first.
std::vector<PreviewForm*> OpenPreviews();
PreviewForm* FindPreview();  // the front "VistaPrevia" still shown, or nullptr
void CloseAllPreviews();     // frees them at once

}  // namespace report
