// Loads libReportes.so beside the program, plays a script on the dialog an entry point shows
// and collects what the preview produced.
#include "host/razir/report_runner.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "host/razir/gui/report_menu.h"
#include "host/razir/options.h"
#include "platform/4_adapters/report/preview.h"
#include "platform/2_shell/folders.h"
#include "platform/2_shell/private_folder.h"
#include "platform/2_ports/port.h"
#include "platform/3_report/printers.h"
#include "platform/1_text/fold.h"

namespace razir {
namespace {

namespace fs = std::filesystem;

gui::SharedReportLibrary& Library() {
    static gui::SharedReportLibrary library(shell::ProgramFolder() + "libReportes.so");
    if (!library.Error().empty()) throw std::runtime_error(library.Error());
    return library;
}

// Where the preview of a run goes: the PDF always, in a temporary folder (a PDF asked for is
// copied into place whole, so a run that fails leaves the earlier file), page images, or the
// document exported as the extension says.
class RunSink : public report::PreviewSink {
public:
    RunSink(const std::string& out, ReportOutcome& outcome) : out_(out), outcome_(outcome) {}
    // The PDFs of the run go, whether it was exported, failed half way or was never shown.
    ~RunSink() override {
        std::error_code ec;
        for (const auto& pdf : temporary_) fs::remove(pdf, ec);
    }
    report::PreviewTarget Target(const std::string& name) override {
        const fs::path out(out_);
        ext_ = text::FoldCase(out.extension().string());
        report::PreviewTarget t;
        t.wantText = ext_ == ".txt";
        t.wantRows = ext_ == ".xlsx" || ext_ == ".csv";
        // A name of its own in the run's private folder: nobody can plant a link at it.
        const int fd = shell::CreaArchivoTemporal(name + "-", ".pdf", t.pdfPath);
        ::close(fd);
        temporary_.push_back(t.pdfPath);
        if (ext_ == ".png") t.pngPrefix = (out.parent_path() / out.stem()).string();
        return t;
    }
    void Show(report::PreviewForm& form) override {
        const auto& doc = form.Document();
        if (ext_ == ".png") {
            for (const auto& png : doc.pngPaths) outcome_.files.push_back(png);
        } else {
            report::ExportDocument(doc, out_);
            outcome_.files.push_back(out_);
        }
        outcome_.previewed = true;
        outcome_.pages = doc.pages;
    }

private:
    std::string out_, ext_;
    std::vector<std::string> temporary_;
    ReportOutcome& outcome_;
};

// How the menu calls an export; store arguments for one it does not list.
gui::EntryKind KindOf(const std::string& entry) {
    for (const auto& group : gui::ReportGroups())
        for (const auto& e : group.entries)
            if (entry == e.exportName) return e.kind;
    return gui::EntryKind::StoreArgs;
}

}  // namespace

std::vector<std::string> OutExtensions() {
    std::vector<std::string> out = report::ExportExtensions();
    out.insert(out.begin() + 1, ".png");
    return out;
}

bool WritesExtension(const std::string& path) {
    const std::string ext = text::FoldCase(fs::path(path).extension().string());
    for (const auto& known : OutExtensions())
        if (ext == known) return true;
    return false;
}

ReportOutcome RunReport(const ReportRun& run) {
    if (!Library().Find(run.entry)) throw std::runtime_error("No existe el reporte \"" + run.entry + "\" en libReportes.so");

    ReportOutcome outcome;
    std::vector<vcl::Step> steps = run.steps;
    if (!run.printTo.empty()) {
        // The printer set-up answered as the user would: destination, file, Aceptar.
        std::string dest = run.printTo, file;
        if (dest.rfind("file:", 0) == 0) {
            file = dest.substr(5);
            dest = "file";
        }
        steps.push_back(vcl::Step::Click("btnImprimir"));
        steps.push_back(vcl::Step::Set("cmbImpresora", dest));
        if (!file.empty()) steps.push_back(vcl::Step::Set("edtArchivo", file));
        steps.push_back(vcl::Step::Click("btnAceptar"));
    } else if (!run.out.empty() && !run.direct) {
        bool pressed = false;
        for (const auto& s : steps) pressed |= s.kind == vcl::Step::Kind::Click && s.target == "btnPreview";
        if (!pressed) steps.push_back(vcl::Step::Click("btnPreview"));
    }

    std::shared_ptr<report::PreviewSink> sink;
    if (!run.out.empty()) sink = std::make_shared<RunSink>(run.out, outcome);
    else sink = std::make_shared<report::FolderPreviewSink>(shell::CarpetaPrivada());
    report::SetPreviewSink(sink);
    // Direct mode prints at once: with --out the print is what the file gets.
    report::SetPrintCapture(run.direct && !run.out.empty());
    report::SetPrinterNamed(!run.printTo.empty());

    const int impresosAntes = report::PrintsSent();
    const std::size_t bytesAntes = ports::BytesWritten();
    vcl::ScriptDriver driver(std::move(steps));
    {
        vcl::DriverScope scope(driver);
        CallEntry(run.entry, run.p1, run.p2, run.direct);
    }
    report::CloseAllPreviews();
    report::SetPrintCapture(false);
    report::SetPrinterNamed(false);
    report::SetPreviewSink(nullptr);
    outcome.messages = driver.Messages();
    outcome.failures = driver.Failures();
    outcome.badUsage = driver.StoppedOnInoperableControl();
    outcome.dialogLeftOpen = driver.EndedWithFormOpen();
    outcome.printed = report::PrintsSent() > impresosAntes || ports::BytesWritten() > bytesAntes;
    return outcome;
}

void CallEntry(const std::string& entry, const std::string& p1, const std::string& p2, bool direct) {
    void* symbol = Library().Find(entry);
    if (!symbol) throw std::runtime_error("No existe el reporte \"" + entry + "\" en libReportes.so");
    if (KindOf(entry) == gui::EntryKind::NoArgs)
        reinterpret_cast<gui::NoArgsEntryPoint>(symbol)();
    else
        reinterpret_cast<gui::StoreEntryPoint>(symbol)(p1.c_str(), p2.c_str(), direct);
}

std::vector<std::string> ReportEntries() {
    std::vector<std::string> out;
    for (const auto& group : gui::ReportGroups())
        for (const auto& e : group.entries)
            if (Library().Find(e.exportName)) out.emplace_back(e.exportName);
    return out;
}

std::string EntryNamed(const std::string& typed) {
    for (const auto& e : ReportEntries())
        if (text::SameText(e, typed)) return e;
    return {};
}

std::string UnknownEntryMessage(const std::string& typed) {
    std::string out = "no existe el reporte \"" + typed + "\"";
    const auto near = NombresParecidos(typed, ReportEntries());
    for (size_t k = 0; k < near.size(); ++k) out += (k ? ", " : "; ¿quiso decir ") + near[k];
    return out + (near.empty() ? "" : "?");
}

bool HasPreview(const std::string& entry) {
    // The reprint of notes prints straight to the register's printer.
    return entry != "RImpresionNotas";
}

}  // namespace razir
