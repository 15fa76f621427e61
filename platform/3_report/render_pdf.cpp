// cairo + pango drawing of the page model. Text is laid out with one reused PangoLayout and a
// cache of font descriptions, since a dense report draws tens of thousands of cells; the
// alignment inside a cell is computed from the measured width, so pango never wraps a cell
// that is not meant to wrap.
#include "platform/3_report/render_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <unistd.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>

#include "platform/1_text/system_reason.h"
#include "platform/2_shell/atomic_file.h"

namespace report {
namespace {

// 72 points to the inch over 25.4 millimetres to the inch, so P(10) is about 28.35 points.
constexpr double kPointsPerMm = 72.0 / 25.4;

// `scale` multiplies the point size and is only used to shrink a text to fit. The size is absolute
// in user-space units, which are points on every surface this file draws on.
PangoFontDescription* NewFontDescription(const Font& f, double scale = 1) {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, f.family.c_str());
    pango_font_description_set_absolute_size(d, f.size * scale * PANGO_SCALE);
    pango_font_description_set_weight(d, f.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(d, f.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return d;
}

// Holds one PangoLayout bound to a cairo context, plus caches of font descriptions and PNG
// surfaces. It owns all of them and frees them in its destructor.
class Painter {
public:
    ~Painter() {
        if (layout_) g_object_unref(layout_);
        for (auto& [k, d] : fonts_) pango_font_description_free(d);
        for (auto& [k, s] : pictures_) if (s) cairo_surface_destroy(s);
    }

    // Draws onto `cr`, whose user space is points.
    void Draw(cairo_t* cr, const Page& page) {
        // A PangoLayout belongs to the context it was made for. It is rebuilt only when a
        // different context arrives, so the PDF renderer, which passes the same context for every
        // page, keeps one layout for the whole run.
        if (!layout_ || cr != cr_) {
            if (layout_) g_object_unref(layout_);
            layout_ = pango_cairo_create_layout(cr);
            cr_ = cr;
        }
        // Each page starts white, then the source goes back to black, which lines and text use
        // unless an element changes it.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (const Element& e : page.elements) std::visit([&](const auto& el) { DrawOne(cr, el); }, e);
    }

private:
    static double P(double mm) { return mm * kPointsPerMm; }

    PangoFontDescription* FontFor(const Font& f) {
        // The key takes every field of Font. std::to_string writes six decimals, so sizes 10 and
        // 10.0 share one description.
        std::string key = f.family + '|' + std::to_string(f.size) + (f.bold ? "b" : "") + (f.italic ? "i" : "");
        auto it = fonts_.find(key);
        if (it != fonts_.end()) return it->second;
        PangoFontDescription* d = NewFontDescription(f);
        fonts_.emplace(key, d);
        return d;
    }

    void DrawOne(cairo_t* cr, const TextElement& t) {
        // An empty text draws nothing and leaves the layout as the previous element set it.
        if (t.text.empty()) return;
        pango_layout_set_font_description(layout_, FontFor(t.font));
        if (t.wordWrap) {
            pango_layout_set_width(layout_, static_cast<int>(P(t.width) * PANGO_SCALE));
            pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
            pango_layout_set_alignment(layout_, t.align == Align::Right ? PANGO_ALIGN_RIGHT
                                               : t.align == Align::Center ? PANGO_ALIGN_CENTER : PANGO_ALIGN_LEFT);
        } else {
            // Width -1 turns off pango's wrapping. The text is laid out on one line, left aligned,
            // and the code places it in the box itself below.
            pango_layout_set_width(layout_, -1);
            pango_layout_set_alignment(layout_, PANGO_ALIGN_LEFT);
        }
        pango_layout_set_text(layout_, t.text.data(), static_cast<int>(t.text.size()));
        int w = 0, h = 0;
        pango_layout_get_size(layout_, &w, &h);
        double textWidth = static_cast<double>(w) / PANGO_SCALE;
        // Shrinking scales the font, not the drawing. For a 20 mm box (56.7 pt) holding 80 pt of
        // text, the scale is 0.709. For 120 pt of text it would be 0.472, which is raised to
        // kSmallestShrink (0.6), so the text stays too wide and is clipped below.
        if (t.shrinkToFit && !t.wordWrap && !t.autoSize && textWidth > P(t.width) && textWidth > 0) {
            // The smaller description is not cached. The layout holds its own copy, so it can be
            // freed at once.
            PangoFontDescription* smaller = NewFontDescription(t.font, std::max(kSmallestShrink, P(t.width) / textWidth));
            pango_layout_set_font_description(layout_, smaller);
            pango_font_description_free(smaller);
            pango_layout_get_size(layout_, &w, &h);
            textWidth = static_cast<double>(w) / PANGO_SCALE;
        }
        double x = P(t.x);
        if (!t.wordWrap && !t.autoSize) {
            // When the text is wider than the box, x moves left of the box. A right-aligned 60 pt
            // text in a 50 pt box starts 10 pt early, and the clip hides its left end.
            if (t.align == Align::Right) x += P(t.width) - textWidth;
            else if (t.align == Align::Center) x += (P(t.width) - textWidth) / 2;
        }
        // Half a point of slack keeps rounding from clipping text that just fits. A zero width
        // never clips, since the clip box would hide everything.
        bool clip = !t.autoSize && (textWidth > P(t.width) + 0.5 || static_cast<double>(h) / PANGO_SCALE > P(t.height) + 0.5) && t.width > 0;
        // cairo_save and cairo_restore keep the clip to this element alone.
        if (clip) {
            cairo_save(cr);
            cairo_rectangle(cr, P(t.x), P(t.y), P(t.width), P(t.height));
            cairo_clip(cr);
        }
        cairo_move_to(cr, x, P(t.y));
        pango_cairo_show_layout(cr, layout_);
        if (clip) cairo_restore(cr);
    }

    // Uses whatever source is current, which is black because RectElement resets it after itself.
    void DrawOne(cairo_t* cr, const LineElement& l) {
        cairo_set_line_width(cr, P(l.penWidth));
        cairo_move_to(cr, P(l.x1), P(l.y1));
        cairo_line_to(cr, P(l.x2), P(l.y2));
        cairo_stroke(cr);
    }

    void DrawOne(cairo_t* cr, const RectElement& r) {
        // 0xRRGGBB split into channels: 0x336699 gives 0.2, 0.4, 0.6.
        cairo_set_source_rgb(cr, ((r.color >> 16) & 0xFF) / 255.0, ((r.color >> 8) & 0xFF) / 255.0, (r.color & 0xFF) / 255.0);
        cairo_rectangle(cr, P(r.x), P(r.y), P(r.width), P(r.height));
        if (r.filled) cairo_fill(cr);
        else {
            cairo_set_line_width(cr, P(r.penWidth));
            cairo_stroke(cr);
        }
        // Back to black, so the lines and text after a coloured box are not drawn in its colour.
        cairo_set_source_rgb(cr, 0, 0, 0);
    }

    // Maps a pw×ph pixel surface onto the box. A 200-pixel-wide image in a 50 mm (141.7 pt) box is
    // scaled by 0.709 horizontally. An empty image draws nothing.
    void Paint(cairo_t* cr, cairo_surface_t* s, double x, double y, double width, double height, int pw, int ph) {
        if (pw <= 0 || ph <= 0) return;
        cairo_save(cr);
        cairo_translate(cr, P(x), P(y));
        cairo_scale(cr, P(width) / pw, P(height) / ph);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }

    void DrawOne(cairo_t* cr, const BitmapElement& b) {
        // A pixel vector shorter than width×height is skipped rather than read past its end.
        if (b.pixels.size() < static_cast<std::size_t>(b.pixelWidth) * static_cast<std::size_t>(b.pixelHeight)) return;
        // cairo may pad each row to its stride, so rows are copied one by one at 4 bytes per
        // pixel.
        int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, b.pixelWidth);
        std::vector<unsigned char> data(static_cast<std::size_t>(stride) * static_cast<std::size_t>(b.pixelHeight));
        for (int row = 0; row < b.pixelHeight; ++row)
            std::memcpy(data.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(stride),
                        b.pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(b.pixelWidth),
                        static_cast<std::size_t>(b.pixelWidth) * 4);
        // The surface uses `data` in place. It is destroyed before the vector goes out of scope at
        // the end of this function.
        cairo_surface_t* s = cairo_image_surface_create_for_data(data.data(), CAIRO_FORMAT_ARGB32, b.pixelWidth, b.pixelHeight, stride);
        Paint(cr, s, b.x, b.y, b.width, b.height, b.pixelWidth, b.pixelHeight);
        cairo_surface_destroy(s);
    }

    void DrawOne(cairo_t* cr, const PictureElement& p) {
        auto it = pictures_.find(p.path);
        // A failed load is cached as null too, so a missing file is tried once per painter, not
        // once per page.
        if (it == pictures_.end()) {
            cairo_surface_t* s = cairo_image_surface_create_from_png(p.path.c_str());
            if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
                cairo_surface_destroy(s);
                s = nullptr;  // a missing logo leaves its box empty
            }
            it = pictures_.emplace(p.path, s).first;
        }
        if (!it->second) return;
        Paint(cr, it->second, p.x, p.y, p.width, p.height, cairo_image_surface_get_width(it->second),
              cairo_image_surface_get_height(it->second));
    }

