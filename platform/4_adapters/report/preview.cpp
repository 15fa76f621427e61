// Preview sinks and the preview form.
#include "platform/4_adapters/report/preview.h"

#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "platform/3_report/render_csv.h"
#include "platform/3_report/render_xlsx.h"
#include "platform/2_shell/atomic_file.h"
#include "platform/2_shell/folders.h"
#include "platform/2_shell/private_folder.h"
#include "platform/1_text/fold.h"
#include "platform/2_vcl/application.h"

namespace report {
namespace {

// Function-local statics, created on first use and shared by every caller in the program.
std::shared_ptr<PreviewSink>& SinkSlot() {
    static std::shared_ptr<PreviewSink> sink;
    return sink;
}

bool& CaptureSlot() {
    static bool capture = false;
    return capture;
}

bool& NamedSlot() {
    static bool named = false;
    return named;
}

}  // namespace

// Creates the folder if needed. The PNG prefix is set only when PNG output is on; otherwise it
// stays empty.
PreviewTarget FolderPreviewSink::Target(const std::string& reportName) {
    std::filesystem::create_directories(folder_);
    PreviewTarget t;
    std::filesystem::path base = std::filesystem::path(folder_) / reportName;
    t.pdfPath = base.string() + ".pdf";
    if (png_) t.pngPrefix = base.string();
    return t;
}

void SetPreviewSink(std::shared_ptr<PreviewSink> sink) { SinkSlot() = std::move(sink); }

PreviewSink& CurrentPreviewSink() {
    auto& slot = SinkSlot();
    if (!slot) {
        // With no sink set, the first request installs a folder sink under the private folder
        // "vista".
        slot = std::make_shared<FolderPreviewSink>(shell::RutaPrivada("vista"));
    }
    return *slot;
}

void SetPrintCapture(bool on) { CaptureSlot() = on; }
bool PrintCaptured() { return CaptureSlot(); }

void SetPrinterNamed(bool on) { NamedSlot() = on; }
bool PrinterNamed() { return NamedSlot(); }

const std::vector<std::string>& ExportExtensions() {
    static const std::vector<std::string> kExtensions = {".pdf", ".xlsx", ".csv", ".txt"};
    return kExtensions;
}

std::string ListExtensions(const std::vector<std::string>& extensions) {
    std::string out;
    for (std::size_t i = 0; i < extensions.size(); ++i) {
        // {".pdf", ".xlsx", ".csv"} gives ".pdf, .xlsx y .csv"; an empty list gives "".
        if (i > 0) out += i + 1 == extensions.size() ? " y " : ", ";
        out += extensions[i];
    }
    return out;
}

void ExportDocument(const PreviewDocument& doc, const std::string& path) {
    // The extension is case-folded, so ".XLSX" also selects the workbook writer.
    const std::string ext = text::FoldCase(std::filesystem::path(path).extension().string());
    const RowTable none;
    // A document without rows exports a workbook or CSV with no rows.
    const RowTable& rows = doc.rows ? *doc.rows : none;
    if (ext == ".xlsx") {
        WriteXlsx(rows, path, doc.reportName);
    } else if (ext == ".csv") {
        WriteCsv(rows, path, doc.formats);
    } else if (ext == ".txt") {
        shell::EscribeArchivoAtomico(path, doc.text);
    } else if (ext == ".pdf") {
        // The PDF is copied from the file the preview already produced.
        shell::CopiaArchivoAtomico(doc.pdfPath, path);
    } else {
        throw std::invalid_argument("No se puede exportar a "" + ext + "": las extensiones son " +
                                    ListExtensions(ExportExtensions()));
    }
}

PreviewForm::PreviewForm(vcl::TComponent* owner, PreviewDocument doc, std::function<void()> onPrintRequest)
    : vcl::TForm(owner), doc_(std::move(doc)), onPrint_(std::move(onPrintRequest)) {
    SetName(kName);
    SetCaption("Vista preliminar");
    // Closing discards the preview: hidden at once so it no longer counts as open, freed at
    // the next message processing.
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        // Hidden first so OpenPreviews stops counting it at once.
        Hide();
        action = vcl::caFree;
    };
}

void PreviewForm::RequestPrint() {
    // The flag is set before the callback runs.
    printRequested_ = true;
    if (onPrint_) onPrint_();
}

std::vector<PreviewForm*> OpenPreviews() {
    std::vector<PreviewForm*> out;
    for (vcl::TForm* f : vcl::Screen->FormList())
        if (auto* p = dynamic_cast<PreviewForm*>(f); p && p->Showing()) out.push_back(p);
    return out;
}

PreviewForm* FindPreview() {
    auto open = OpenPreviews();
    // Returns the first open preview in the screen's form order, or null when none is open.
    return open.empty() ? nullptr : open.front();
}

void CloseAllPreviews() {
    // Collected first because freeing a form changes the screen's form list. Hidden previews are
    // freed too.
    std::vector<PreviewForm*> all;
    for (vcl::TForm* f : vcl::Screen->FormList())
        if (auto* p = dynamic_cast<PreviewForm*>(f)) all.push_back(p);
    for (PreviewForm* p : all) p->Free();
}

}  // namespace report
