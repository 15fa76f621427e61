// A dense report (63 rows of six cells a page, a page header with "Página N de M") rendered to
// PDF by the engine, side by side with a bare cairo + pango program that draws the same text
// at the same places. Reports pages per second, the engine/bare time ratio and the peak
// resident memory after 100 and after 1,000 pages (rows are generated, not held, so memory
// shows what rendering keeps). Also: what keeping the printed rows for a spreadsheet adds to a
// run, and writing those rows as .xlsx and .csv.
#include <benchmark/benchmark.h>

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/3_report/engine.h"
#include "platform/3_report/layout.h"
#include "platform/3_report/render_csv.h"
#include "platform/3_report/render_pdf.h"
#include "platform/3_report/render_xlsx.h"
#include "platform/1_text/format.h"
#include "platform/2_shell/folders.h"

namespace {

constexpr int kRowsPerPage = 63;  // what fits under the page header of an A4 page
// Matches the detail band's height in the layout, so the bare program steps its rows down the page
// by the same amount as the engine does.
constexpr double kRowHeight = 4.233;
// Points per millimetre, about 2.835, so the A4 width of 210 mm becomes about 595.3 points.
constexpr double kMm = 72.0 / 25.4;

// Row i of the generated data, as the layout prints it.
std::string Code(long i) { char b[32]; std::snprintf(b, sizeof b, "P%06ld", i); return b; }
// Only 977 distinct names repeat, so a name's text width stays within a fixed set however many
// rows are generated.
std::string Name(long i) { return "Producto de prueba " + std::to_string(i % 977); }
// Ranges from 0.5 to 36.5; the "alto" cell appears when i % 37 is 20 or more (20.5 > 20), which is
// 17 of every 37 rows.
double Qty(long i) { return static_cast<double>(i % 37) + 0.5; }
// Ranges from 10 (i % 1000 == 0) to 999 × 1.37 + 10 = 1378.63.
double Price(long i) { return static_cast<double>(i % 1000) * 1.37 + 10; }

// Computes every field from the current position when it is asked for and holds no rows, so memory
// use does not depend on the row count.
class GeneratedCursor : public report::Cursor {
public:
    explicit GeneratedCursor(long rows) : rows_(rows) {}
    void First() override { pos_ = 0; }
    // Stops at rows_, where Eof turns true; Prior likewise stops at 0.
    void Next() override { if (pos_ < rows_) ++pos_; }
    void Prior() override { if (pos_ > 0) --pos_; }
    bool Eof() const override { return pos_ >= rows_; }
    bool Bof() const override { return pos_ == 0; }
    int FieldCount() const override { return 5; }
    std::string FieldName(int i) const override { return kNames[i]; }
    // Linear search over the five names; an unknown name gives -1.
    int FieldIndex(std::string_view n) const override {
        for (int i = 0; i < 5; ++i) if (n == kNames[i]) return i;
        return -1;
    }
    report::Value Get(int i) const override {
        switch (i) {
            case 0: return Code(pos_);
            case 1: return Name(pos_);
            case 2: return Qty(pos_);
            case 3: return Price(pos_);
            // Any index past 3 gives Importe, Qty × Price; row 1 gives 1.5 × 11.37 = 17.055.
            default: return Qty(pos_) * Price(pos_);
        }
    }

private:
    static constexpr const char* kNames[5] = {"Codigo", "Nombre", "Cant", "Precio", "Importe"};
    long rows_, pos_ = 0;
};

class GeneratedDataset : public report::Dataset {
public:
    GeneratedDataset(const report::DatasetDef& d, long rows) : Dataset(d), cursor_(rows) {}
    report::Cursor& Rows() override { return cursor_; }

protected:
    void DoOpen() override {}
    void DoClose() override {}
    // Ignores the master's values, so a detail opened for any master row sees the same generated
    // rows.
    void DoOpenForMaster(const std::vector<report::Value>&) override {}

private:
    GeneratedCursor cursor_;
};

// Every dataset it creates gets the value rows holds when Create is called, so rows must be set
// before the layout is parsed.
class Factory : public report::DatasetFactory {
public:
    long rows = 0;
    std::unique_ptr<report::Dataset> Create(const report::DatasetDef& d) override {
        return std::make_unique<GeneratedDataset>(d, rows);
    }
};

// Positions are in millimetres from the page margins: the bare program adds the 10 mm margin, so
// field left 0 is drawn at x 10 and expr left 140 at x 150. The header's 8.466 mm is two detail
// rows.
const char* kLayout = R"xml(<report name="Denso">
  <page size="A4" left="10" top="10" right="10" bottom="10"/>
  <datasets><query name="Q"/></datasets>
  <bands dataset="Q">
    <pageheader height="8.466">
      <label left="0" top="0" width="100" caption="Reporte denso de prueba"/>
      <expr left="140" top="0" width="50" align="right" expression="'Página ' + PAGENUMBER + ' de ' + PAGECOUNT"/>
    </pageheader>
    <detail height="4.233">
      <field left="0" top="0" width="25" field="Codigo" size="8"/>
      <field left="25" top="0" width="60" field="Nombre" size="8"/>
      <field left="85" top="0" width="20" align="right" field="Cant" mask="#0.00" size="8"/>
      <field left="105" top="0" width="30" align="right" field="Precio" mask="$ ###,##0.00" size="8"/>
      <field left="135" top="0" width="35" align="right" field="Importe" mask="$ ###,##0.00" size="8"/>
      <expr left="170" top="0" width="20" align="right" expression="IF(Cant > 20, 'alto', 'bajo')" size="8"/>
    </detail>
  </bands>
</report>)xml";

