// The life of one Preview or Print:
//   load the layout -> for each dataset in layout order: BeforeGetQueryParams (queries with
//   parameters), BeforeOpenDataset, open (a detail on its master's current row) ->
//   AfterReportLoaded (every dataset open on its first row) -> BeforePrint -> lay out and
//   render, BandBeforePrint before each band -> close the datasets.
// Details re-opened for each master row during layout raise no events.
#include "platform/4_adapters/report/printer_dialog.h"

#include <filesystem>
#include <sstream>

#include "platform/3_report/engine.h"
#include "platform/3_report/layout.h"
#include "platform/3_report/render_pdf.h"
#include "platform/3_report/render_text.h"
#include "platform/2_shell/folders.h"
#include "platform/2_shell/private_folder.h"
#include "platform/1_text/datetime.h"

#include <chrono>
#include <unistd.h>

namespace report {
namespace {

// Builds the clock reading with EncodeDate plus EncodeTime, from the local time zone and to the
// second. struct tm counts years from 1900 and months from 0, so a tm_mon of 0 becomes month 1.
double NowAsDateTime() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    return text::EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           text::EncodeTime(local.tm_hour, local.tm_min, local.tm_sec);
}

// Empty lines are skipped and the rest are joined with " - ": {"A", "", "B"} gives "A - B", and a
// list of only empty lines gives "".
std::string JoinTitle(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) {
        if (l.empty()) continue;
        if (!out.empty()) out += " - ";
        out += l;
    }
    return out;
}

// Closes the report's datasets whatever happens, so temporary tables can go right after.
struct DatasetCloser {
    Report* report = nullptr;
    // Does nothing while report is unset. Otherwise it closes the datasets in reverse of the order
    // Prepare opened them.
    ~DatasetCloser() {
        if (!report) return;
        for (auto it = report->Datasets().rbegin(); it != report->Datasets().rend(); ++it) (*it)->Close();
    }
};

// Passes on only the pages of the chosen range, counting from 1 as they arrive.
class PageRangeSink : public PageSink {
public:
    // The page count passed on is 0 whatever the producer announced, because how many pages the
    // range keeps is known only at the end.
    PageRangeSink(const PrinterSettings& settings, PageSink& out) : settings_(settings), out_(out) {}
    void BeginDocument(int) override { out_.BeginDocument(0); }
    void AddPage(const Page& page) override {
        // seen_ is raised before the test, so the first page counts as 1. On a 5-page run where
        // Includes accepts 2 and 3, only those pass and Kept() answers 2.
        if (!settings_.Includes(++seen_)) return;
        out_.AddPage(page);
        ++kept_;
    }
    void EndDocument() override { out_.EndDocument(); }
    int Kept() const { return kept_; }

private:
    // Held by reference, so the settings must outlive the sink; PrintPages keeps them on its
    // caller's side for the whole run.
    const PrinterSettings& settings_;
    PageSink& out_;
    int seen_ = 0, kept_ = 0;
};

// Keeps a copy of every page so that the preview can print a range of them later.
class PageKeeper : public PageSink {
public:
    explicit PageKeeper(std::vector<Page>& pages) : pages_(pages) {}
    void AddPage(const Page& page) override { pages_.push_back(page); }

private:
    // The vector belongs to the caller; Render hands it to the document once the run ends.
    std::vector<Page>& pages_;
};

// A single function-local slot shared by every dialog in the process. While it is empty, Produce
// sets no pageDone.
std::function<void(const std::string&, int)>& ProgressSlot() {
    static std::function<void(const std::string&, int)> progress;
    return progress;
}

}  // namespace

void SetReportProgress(std::function<void(const std::string& report, int page)> progress) {
    ProgressSlot() = std::move(progress);
}

void CheckPageRange(const PrinterSettings& settings) {
    // A page number of 0 leaves that end open, so 5 to 0 passes and only two positive numbers in
    // the wrong order, such as 5 to 3, throw.
    if (settings.firstPage > 0 && settings.lastPage > 0 && settings.firstPage > settings.lastPage)
        throw PrintError("La página inicial no debe ser mayor que la página final");
}

