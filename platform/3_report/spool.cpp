// Binary spool of pages. The format is private to one run: native-endian numbers, strings as
// a length and bytes, one tag byte per element.
#include "platform/3_report/spool.h"

#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>

#include "platform/1_text/system_reason.h"
#include "platform/2_shell/private_folder.h"

namespace report {
namespace {

// The spool lives in the temporary folder: a full disk there is told as such, not as damage.
std::runtime_error WriteFailed(int error) {
    // The reason is read from the errno passed at the throw site, so it describes the write or
    // flush that just failed.
    return std::runtime_error("No es posible escribir la cola de páginas en la carpeta temporal: " +
                              text::MotivoSistema(error));
}

// Wraps a spool file it does not own and throws WriteFailed on any short write. Put copies an
// object's raw bytes, so the element structs read back by Reader must match this build's layout.
class Writer {
public:
    explicit Writer(std::FILE* f) : f_(f) {}
    template <class T>
    void Put(const T& v) { Raw(&v, sizeof v); }
    // A string is a 32-bit length followed by its bytes with no terminator; Reader::Str reads the
    // same shape back.
    void Str(const std::string& s) { Put<std::uint32_t>(static_cast<std::uint32_t>(s.size())); Raw(s.data(), s.size()); }
    // Family, size, bold, italic: Reader::FontOf reads them in this exact order.
    void FontOf(const Font& f) { Str(f.family); Put(f.size); Put(f.bold); Put(f.italic); }
    void Raw(const void* p, std::size_t n) {
        // A zero-length block writes nothing, so an empty string or an empty bitmap leaves only
        // its count in the file.
        if (n && std::fwrite(p, 1, n, f_) != n) throw WriteFailed(errno);
    }

private:
    std::FILE* f_;
};

// Mirrors Writer. Any short read, including reaching the end of the file early, is reported as a
// damaged spool.
class Reader {
public:
    explicit Reader(std::FILE* f) : f_(f) {}
    template <class T>
    T Get() { T v{}; Raw(&v, sizeof v); return v; }
    std::string Str() {
        // The string is first sized from the stored length, then filled in place.
        std::string s(Get<std::uint32_t>(), '\0');
        Raw(s.data(), s.size());
        return s;
    }
    // Separate statements fix the read order so it matches Writer::FontOf field by field.
    Font FontOf() { Font f; f.family = Str(); f.size = Get<double>(); f.bold = Get<bool>(); f.italic = Get<bool>(); return f; }
    void Raw(void* p, std::size_t n) {
        if (n && std::fread(p, 1, n, f_) != n) throw std::runtime_error("La cola de páginas está dañada");
    }

private:
    std::FILE* f_;
};

// Writes one tag byte and then the element's fields. Replay's switch must read each tag's fields
// in the same order.
struct WriteElement {
    Writer& w;
    void operator()(const TextElement& t) {
        w.Put<char>('T'); w.Put(t.x); w.Put(t.y); w.Put(t.width); w.Put(t.height); w.Str(t.text); w.FontOf(t.font);
        w.Put(t.align); w.Put(t.wordWrap); w.Put(t.autoSize); w.Put(t.shrinkToFit);
    }
    // Lines and rectangles are written as whole structs and read back whole with Get<LineElement>
    // and Get<RectElement>.
    void operator()(const LineElement& l) { w.Put<char>('L'); w.Put(l); }
    void operator()(const RectElement& r) { w.Put<char>('R'); w.Put(r); }
    void operator()(const BitmapElement& b) {
        w.Put<char>('B'); w.Put(b.x); w.Put(b.y); w.Put(b.width); w.Put(b.height); w.Put(b.pixelWidth); w.Put(b.pixelHeight);
        // A 64-bit pixel count, then the pixels as 4-byte values.
        w.Put<std::uint64_t>(b.pixels.size()); w.Raw(b.pixels.data(), b.pixels.size() * sizeof(std::uint32_t));
    }
    void operator()(const PictureElement& p) { w.Put<char>('P'); w.Put(p.x); w.Put(p.y); w.Put(p.width); w.Put(p.height); w.Str(p.path); }
};

void ReplaceAll(std::string& s, const std::string& what, const std::string& with) {
    // The search resumes after the inserted text, so replacement text is never rescanned. For
    // example, mark "##" with count "12" turns "p ## de ##" into "p 12 de 12".
    for (std::size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + with.size())) s.replace(p, what.size(), with);
}

}  // namespace