    // The context `layout_` was made for, compared in Draw.
    cairo_t* cr_ = nullptr;
    PangoLayout* layout_ = nullptr;
    std::map<std::string, PangoFontDescription*> fonts_;
    std::map<std::string, cairo_surface_t*> pictures_;
};

}  // namespace

// The file is ours, not cairo's: cairo's own file output lets a failed write at the close go
// unnoticed, so a full disk left a cut PDF that looked written. Every write is checked here.
struct PdfRenderer::State {
    std::string path;
    std::FILE* file = nullptr;
    int writeError = 0;  // errno of the first failed write
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    Painter painter;
    int pages = 0;

    // cairo's stream callback. After the first failure every later write fails at once, so a PDF
    // with a hole in it is never carried on. An errno of 0 is recorded as EIO so the failure still
    // counts.
    static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length) {
        auto* self = static_cast<State*>(closure);
        if (self->writeError == 0 && std::fwrite(data, 1, length, self->file) == length) return CAIRO_STATUS_SUCCESS;
        if (self->writeError == 0) self->writeError = errno ? errno : EIO;
        return CAIRO_STATUS_WRITE_ERROR;
    }
};

PdfRenderer::PdfRenderer(const std::string& path, std::string title) : s_(std::make_unique<State>()) {
    s_->path = path;
    // Only the run's own temporary files are drawn here: a link at the name is never
    // followed, and the pages are for this user alone.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    // If fdopen fails, the descriptor is closed on the next line so it does not leak.
    s_->file = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    if (fd >= 0 && !s_->file) ::close(fd);
    if (!s_->file) throw std::runtime_error("No es posible crear el archivo \"" + path + "\": " + text::MotivoSistema(errno));
    // This size only matters until the first AddPage, which sets each page's own size before
    // drawing it.
    s_->surface = cairo_pdf_surface_create_for_stream(&State::Write, s_.get(), 595, 842);
    if (cairo_surface_status(s_->surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s_->surface);
        s_->surface = nullptr;
        std::fclose(s_->file);
        s_->file = nullptr;
        throw std::runtime_error("No es posible crear el archivo \"" + path + "\"");
    }
    if (!title.empty()) cairo_pdf_surface_set_metadata(s_->surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(s_->surface, CAIRO_PDF_METADATA_CREATOR, "Razir");
    // One context serves every page, which lets the Painter keep its layout.
    s_->cr = cairo_create(s_->surface);
}

// The result is dropped: a caller that wants the error calls EndDocument first.
PdfRenderer::~PdfRenderer() { Close(); }

void PdfRenderer::AddPage(const Page& page) {
    // After Close the context is null, so pages that come later are ignored.
    if (!s_->cr) return;
    // The size must be set before anything is drawn on the page it applies to.
    cairo_pdf_surface_set_size(s_->surface, page.width * kPointsPerMm, page.height * kPointsPerMm);
    s_->painter.Draw(s_->cr, page);
    cairo_show_page(s_->cr);
    ++s_->pages;
}

bool PdfRenderer::Close() {
    // A second call, such as the destructor's after EndDocument, finds no surface and reports
    // success.
    if (!s_ || !s_->surface) return true;
    // The context goes first. cairo_surface_finish then pushes the rest of the PDF through Write,
    // so its status reflects those last writes.
    cairo_destroy(s_->cr);
    s_->cr = nullptr;
    cairo_surface_finish(s_->surface);
    bool whole = cairo_surface_status(s_->surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s_->surface);
    s_->surface = nullptr;
    // The last buffered bytes reach the disk here: a full disk may show only now.
    if (std::fflush(s_->file) != 0 && s_->writeError == 0) s_->writeError = errno;
    if (std::fclose(s_->file) != 0 && s_->writeError == 0) s_->writeError = errno;
    s_->file = nullptr;
    return whole && s_->writeError == 0;
}

void PdfRenderer::EndDocument() {
    // When cairo failed without any failed write, the reason given is EIO.
    if (!Close())
        throw std::runtime_error("No es posible escribir el archivo \"" + s_->path + "\": " +
                                 text::MotivoSistema(s_->writeError ? s_->writeError : EIO));
}

int PdfRenderer::Pages() const { return s_->pages; }

PngRenderer::PngRenderer(std::string prefix, double dpi) : prefix_(std::move(prefix)), dpi_(dpi) {}

PngRenderer::~PngRenderer() = default;  // pages not renamed into place are removed

void PngRenderer::AddPage(const Page& page) {
    const double scale = dpi_ / 72.0;
    int w = static_cast<int>(page.width * kPointsPerMm * scale + 0.5);
    int h = static_cast<int>(page.height * kPointsPerMm * scale + 0.5);
    // RGB24 has no alpha; Draw paints the page white first.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    // A fresh painter context per page: its layout is bound to this page's cairo context.
    Painter painter;
    painter.Draw(cr, page);
    cairo_destroy(cr);
    // Page 7 becomes "-0007.png". Numbers above 9999 just take more digits, which still fit in 32
    // bytes.
    char name[32];
    std::snprintf(name, sizeof name, "-%04d.png", page.number);
    const std::string path = prefix_ + name;
    auto file = std::make_unique<shell::ArchivoAtomico>(path);
    struct Output {
        int fd;
        int error = 0;
        // write may take only part of the buffer or be interrupted. The loop resumes after EINTR
        // and stops on the first real error.
        static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length) {
            auto* out = static_cast<Output*>(closure);
            while (length > 0 && out->error == 0) {
                ssize_t n = ::write(out->fd, data, length);
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) out->error = errno;
                else data += n, length -= static_cast<unsigned>(n);
            }
            return out->error == 0 ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
        }
    } out{file->Crea()};
    cairo_status_t st = cairo_surface_write_to_png_stream(surface, &Output::Write, &out);
    cairo_surface_destroy(surface);
    // An error from close is reported too, unless a write error came first.
    if (::close(out.fd) != 0 && out.error == 0) out.error = errno;
    if (st != CAIRO_STATUS_SUCCESS || out.error != 0)
        throw std::runtime_error("No es posible escribir la imagen \"" + path + "\"" +
                                 (out.error ? ": " + text::MotivoSistema(out.error) : std::string()));
    // The temporary file is kept open in `pending_` until EndDocument renames every page. Its path
    // is listed now.
    pending_.push_back(std::move(file));
    files_.push_back(path);
}

void PngRenderer::EndDocument() {
    for (auto& file : pending_) file->Confirma();
    pending_.clear();
}

// Only the width is kept: the height pango reports is ignored.
double TextWidth(const std::string& text, const Font& font) {
    // Measured on a PDF surface that writes nowhere: its metrics are the PDF's (unhinted).
    struct Measurer {
        cairo_surface_t* surface = cairo_pdf_surface_create(nullptr, 100, 100);
        cairo_t* cr = cairo_create(surface);
        PangoLayout* layout = pango_cairo_create_layout(cr);
        ~Measurer() {
            g_object_unref(layout);
            cairo_destroy(cr);
            cairo_surface_destroy(surface);
        }
    };
    // One measurer per thread, made on first use and reused for every call on that thread.
    thread_local Measurer m;
    PangoFontDescription* d = NewFontDescription(font);
    pango_layout_set_font_description(m.layout, d);
    pango_font_description_free(d);
    pango_layout_set_text(m.layout, text.data(), static_cast<int>(text.size()));
    int w = 0, h = 0;
    pango_layout_get_size(m.layout, &w, &h);
    // Pango units to points, then points to millimetres.
    return static_cast<double>(w) / PANGO_SCALE / kPointsPerMm;
}

}  // namespace report