void PrintPages(const std::function<void(PageSink&)>& produce, const PrinterSettings& settings,
                const std::string& title, const std::string& defaultFile) {
    CheckPageRange(settings);
    namespace fs = std::filesystem;
    std::string nombre;
    ::close(shell::CreaArchivoTemporal("imprimir-", ".pdf", nombre));
    fs::path tmp = nombre;
    std::error_code ec;
    try {
        int kept = 0;
        {
            // The renderer lives in an inner block, so it is destroyed before SendToPrinter reads
            // the file.
            PdfRenderer pdf(tmp.string(), title);
            PageRangeSink range(settings, pdf);
            produce(range);
            kept = range.Kept();
        }
        // With no range set, an empty result is still sent. A range of 4 to 6 on a 3-page report
        // is refused with "4" and "6"; a lastPage of 0 reads "última".
        if (kept == 0 && !settings.AllPages())
            throw PrintError("Ninguna página del reporte está entre la " + std::to_string(settings.firstPage) +
                             " y la " + (settings.lastPage > 0 ? std::to_string(settings.lastPage) : "última"));
        PrintRequest req;
        req.pdfPath = tmp.string();
        req.destination = settings.destination;
        req.filePath = settings.filePath.empty() ? defaultFile : settings.filePath;
        req.title = title;
        req.copies = settings.copies;
        SendToPrinter(req);
    } catch (...) {
        // Uses the error_code overload, so a failed removal cannot replace the exception being
        // rethrown; the file also goes after a successful send.
        fs::remove(tmp, ec);
        throw;
    }
    fs::remove(tmp, ec);
}

// Replays the kept pages through PrintPages. With no pageList nothing reaches the sink, and any
// range set then ends in PrintError.
void PrintPreviewDocument(const PreviewDocument& doc, const PrinterSettings& settings) {
    PrintPages(
        [&](PageSink& sink) {
            sink.BeginDocument(doc.pages);
            if (doc.pageList)
                for (const Page& page : *doc.pageList) sink.AddPage(page);
            sink.EndDocument();
        },
        settings, doc.reportName, (doc.reportName.empty() ? "reporte" : doc.reportName) + ".pdf");
}

// Members are destroyed in reverse order, so closer runs first and closes the datasets while
// report still exists.
struct TReportPrinterDialog::Prepared {
    std::unique_ptr<Report> report;
    std::unique_ptr<PrintJob> job;
    DatasetCloser closer;
};

TReportPrinterDialog::TReportPrinterDialog(vcl::TComponent* AOwner)
    : vcl::TComponent(AOwner), alive_(std::make_shared<bool>(true)) {}

// The preview's print callback holds a weak_ptr to this flag, so a request arriving after the
// dialog is gone is ignored.
TReportPrinterDialog::~TReportPrinterDialog() { *alive_ = false; }

std::unique_ptr<TReportPrinterDialog::Prepared> TReportPrinterDialog::Prepare(const std::string& path) {
    if (!factory_) throw DatasetError("El reporte no tiene de dónde tomar sus datos");
    auto run = std::make_unique<Prepared>();
    run->report = LoadLayout(path, *factory_);
    Report& rep = *run->report;
    // Set right after loading, so if an event or an open throws, unwinding run closes whatever was
    // opened so far.
    run->closer.report = &rep;
    for (const auto& dsPtr : rep.Datasets()) {
        Dataset& ds = *dsPtr;
        ds.PrepareForEvents();
        if (ds.Kind() == DatasetKind::Query && ds.Parameters().Count() > 0 && BeforeGetQueryParams)
            BeforeGetQueryParams(ds, ds.Parameters());
        if (BeforeOpenDataset) BeforeOpenDataset(ds);
        if (ds.MasterName().empty()) {
            ds.Open();
        } else {
            // Keys come from the master's current row, which is its first row when the master
            // appears earlier in the list. A link to a missing field throws, naming both the field
            // and the master.
            Dataset* master = rep.FindDataset(ds.MasterName());
            std::vector<Value> keys;
            for (const FieldLink& link : ds.Links()) {
                int idx = master->Rows().FieldIndex(link.masterField);
                if (idx < 0)
                    throw DatasetError(ds.Name() + ": no existe el campo \"" + link.masterField + "\" en \"" + master->Name() + "\"");
                keys.push_back(master->Rows().Get(idx));
            }
            ds.OpenForMaster(keys);
        }
        ds.Rows().First();
    }
    if (AfterReportLoaded) AfterReportLoaded(rep);
    // The job wraps the report by reference, so BeforePrint changes the loaded report itself.
    run->job = std::make_unique<PrintJob>(rep);
    if (BeforePrint) BeforePrint(*run->job);
    return run;
}

int TReportPrinterDialog::Produce(Prepared& run, PageSink& sink, RowTable* rows) {
    EngineOptions options;
    options.printIfEmpty = PrintIfEmpty;
    options.bandBeforePrint = BandBeforePrint;
    // Read once per run, so every page of one report shows the same moment.
    options.now = NowAsDateTime();
    options.formats = Formats;
    options.rows = rows;
    if (const auto& progress = ProgressSlot())
        options.pageDone = [&progress, name = run.report->Name](int page) { progress(name, page); };
    return RunReport(*run.report, options, sink).pages;
}