// A file of the run's private folder, unlinked at once: it goes with its last descriptor,
// whatever ends the run.
std::FILE* SpoolFile() {
    std::string ruta;
    const int fd = shell::CreaArchivoTemporal("paginas-", ".spool", ruta);
    ::unlink(ruta.c_str());
    std::FILE* f = ::fdopen(fd, "w+b");
    // When fdopen fails, the descriptor is closed here and null is returned; the constructor turns
    // that null into an error.
    if (!f) ::close(fd);
    return f;
}

PageSpool::PageSpool() : file_(SpoolFile()) {
    if (!file_) throw std::runtime_error("No es posible crear el archivo temporal de páginas");
}

// Closing the last descriptor releases the unlinked file's space.
PageSpool::~PageSpool() { std::fclose(file_); }

// The layout is number, width, height, a 64-bit element count, then the elements. The file holds
// no page index, so pages_ is the only record of how many pages Replay must read.
void PageSpool::AddPage(const Page& page) {
    Writer w(file_);
    w.Put(page.number); w.Put(page.width); w.Put(page.height);
    w.Put<std::uint64_t>(page.elements.size());
    for (const Element& e : page.elements) std::visit(WriteElement{w}, e);
    ++pages_;
}

void PageSpool::Replay(PageSink& sink) {
    // Writes are buffered: a disk that filled up shows here, before the pages are read back.
    if (std::fflush(file_) != 0) throw WriteFailed(errno);
    // Writing left the position at the end; the "w+b" mode allows reading from the start after the
    // flush.
    std::rewind(file_);
    Reader r(file_);
    // Text carrying kPageCountMark receives the total page count, which is known only once every
    // page has been spooled.
    const std::string mark = kPageCountMark, count = std::to_string(pages_);
    sink.BeginDocument(pages_);
    // One Page object is reused for every page: its elements are cleared each time, and only one
    // page is held in memory at once.
    Page page;
    for (int i = 0; i < pages_; ++i) {
        page.elements.clear();
        page.number = r.Get<int>(); page.width = r.Get<double>(); page.height = r.Get<double>();
        auto n = r.Get<std::uint64_t>();
        page.elements.reserve(n);
        for (std::uint64_t k = 0; k < n; ++k) {
            switch (r.Get<char>()) {
                case 'T': {
                    TextElement t;
                    t.x = r.Get<double>(); t.y = r.Get<double>(); t.width = r.Get<double>(); t.height = r.Get<double>();
                    t.text = r.Str(); t.font = r.FontOf(); t.align = r.Get<Align>(); t.wordWrap = r.Get<bool>(); t.autoSize = r.Get<bool>(); t.shrinkToFit = r.Get<bool>();
                    if (t.text.find(mark) != std::string::npos) ReplaceAll(t.text, mark, count);
                    page.elements.push_back(std::move(t));
                    break;
                }
                case 'L': page.elements.push_back(r.Get<LineElement>()); break;
                case 'R': page.elements.push_back(r.Get<RectElement>()); break;
                case 'B': {
                    BitmapElement b;
                    b.x = r.Get<double>(); b.y = r.Get<double>(); b.width = r.Get<double>(); b.height = r.Get<double>();
                    b.pixelWidth = r.Get<int>(); b.pixelHeight = r.Get<int>();
                    b.pixels.resize(r.Get<std::uint64_t>());
                    r.Raw(b.pixels.data(), b.pixels.size() * sizeof(std::uint32_t));
                    page.elements.push_back(std::move(b));
                    break;
                }
                case 'P': {
                    PictureElement p;
                    p.x = r.Get<double>(); p.y = r.Get<double>(); p.width = r.Get<double>(); p.height = r.Get<double>(); p.path = r.Str();
                    page.elements.push_back(std::move(p));
                    break;
                }
                // An unknown tag means reading has fallen out of step with what was written.
                default: throw std::runtime_error("La cola de páginas está dañada");
            }
        }
        // The sink gets each page as soon as it is read, before the next one is loaded.
        sink.AddPage(page);
    }
    sink.EndDocument();
}

}  // namespace report