// VmHWM is the process's high-water mark in kB, so a reading includes the peaks of every benchmark
// run before it. Returns 0 when the line is absent.
long PeakRssKb() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// Each iteration overwrites the same file in the temporary folder.
std::string OutPath(const char* what) {
    return (std::filesystem::path(shell::TempFolder()) / (std::string("razir-bench-") + what + ".pdf")).string();
}


// Parsing the layout and opening the datasets are inside the timed loop, so they count in the
// engine's time.
void BM_EnginePdf(benchmark::State& state) {
    const long pages = state.range(0);
    Factory factory;
    // For example, 100 pages give 6,300 rows, which fill exactly 100 pages.
    factory.rows = pages * kRowsPerPage;
    int produced = 0;
    for (auto _ : state) {
        auto rep = report::ParseLayout(kLayout, "Denso.QR2", factory);
        for (auto& d : rep->Datasets()) d->Open();
        report::PdfRenderer pdf(OutPath("engine"));
        produced = report::RunReport(*rep, {}, pdf).pages;
    }
    state.counters["pages"] = produced;
    // kIsRate divides by the elapsed time, giving pages × iterations per second.
    state.counters["pages_per_s"] = benchmark::Counter(static_cast<double>(produced) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["peak_rss_mb"] = PeakRssKb() / 1024.0;
}

// The same cells drawn directly: one reused PangoLayout, fonts described once.
void BM_BarePdf(benchmark::State& state) {
    const long pages = state.range(0);
    const text::FormatSettings fs;
    for (auto _ : state) {
        cairo_surface_t* s = cairo_pdf_surface_create(OutPath("bare").c_str(), 210 * kMm, 297 * kMm);
        cairo_t* cr = cairo_create(s);
        PangoLayout* layout = pango_cairo_create_layout(cr);
        PangoFontDescription* big = pango_font_description_from_string("DejaVu Sans");
        // The size is in Pango units scaled by PANGO_SCALE, so this is 10 device units, which are
        // points on a PDF surface.
        pango_font_description_set_absolute_size(big, 10 * PANGO_SCALE);
        PangoFontDescription* small = pango_font_description_copy(big);
        pango_font_description_set_absolute_size(small, 8 * PANGO_SCALE);
        // Right-aligned text ends at x + w: the layout's width, converted from Pango units to
        // points, is subtracted from the right edge.
        auto cell = [&](double x, double y, double w, const std::string& t, bool right) {
            pango_layout_set_text(layout, t.data(), static_cast<int>(t.size()));
            int tw, th;
            pango_layout_get_size(layout, &tw, &th);
            double px = x * kMm + (right ? w * kMm - static_cast<double>(tw) / PANGO_SCALE : 0);
            cairo_move_to(cr, px, y * kMm);
            pango_cairo_show_layout(cr, layout);
        };
        // Counts across pages, so page 2 starts at row 63, as the engine's cursor does.
        long row = 0;
        for (long p = 1; p <= pages; ++p) {
            // Paints a white background before switching the source to black for text.
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_paint(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            pango_layout_set_font_description(layout, big);
            cell(10, 10, 100, "Reporte denso de prueba", false);
            cell(150, 10, 50, "Página " + std::to_string(p) + " de " + std::to_string(pages), true);
            pango_layout_set_font_description(layout, small);
            for (int r = 0; r < kRowsPerPage; ++r, ++row) {
                // Row 62 starts at 10 + 8.466 + 62 × 4.233 = 280.912 mm and ends at 285.145 mm,
                // above the 287 mm bottom margin.
                double y = 10 + 8.466 + r * kRowHeight;
                cell(10, y, 25, Code(row), false);
                cell(35, y, 60, Name(row), false);
                cell(95, y, 20, text::FormatFloat("#0.00", Qty(row), fs), true);
                cell(115, y, 30, text::FormatFloat("$ ###,##0.00", Price(row), fs), true);
                cell(145, y, 35, text::FormatFloat("$ ###,##0.00", Qty(row) * Price(row), fs), true);
                cell(180, y, 20, Qty(row) > 20 ? "alto" : "bajo", true);
            }
            cairo_show_page(cr);
        }
        pango_font_description_free(big);
        pango_font_description_free(small);
        g_object_unref(layout);
        cairo_destroy(cr);
        // Finishing the surface writes out the PDF before the surface is destroyed.
        cairo_surface_finish(s);
        cairo_surface_destroy(s);
    }
    state.counters["pages_per_s"] = benchmark::Counter(static_cast<double>(pages) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["peak_rss_mb"] = PeakRssKb() / 1024.0;
}

}  // namespace

// Engine first, 100 then 1,000 pages, so the peak after each shows whether memory grows
// with pages; the bare program runs after both.
class NoPages : public report::PageSink {
public:
    // Discards each page, so BM_EngineRows times layout alone, with no drawing.
    void AddPage(const report::Page&) override {}
};

// Laying out without drawing, with (1) or without (0) the rows kept.
void BM_EngineRows(benchmark::State& state) {
    Factory factory;
    factory.rows = state.range(0) * kRowsPerPage;
    std::size_t kept = 0;
    for (auto _ : state) {
        auto rep = report::ParseLayout(kLayout, "Denso.QR2", factory);
        for (auto& d : rep->Datasets()) d->Open();
        NoPages sink;
        report::RowTable rows;
        report::EngineOptions options;
        // When range(1) is 0 the options stay as constructed, so the engine is not handed this
        // table.
        if (state.range(1)) options.rows = &rows;
        report::RunReport(*rep, options, sink);
        kept = rows.rows.size();
    }
    state.counters["rows"] = static_cast<double>(kept);
    state.counters["peak_rss_mb"] = PeakRssKb() / 1024.0;
}

// Writing the kept rows of a run: range(1) 0 the workbook, 1 the CSV.
void BM_WriteRows(benchmark::State& state) {
    // The report runs once before the loop, so the timed iterations measure only writing the kept
    // rows.
    Factory factory;
    factory.rows = state.range(0) * kRowsPerPage;
    auto rep = report::ParseLayout(kLayout, "Denso.QR2", factory);
    for (auto& d : rep->Datasets()) d->Open();
    NoPages sink;
    report::RowTable rows;
    report::EngineOptions options;
    options.rows = &rows;
    report::RunReport(*rep, options, sink);
    // Replaces OutPath's .pdf extension, giving for example razir-bench-rows-csv.csv.
    const std::string path = std::filesystem::path(OutPath(state.range(1) ? "rows-csv" : "rows-xlsx")).replace_extension(state.range(1) ? ".csv" : ".xlsx").string();
    for (auto _ : state) {
        if (state.range(1)) report::WriteCsv(rows, path, text::FormatSettings{});
        else report::WriteXlsx(rows, path, "Denso");
    }
    state.counters["rows"] = static_cast<double>(rows.rows.size());
    // The size of the last file written, in millions of bytes.
    state.counters["mb"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}

// Benchmarks run in the order they are registered, and each runs one iteration, so each
// peak-memory reading covers this run and every run before it.
BENCHMARK(BM_EnginePdf)->Arg(100)->Arg(1000)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_EngineRows)->Args({1000, 0})->Args({1000, 1})->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_WriteRows)->Args({1000, 0})->Args({1000, 1})->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_BarePdf)->Arg(100)->Arg(1000)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_MAIN();
