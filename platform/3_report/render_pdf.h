// Drawing pages with cairo and pango: to a PDF file, page by page as they arrive (nothing is
// kept after a page is drawn), and to one PNG image per page.
// Not here: layout (engine.h) or fixed-pitch text (render_text.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/3_report/page.h"

namespace shell {
class ArchivoAtomico;
}

namespace report {

class PdfRenderer : public PageSink {
public:
    // Opens `path` for writing; a failure is a std::runtime_error in Spanish.
    explicit PdfRenderer(const std::string& path, std::string title = {});
    ~PdfRenderer() override;
    void AddPage(const Page& page) override;
    // Closes the file; a file that could not be written whole (a full disk) is a
    // std::runtime_error in Spanish. The destructor closes it too, silently: a document
    // abandoned half way is already a failure.
    void EndDocument() override;
    int Pages() const;

private:
    bool Close();
    struct State;
    std::unique_ptr<State> s_;
};

// Writes each page as `<prefix>-NNNN.png` at `dpi` dots per inch. Each page goes to a
// temporary file of its own, created exclusively, and all are renamed into place by
// EndDocument: a run killed half way leaves no half image under a page's name, and a link
// planted at a page's name is replaced, never followed. Without EndDocument the temporary
// files are removed.
class PngRenderer : public PageSink {
public:
    PngRenderer(std::string prefix, double dpi = 96);
    ~PngRenderer() override;
    void AddPage(const Page& page) override;
    void EndDocument() override;
    // The pages' paths; they hold the images once EndDocument has returned.
    const std::vector<std::string>& Files() const { return files_; }

private:
    std::string prefix_;
    double dpi_;
    std::vector<std::string> files_;
    std::vector<std::unique_ptr<shell::ArchivoAtomico>> pending_;
};

// The width in millimetres of `text` on one line in `font`, as the PDF and PNG renderers draw
// it: what a layout's item must hold for the text to show whole.
double TextWidth(const std::string& text, const Font& font);

// Sends every page to several sinks (PDF, PNG and text of one preview).
class TeeSink : public PageSink {
public:
    void Add(PageSink& sink) { sinks_.push_back(&sink); }
    void BeginDocument(int pageCount) override { for (auto* s : sinks_) s->BeginDocument(pageCount); }
    void AddPage(const Page& page) override { for (auto* s : sinks_) s->AddPage(page); }
    void EndDocument() override { for (auto* s : sinks_) s->EndDocument(); }

private:
    std::vector<PageSink*> sinks_;
};

}  // namespace report