std::string TReportPrinterDialog::JobTitle(const Prepared& run) const {
    return JobName.empty() ? JoinTitle(run.job->Title) : JobName;
}

// The tee sends each page to the PDF, the optional PNG and text renderers, and always to the
// keeper. Text stays "" when wantText is off, and rows stays null when wantRows is off.
PreviewDocument TReportPrinterDialog::Render(Prepared& run, const PreviewTarget& target) {
    PreviewDocument doc;
    doc.reportName = run.report->Name;
    doc.pdfPath = target.pdfPath;
    doc.formats = Formats;
    PdfRenderer pdf(target.pdfPath, JobTitle(run));
    std::unique_ptr<PngRenderer> png;
    std::ostringstream text;
    TextRenderer textRenderer(run.report->Page, text);
    TeeSink tee;
    tee.Add(pdf);
    if (!target.pngPrefix.empty()) {
        png = std::make_unique<PngRenderer>(target.pngPrefix);
        tee.Add(*png);
    }
    if (target.wantText) tee.Add(textRenderer);
    auto kept = std::make_shared<std::vector<Page>>();
    PageKeeper keeper(*kept);
    tee.Add(keeper);
    auto rows = target.wantRows ? std::make_shared<RowTable>() : nullptr;
    doc.pages = Produce(run, tee, rows.get());
    doc.pageList = std::move(kept);
    doc.rows = std::move(rows);
    if (png) doc.pngPaths = png->Files();
    doc.text = text.str();
    return doc;
}

void TReportPrinterDialog::Preview(const std::string& path) {
    // Cleared on every Preview, so PrintRequested reports only this preview's button.
    printRequested_ = false;
    auto run = Prepare(path);
    PreviewSink& sink = CurrentPreviewSink();
    PreviewDocument doc = Render(*run, sink.Target(run->report->Name));
    // The datasets are closed before the form appears; from here on the form holds only the
    // finished pages.
    run.reset();  // datasets closed: the pages are all rendered
    std::weak_ptr<bool> alive = alive_;
    // The preview belongs to no one: it outlives the criteria dialog until it is closed.
    auto* form = vcl::Create<PreviewForm>(nullptr, std::move(doc), [this, alive] {
        auto a = alive.lock();
        // Both a destroyed dialog (expired or false flag) and PrintFromPreview being off make the
        // button do nothing.
        if (!a || !*a || !PrintFromPreview) return;
        printRequested_ = true;
        if (OnPreviewPrint) OnPreviewPrint();
    });
    if (AfterReportFormCreated) AfterReportFormCreated();
    // Modal previews are handed to the sink before ShowModal and freed on return. A non-modal
    // preview is shown first, as Show's contract requires, and stays open.
    if (UseModalPreview) {
        sink.Show(*form);
        form->ShowModal();
        form->Free();
        return;
    }
    form->Show();
    sink.Show(*form);
}

bool TReportPrinterDialog::PrinterSetup() {
    // Works on a copy, so a cancelled set-up leaves Printer and Copies as they were.
    PrinterSettings s = Printer;
    s.copies = Copies;
    if (!RunPrinterSetup(s)) return false;
    Printer = s;
    Copies = s.copies;
    return true;
}

void TReportPrinterDialog::Print(const std::string& path) {
    PrinterSettings settings = Printer;
    settings.copies = Copies;
    // Checked before Prepare, so a bad range raises no dataset events.
    CheckPageRange(settings);  // before the datasets open
    auto run = Prepare(path);
    if (PrintCaptured()) {
        // What would have gone to the printer is handed over as a preview, never shown.
        PreviewSink& sink = CurrentPreviewSink();
        PreviewDocument doc = Render(*run, sink.Target(run->report->Name));
        run.reset();
        // A captured print gets no print callback and is freed right after the sink has it,
        // without ever being shown.
        auto* form = vcl::Create<PreviewForm>(nullptr, std::move(doc), nullptr);
        sink.Show(*form);
        form->Free();
        return;
    }
    const std::string title = JobTitle(*run);
    // For "/x/ventas.rep" the stem is "ventas": it becomes the title when the job has none, and
    // the file default "ventas.pdf".
    const std::string stem = std::filesystem::path(path).stem().string();
    PrintPages([&](PageSink& sink) { Produce(*run, sink); }, settings, title.empty() ? stem : title, stem + ".pdf");
}

// No page range and no printer: every page comes back as text, and run closes the datasets when
// the function returns.
std::string TReportPrinterDialog::PrintText(const std::string& path) {
    auto run = Prepare(path);
    std::ostringstream text;
    TextRenderer renderer(run->report->Page, text);
    Produce(*run, renderer);
    return text.str();
}

}  // namespace report
