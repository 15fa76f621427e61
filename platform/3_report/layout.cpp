// XML layout to Report. The element tables below are the whole vocabulary: one table from
// tag to builder for items and one for bands, so what a layout may say can be read here.
// Every element's attributes are checked against its list, so a misspelt attribute is an
// error with its line rather than a silently ignored setting.
#include "platform/3_report/layout.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>

#include "platform/3_report/expr.h"
#include "platform/3_report/names.h"

namespace report {

LayoutError::LayoutError(std::string file, int line, std::string what)
    : std::runtime_error(line > 0 ? file + ", línea " + std::to_string(line) + ": " + what : file + ": " + what),
      file_(std::move(file)), line_(line), what_(std::move(what)) {}

namespace {

// Wraps every attribute read so each error carries a line. The raw text is kept only to turn
// pugixml byte offsets into line numbers. It is held as a string_view, so the caller's buffer must
// outlive the Reader, as it does in ParseLayout.
class Reader {
public:
    Reader(std::string_view text, std::string file) : text_(text), file_(std::move(file)) {}

    int LineOf(std::ptrdiff_t offset) const {
        if (offset < 0) return 0;
        std::size_t end = std::min<std::size_t>(static_cast<std::size_t>(offset), text_.size());
        return 1 + static_cast<int>(std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
    }
    int LineOf(const pugi::xml_node& n) const { return LineOf(n.offset_debug()); }
    // Every check in the loader ends here, and the throw means callers may treat a failed check as
    // never returning.
    [[noreturn]] void Fail(const pugi::xml_node& n, const std::string& what) const {
        throw LayoutError(file_, LineOf(n), what);
    }
    const std::string& File() const { return file_; }

    // Each attribute on the node must match some listed name through SameName. An empty list means
    // the element takes no attributes at all, as <sql>, <line> and <datasets> do. The first
    // unknown attribute in document order is the one reported.
    void Allow(const pugi::xml_node& n, std::initializer_list<std::string_view> names) const {
        for (const pugi::xml_attribute& a : n.attributes()) {
            bool ok = false;
            for (std::string_view name : names) ok = ok || SameName(a.name(), name);
            if (!ok) Fail(n, "atributo desconocido \"" + std::string(a.name()) + "\" en <" + n.name() + ">");
        }
    }
    // Returns the first matching attribute's value, and the default only when the attribute is
    // absent. A present but empty attribute gives "", which is why callers use Has when the two
    // cases differ.
    std::string Text(const pugi::xml_node& n, std::string_view attr, std::string def = {}) const {
        for (const pugi::xml_attribute& a : n.attributes())
            if (SameName(a.name(), attr)) return a.value();
        return def;
    }
    bool Has(const pugi::xml_node& n, std::string_view attr) const {
        for (const pugi::xml_attribute& a : n.attributes())
            if (SameName(a.name(), attr)) return true;
        return false;
    }
    // Checks presence only, so an empty value passes. BuildDataset therefore checks for an empty
    // name itself.
    std::string Required(const pugi::xml_node& n, std::string_view attr) const {
        if (!Has(n, attr)) Fail(n, "falta el atributo \"" + std::string(attr) + "\" en <" + n.name() + ">");
        return Text(n, attr);
    }
    // An absent attribute returns the default without any range check, so callers can spot a
    // default that lies outside [lo, hi], as BuildPage does with width 0. The whole string must
    // parse, so "12mm" or " 12" fails. With hi 200, size="250" is out of range.
    double Number(const pugi::xml_node& n, std::string_view attr, double def, double lo = 0, double hi = 1e6) const {
        if (!Has(n, attr)) return def;
        std::string s = Text(n, attr);
        double d = 0;
        auto res = std::from_chars(s.data(), s.data() + s.size(), d);
        if (res.ec != std::errc() || res.ptr != s.data() + s.size())
            Fail(n, "el atributo \"" + std::string(attr) + "\" debe ser un número: \"" + s + "\"");
        // from_chars reads "nan" and "inf": a height of NaN passed every range check below and
        // the page loop never ended.
        if (!std::isfinite(d))
            Fail(n, "el atributo \"" + std::string(attr) + "\" debe ser un número finito: \"" + s + "\"");
        // The bounds are inclusive. Callers give lo and hi in the attribute's own unit, which is
        // mm for geometry.
        if (d < lo || d > hi)
            Fail(n, "el atributo \"" + std::string(attr) + "\" está fuera de rango: " + s);
        return d;
    }
    // Accepts true, 1, si or sí as true, and false, 0 or no as false, with the words compared
    // through SameName. Any other value fails, an empty string included.
    bool Bool(const pugi::xml_node& n, std::string_view attr, bool def) const {
        if (!Has(n, attr)) return def;
        std::string s = Text(n, attr);
        if (SameName(s, "true") || s == "1" || SameName(s, "si") || SameName(s, "sí")) return true;
        if (SameName(s, "false") || s == "0" || SameName(s, "no")) return false;
        Fail(n, "el atributo \"" + std::string(attr) + "\" debe ser true o false: \"" + s + "\"");
    }
    // The first pair whose name matches wins. When none matches, the error lists every allowed
    // name in table order, e.g. "left, center, right" for align.
    template <class E>
    E Choice(const pugi::xml_node& n, std::string_view attr, E def,
             std::initializer_list<std::pair<std::string_view, E>> choices) const {
        if (!Has(n, attr)) return def;
        std::string s = Text(n, attr);
        for (auto& [name, value] : choices)
            if (SameName(name, s)) return value;
        std::string list;
        for (auto& c : choices) list += (list.empty() ? "" : ", ") + std::string(c.first);
        Fail(n, "valor \"" + s + "\" no válido para \"" + std::string(attr) + "\" (" + list + ")");
    }
    // Parses the expression only to validate it and throws the result away; the item keeps the
    // text. A parse error is reported at the element's line rather than at a position inside the
    // expression.
    void CheckExpression(const pugi::xml_node& n, const std::string& text) const {
        try {
            (void)Expression::Parse(text);
        } catch (const ExpressionError& e) {
            Fail(n, e.what());
        }
    }

private:
    std::string_view text_;
    std::string file_;
};

// Shared by every builder. Its single name set spans datasets, bands and items, so a band and an
// item may not share a name either.
struct Context {
    const Reader& r;
    Report& report;
    std::set<std::string> names;  // folded names already used

    // Empty names are skipped, so any number of unnamed items may coexist. Names that fold to the
    // same form collide.
    void Name(const pugi::xml_node& n, const std::string& name) {
        if (name.empty()) return;
        if (!names.insert(FoldName(name)).second) r.Fail(n, "el nombre \"" + name + "\" está repetido");
    }
};

// The attributes every item kind accepts. CommonItem reads each of them, and builders add their
// own through AllowItem.
constexpr std::string_view kItemAttrs[] = {
    "name", "left", "top", "width", "height", "font", "size", "bold", "italic", "align",
    "visible", "autosize", "wordwrap", "shrink"};

// Works like Reader::Allow over the common list plus the kind's own extras. The combined list is
// rebuilt on every call.
void AllowItem(const Reader& r, const pugi::xml_node& n, std::initializer_list<std::string_view> more) {
    std::vector<std::string_view> all(std::begin(kItemAttrs), std::end(kItemAttrs));
    all.insert(all.end(), more.begin(), more.end());
    for (const pugi::xml_attribute& a : n.attributes()) {
        bool ok = std::any_of(all.begin(), all.end(), [&](std::string_view s) { return SameName(a.name(), s); });
        if (!ok) r.Fail(n, "atributo desconocido \"" + std::string(a.name()) + "\" en <" + n.name() + ">");
    }
}

// Defaults are position 0,0, width 0, height 4.5, "DejaVu Sans" at size 10 (allowed 1 to 200),
// left alignment and visible. The line is stored for later engine messages. The name is registered
// last, so a bad attribute is reported before a duplicate name.
void CommonItem(Context& c, const pugi::xml_node& n, Item& item) {
    const Reader& r = c.r;
    item.Left = r.Number(n, "left", 0);
    item.Top = r.Number(n, "top", 0);
    item.Width = r.Number(n, "width", 0);
    item.Height = r.Number(n, "height", 4.5);
    item.TextFont.family = r.Text(n, "font", "DejaVu Sans");
    item.TextFont.size = r.Number(n, "size", 10, 1, 200);
    item.TextFont.bold = r.Bool(n, "bold", false);
    item.TextFont.italic = r.Bool(n, "italic", false);
    item.Alignment = r.Choice(n, "align", Align::Left,
                              {{"left", Align::Left}, {"center", Align::Center}, {"right", Align::Right}});
    item.Visible = r.Bool(n, "visible", true);
    item.AutoSize = r.Bool(n, "autosize", false);
    item.WordWrap = r.Bool(n, "wordwrap", false);
    item.ShrinkToFit = r.Bool(n, "shrink", false);
    item.Line = r.LineOf(n);
    c.Name(n, item.Name());
}

// An absent mask gives an empty string.
std::string MaskOf(const Reader& r, const pugi::xml_node& n) { return r.Text(n, "mask"); }

// A caption attribute wins over the element's text even when it is empty, because Has is tested
// rather than emptiness. Without the attribute, the text inside <label> becomes the caption.
std::unique_ptr<Item> BuildLabel(Context& c, const pugi::xml_node& n) {
    AllowItem(c.r, n, {"caption"});
    auto item = std::make_unique<Label>(c.r.Text(n, "name"));
    CommonItem(c, n, *item);
    item->SetCaption(c.r.Has(n, "caption") ? c.r.Text(n, "caption") : std::string(n.text().get()));
    return item;
}

// The dataset may be omitted and is then stored as empty. field must be present but may be empty,
// which per DataField prints nothing.
std::unique_ptr<Item> BuildField(Context& c, const pugi::xml_node& n) {
    AllowItem(c.r, n, {"dataset", "field", "mask"});
    auto item = std::make_unique<DataField>(c.r.Text(n, "name"));
    CommonItem(c, n, *item);
    item->SetField(c.r.Text(n, "dataset"), c.r.Required(n, "field"));
    item->SetDisplayMask(MaskOf(c.r, n));
    return item;
}

// The expression is validated before it is stored. reset defaults to report, so the aggregates run
// over the whole report unless group or page is given.
std::unique_ptr<Item> BuildExpr(Context& c, const pugi::xml_node& n) {
    AllowItem(c.r, n, {"expression", "mask", "reset"});
    auto item = std::make_unique<ExprItem>(c.r.Text(n, "name"));
    CommonItem(c, n, *item);
    std::string text = c.r.Required(n, "expression");
    c.r.CheckExpression(n, text);
    item->SetExpression(text);
    item->SetDisplayMask(MaskOf(c.r, n));
    item->Reset = c.r.Choice(n, "reset", ResetKind::Report,
                             {{"group", ResetKind::Group}, {"page", ResetKind::Page}, {"report", ResetKind::Report}});
    return item;
}

// kind defaults to the page number. The prefix is stored as written and may be empty.
std::unique_ptr<Item> BuildSystem(Context& c, const pugi::xml_node& n) {
    AllowItem(c.r, n, {"kind", "mask", "prefix"});
    auto item = std::make_unique<SystemData>(c.r.Text(n, "name"));
    CommonItem(c, n, *item);
    item->What = c.r.Choice(n, "kind", SystemKind::PageNumber,
                            {{"pagenumber", SystemKind::PageNumber}, {"pagecount", SystemKind::PageCount},
                             {"date", SystemKind::Date}, {"time", SystemKind::Time},
                             {"datetime", SystemKind::DateTime}});
    item->Prefix = c.r.Text(n, "prefix");
    item->SetDisplayMask(MaskOf(c.r, n));
    return item;
}

// The pen width is limited to 0 to 20 and defaults to 0.2, the same as Shape's own default.
std::unique_ptr<Item> BuildShape(Context& c, const pugi::xml_node& n) {
    AllowItem(c.r, n, {"kind", "pen", "filled"});
    auto item = std::make_unique<Shape>(c.r.Text(n, "name"));
    CommonItem(c, n, *item);
    item->Form = c.r.Choice(n, "kind", ShapeKind::Rectangle,
                            {{"rectangle", ShapeKind::Rectangle}, {"hline", ShapeKind::HorizontalLine},
                             {"vline", ShapeKind::VerticalLine}});
    item->PenWidth = c.r.Number(n, "pen", 0.2, 0, 20);
    item->Filled = c.r.Bool(n, "filled", false);
    return item;
}

// A relative file is resolved against the layout's folder; FileName is set in ParseLayout before
// any builder runs. With FileName "reportes/ventas.xml", file="logo.png" becomes
// "reportes/logo.png". Nothing here checks that the file exists.
std::unique_ptr<Item> BuildImage(Context& c, const pugi::xml_node& n) {
    AllowItem(c.r, n, {"file"});
    auto item = std::make_unique<Image>(c.r.Text(n, "name"));
    CommonItem(c, n, *item);
    std::string file = c.r.Text(n, "file");
    if (!file.empty()) {
        std::filesystem::path p(file);
        if (p.is_relative()) p = std::filesystem::path(c.report.FileName).parent_path() / p;
        item->PictureFile = p.string();
    }
    return item;
}

// The symbology defaults to "CODE128". An unknown name fails and lists the names in the message.
// data is required and is validated as an expression, not stored as literal text.
std::unique_ptr<Item> BuildBarcode(Context& c, const pugi::xml_node& n) {
    AllowItem(c.r, n, {"symbology", "data", "showtext"});
    auto item = std::make_unique<BarcodeItem>(c.r.Text(n, "name"));
    CommonItem(c, n, *item);
    std::string sym = c.r.Text(n, "symbology", "CODE128");
    auto s = SymbologyFromName(sym);
    if (!s) c.r.Fail(n, "simbología desconocida \"" + sym + "\" (EAN13, EAN8, UPCA, CODE128, CODE39, ITF, QR)");
    item->Code = *s;
    item->DataExpression = c.r.Required(n, "data");
    c.r.CheckExpression(n, item->DataExpression);
    item->ShowText = c.r.Bool(n, "showtext", true);
    return item;
}

using ItemBuilder = std::unique_ptr<Item> (*)(Context&, const pugi::xml_node&);

// Pairs a tag with the function that builds that item kind.
struct ItemTag {
    std::string_view tag;
    ItemBuilder build;
};

// The whole item vocabulary: BuildBand searches this table for every child element, so a new item
// kind needs only its builder and an entry here.
constexpr ItemTag kItemTags[] = {
    {"label", BuildLabel},   {"field", BuildField}, {"expr", BuildExpr},       {"sysdata", BuildSystem},
    {"shape", BuildShape},   {"image", BuildImage}, {"barcode", BuildBarcode},
};

// Accepts the attributes common to all bands plus the kind's extras. keepwithnext and
// keepwithprevious are read for every band but pass the attribute check only where the caller
// lists them, so elsewhere they stay false. The band's name is registered before its items' names.
// Text and comment children are skipped, and every element child must be an item tag.
Band* BuildBand(Context& c, const pugi::xml_node& n, BandKind kind, std::initializer_list<std::string_view> extra = {}) {
    const Reader& r = c.r;
    std::vector<std::string_view> allowed = {"name", "height", "enabled", "printifempty", "newpage", "printwhen"};
    allowed.insert(allowed.end(), extra.begin(), extra.end());
    for (const pugi::xml_attribute& a : n.attributes())
        if (std::none_of(allowed.begin(), allowed.end(), [&](std::string_view s) { return SameName(s, a.name()); }))
            r.Fail(n, "atributo desconocido \"" + std::string(a.name()) + "\" en <" + n.name() + ">");
    auto band = std::make_unique<Band>(kind, r.Text(n, "name"));
    c.Name(n, band->Name());
    band->Height = r.Number(n, "height", 0, 0, 5000);
    band->Enabled = r.Bool(n, "enabled", true);
    band->PrintIfEmpty = r.Bool(n, "printifempty", false);
    band->ForceNewPage = r.Bool(n, "newpage", false);
    band->KeepWithNext = r.Bool(n, "keepwithnext", false);
    band->KeepWithPrevious = r.Bool(n, "keepwithprevious", false);
    band->PrintWhen = r.Text(n, "printwhen");
    // An empty printwhen is not parsed, meaning the band has no condition.
    if (!band->PrintWhen.empty()) r.CheckExpression(n, band->PrintWhen);
    band->Line = r.LineOf(n);
    for (const pugi::xml_node& child : n.children()) {
        if (child.type() != pugi::node_element) continue;
        const ItemTag* tag = nullptr;
        for (const ItemTag& t : kItemTags)
            if (SameName(t.tag, child.name())) tag = &t;
        if (!tag) r.Fail(child, "elemento desconocido <" + std::string(child.name()) + "> en una banda");
        band->Items().push_back(tag->build(c, child));
    }
    // The report takes ownership, and the pointer returned comes from the report's own reference
    // to the stored band.
    return &c.report.AddBand(std::move(band));
}

// slot is one of the Report's single-band pointers. If it is already set, a second element of that
// kind is an error and the first stays in place.
void Once(Context& c, const pugi::xml_node& n, Band*& slot, BandKind kind,
          std::initializer_list<std::string_view> extra = {}) {
    if (slot) c.r.Fail(n, "la banda <" + std::string(n.name()) + "> aparece dos veces");
    slot = BuildBand(c, n, kind, extra);
}

// A group needs an expression and may have at most one <header> and at most one <footer>, both
// optional. Groups are appended to the report in document order once their bands are built.
void BuildGroup(Context& c, const pugi::xml_node& n) {
    c.r.Allow(n, {"name", "expression"});
    Group g;
    g.name = c.r.Text(n, "name");
    g.expression = c.r.Required(n, "expression");
    c.r.CheckExpression(n, g.expression);
    g.line = c.r.LineOf(n);
    for (const pugi::xml_node& child : n.children()) {
        if (child.type() != pugi::node_element) continue;
        if (SameName(child.name(), "header")) {
            if (g.header) c.r.Fail(child, "el grupo ya tiene <header>");
            g.header = BuildBand(c, child, BandKind::GroupHeader, {"keepwithnext"});
        } else if (SameName(child.name(), "footer")) {
            if (g.footer) c.r.Fail(child, "el grupo ya tiene <footer>");
            g.footer = BuildBand(c, child, BandKind::GroupFooter, {"keepwithprevious"});
        } else {
            c.r.Fail(child, "elemento desconocido <" + std::string(child.name()) + "> en <group>");
        }
    }
    c.report.Groups.push_back(std::move(g));
}

// The dataset must already be declared, which holds because <datasets> must come before <bands>,
// and its master must be the main dataset. Each of header, detail and footer may appear once, a
// repeat falls to the error, and <detail> is required.
void BuildSubDetail(Context& c, const pugi::xml_node& n) {
    c.r.Allow(n, {"dataset"});
    SubDetailSection s;
    s.dataset = c.r.Required(n, "dataset");
    Dataset* ds = c.report.FindDataset(s.dataset);
    if (!ds) c.r.Fail(n, "el conjunto de datos \"" + s.dataset + "\" no está declarado");
    // When <bands> has no dataset, the main name is empty, so any subdetail fails here.
    if (ds->MasterName().empty() || !SameName(ds->MasterName(), c.report.MainDatasetName))
        c.r.Fail(n, "el conjunto de datos \"" + s.dataset + "\" debe tener como maestro a \"" +
                        c.report.MainDatasetName + "\"");
    for (const pugi::xml_node& child : n.children()) {
        if (child.type() != pugi::node_element) continue;
        if (SameName(child.name(), "header") && !s.header) s.header = BuildBand(c, child, BandKind::SubDetailHeader, {"keepwithnext"});
        else if (SameName(child.name(), "detail") && !s.detail) s.detail = BuildBand(c, child, BandKind::SubDetail);
        else if (SameName(child.name(), "footer") && !s.footer) s.footer = BuildBand(c, child, BandKind::SubDetailFooter, {"keepwithprevious"});
        else c.r.Fail(child, "elemento <" + std::string(child.name()) + "> no válido o repetido en <subdetail>");
    }
    if (!s.detail) c.r.Fail(n, "falta <detail> en <subdetail>");
    c.report.SubDetails.push_back(std::move(s));
}

// The main dataset is set before the children are read, so BuildSubDetail can check masters
// against it. The single bands may appear in any order, while groups and subdetails keep document
// order.
void BuildBands(Context& c, const pugi::xml_node& n) {
    c.r.Allow(n, {"dataset"});
    c.report.MainDatasetName = c.r.Text(n, "dataset");
    if (!c.report.MainDatasetName.empty() && !c.report.FindDataset(c.report.MainDatasetName))
        c.r.Fail(n, "el conjunto de datos \"" + c.report.MainDatasetName + "\" no está declarado");
    Report& rep = c.report;
    for (const pugi::xml_node& child : n.children()) {
        if (child.type() != pugi::node_element) continue;
        std::string tag = FoldName(child.name());
        if (tag == "title") Once(c, child, rep.Title, BandKind::Title);
        else if (tag == "pageheader") Once(c, child, rep.PageHeader, BandKind::PageHeader);
        else if (tag == "columnheader") Once(c, child, rep.ColumnHeader, BandKind::ColumnHeader);
        else if (tag == "group") BuildGroup(c, child);
        else if (tag == "detail") Once(c, child, rep.Detail, BandKind::Detail, {"keepwithnext"});
        else if (tag == "subdetail") BuildSubDetail(c, child);
        else if (tag == "summary") Once(c, child, rep.Summary, BandKind::Summary, {"keepwithprevious"});
        else if (tag == "pagefooter") Once(c, child, rep.PageFooter, BandKind::PageFooter);
        else c.r.Fail(child, "elemento desconocido <" + std::string(child.name()) + "> en <bands>");
    }
    // Checked only after all children are read, so a layout with just a title and a summary needs
    // no dataset.
    if ((rep.Detail || !rep.Groups.empty()) && rep.MainDatasetName.empty())
        c.r.Fail(n, "<bands> necesita el atributo \"dataset\" para la banda de detalle");
}

// A named paper size in millimetres, portrait.
struct PaperSize {
    std::string_view name;
    double width, height;
};
// Searched with SameName against the page's size attribute.
constexpr PaperSize kPapers[] = {{"A4", 210, 297}, {"Letter", 215.9, 279.4}, {"Legal", 215.9, 355.6}, {"A5", 148, 210}};

// A named size fixes width and height, and "custom" takes them from attributes. Orientation is
// swapped before the margins are checked, so the margins are measured against the final sheet. On
// A4 portrait, left+right = 210 fails because nothing would be left.
void BuildPage(Context& c, const pugi::xml_node& n) {
    const Reader& r = c.r;
    r.Allow(n, {"size", "width", "height", "orientation", "left", "top", "right", "bottom", "continuous",
                "columns", "lineheight"});
    PageSetup& p = c.report.Page;
    p.size = r.Text(n, "size", "A4");
    const PaperSize* paper = nullptr;
    for (const PaperSize& ps : kPapers)
        if (SameName(ps.name, p.size)) paper = &ps;
    if (paper) {
        p.width = paper->width;
        p.height = paper->height;
    } else if (SameName(p.size, "custom")) {
        p.width = r.Number(n, "width", 0, 10, 5000);
        p.height = r.Number(n, "height", 0, 10, 50000);
        // A given width must be at least 10, so 0 here can only mean the attribute was absent.
        if (p.width == 0) r.Fail(n, "una página \"custom\" necesita \"width\"");
        // A custom page without a height gets 297.
        if (p.height == 0) p.height = 297;
    } else {
        r.Fail(n, "tamaño de página desconocido \"" + p.size + "\" (A4, Letter, Legal, A5, custom)");
    }
    p.orientation = r.Choice(n, "orientation", Orientation::Portrait,
                             {{"portrait", Orientation::Portrait}, {"landscape", Orientation::Landscape}});
    if (p.orientation == Orientation::Landscape) std::swap(p.width, p.height);
    p.marginLeft = r.Number(n, "left", 10, 0, 500);
    p.marginTop = r.Number(n, "top", 10, 0, 500);
    p.marginRight = r.Number(n, "right", 10, 0, 500);
    p.marginBottom = r.Number(n, "bottom", 10, 0, 500);
    if (p.marginLeft + p.marginRight >= p.width || p.marginTop + p.marginBottom >= p.height)
        r.Fail(n, "los márgenes no dejan espacio en la página");
    p.continuous = r.Bool(n, "continuous", false);
    // The value is truncated toward zero, so "2.7" gives 2 columns.
    p.columns = static_cast<int>(r.Number(n, "columns", 0, 0, 1000));
    // The default is one sixth of an inch, about 4.233 mm.
    p.lineHeight = r.Number(n, "lineheight", 25.4 / 6, 0.5, 100);
    // PageMode is always the opposite of continuous.
    c.report.PageMode = !p.continuous;
}

// type defaults to string.
ParamType ParamTypeOf(const Reader& r, const pugi::xml_node& n) {
    return r.Choice(n, "type", ParamType::String,
                    {{"string", ParamType::String}, {"integer", ParamType::Integer}, {"float", ParamType::Float},
                     {"date", ParamType::Date}, {"boolean", ParamType::Boolean}});
}

// <query> and <table> share name, database, session and master, and only <table> takes table and
// index. The name must be non-empty and joins the shared name set. Any master must be declared
// earlier in the file, so dataset order matters.
void BuildDataset(Context& c, const pugi::xml_node& n, DatasetFactory& factory) {
    const Reader& r = c.r;
    DatasetDef def;
    def.line = r.LineOf(n);
    bool query = SameName(n.name(), "query");
    if (query) {
        r.Allow(n, {"name", "database", "session", "master"});
        def.kind = DatasetKind::Query;
    } else {
        r.Allow(n, {"name", "database", "session", "table", "index", "master"});
        def.kind = DatasetKind::Table;
        def.tableName = r.Text(n, "table");
        def.indexName = r.Text(n, "index");
    }
    def.name = r.Required(n, "name");
    if (def.name.empty()) r.Fail(n, "el conjunto de datos necesita un nombre");
    c.Name(n, def.name);
    def.databaseName = r.Text(n, "database");
    def.sessionName = r.Text(n, "session");
    def.master = r.Text(n, "master");
    if (!def.master.empty() && !c.report.FindDataset(def.master))
        r.Fail(n, "el maestro \"" + def.master + "\" debe declararse antes que \"" + def.name + "\"");
    for (const pugi::xml_node& child : n.children()) {
        if (child.type() != pugi::node_element) continue;
        std::string tag = FoldName(child.name());
        // <sql> and <param> are accepted only inside <query>; inside <table> they fall to the
        // unknown-element error.
        if (tag == "sql" && query) {
            r.Allow(child, {});
            for (const pugi::xml_node& line : child.children()) {
                if (line.type() != pugi::node_element) continue;
                if (!SameName(line.name(), "line")) r.Fail(line, "dentro de <sql> sólo van elementos <line>");
                r.Allow(line, {});
                // Each <line> adds one SQL line, and several <sql> elements keep appending to the
                // same list.
                def.sql.emplace_back(line.text().get());
            }
        } else if (tag == "param" && query) {
            r.Allow(child, {"name", "type", "value"});
            Param p;
            p.name = r.Required(child, "name");
            p.type = ParamTypeOf(r, child);
            // Without a value attribute, SetValue is never called.
            if (r.Has(child, "value")) p.SetValue(r.Text(child, "value"));
            def.params.push_back(std::move(p));
        } else if (tag == "link") {
            r.Allow(child, {"detail", "master"});
            if (def.master.empty()) r.Fail(child, "<link> sin atributo \"master\" en el conjunto de datos");
            def.links.push_back({r.Required(child, "detail"), r.Required(child, "master")});
        } else {
            r.Fail(child, "elemento desconocido <" + std::string(child.name()) + "> en <" + n.name() + ">");
        }
    }
    // A dataset with a master needs at least one <link>, and a <link> without a master already
    // failed above.
    if (!def.master.empty() && def.links.empty()) r.Fail(n, "un detalle necesita al menos un <link>");
    // Any std::exception from the factory becomes a LayoutError at the dataset's line.
    try {
        c.report.AddDataset(factory.Create(def));
    } catch (const std::exception& e) {
        r.Fail(n, e.what());
    }
}

}  // namespace

// An exact path wins. Otherwise the folder, or "." for a bare name, is scanned for a file whose
// name matches through SameName, and the first match in directory order is returned. A bare name
// gives back a bare name. Any filesystem error ends the search with an empty string.
std::string FindLayoutFile(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p(path);
    if (fs::is_regular_file(p, ec)) return p.string();
    fs::path dir = p.parent_path().empty() ? fs::path(".") : p.parent_path();
    std::string wanted = p.filename().string();
    // Only the file name is matched ignoring case; the folder is the caller's.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && SameName(it->path().filename().string(), wanted))
            return (p.parent_path().empty() ? it->path().filename() : it->path()).string();
    return {};
}

// Bad XML is reported at the offset pugixml gives. The root must be <report>, and units may only
// be "mm".
std::unique_ptr<Report> ParseLayout(std::string_view xml, const std::string& file, DatasetFactory& factory) {
    Reader r(xml, file);
    pugi::xml_document doc;
    pugi::xml_parse_result res = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!res) throw LayoutError(file, r.LineOf(res.offset), std::string("XML mal formado: ") + res.description());
    pugi::xml_node root = doc.document_element();
    if (!SameName(root.name(), "report")) throw LayoutError(file, r.LineOf(root), "el elemento raíz debe ser <report>");
    r.Allow(root, {"name", "printifempty", "units"});
    if (r.Has(root, "units") && !SameName(r.Text(root, "units"), "mm"))
        r.Fail(root, "la única unidad admitida es \"mm\"");

    auto report = std::make_unique<Report>();
    report->FileName = file;
    // Without a name attribute, the report takes the file's stem, so "ventas.xml" gives "ventas".
    report->Name = r.Text(root, "name", std::filesystem::path(file).stem().string());
    report->PrintIfEmpty = r.Bool(root, "printifempty", true);
    // The Context holds references to the Reader and the Report, both of which live until this
    // function returns.
    Context c{r, *report, {}};
    // <page> may appear at most once, <bands> exactly once, and <datasets> any number of times but
    // before <bands>. Without a <page>, BuildPage never runs and the Report keeps the Page it was
    // constructed with.
    bool sawPage = false, sawBands = false;
    for (const pugi::xml_node& child : root.children()) {
        if (child.type() != pugi::node_element) continue;
        std::string tag = FoldName(child.name());
        if (tag == "page") {
            if (sawPage) r.Fail(child, "<page> aparece dos veces");
            sawPage = true;
            BuildPage(c, child);
        } else if (tag == "datasets") {
            if (sawBands) r.Fail(child, "<datasets> debe ir antes de <bands>");
            r.Allow(child, {});
            for (const pugi::xml_node& d : child.children()) {
                if (d.type() != pugi::node_element) continue;
                if (!SameName(d.name(), "query") && !SameName(d.name(), "table"))
                    r.Fail(d, "elemento desconocido <" + std::string(d.name()) + "> en <datasets>");
                BuildDataset(c, d, factory);
            }
        } else if (tag == "bands") {
            if (sawBands) r.Fail(child, "<bands> aparece dos veces");
            sawBands = true;
            BuildBands(c, child);
        } else {
            r.Fail(child, "elemento desconocido <" + std::string(child.name()) + "> en <report>");
        }
    }
    if (!sawBands) r.Fail(root, "falta el elemento <bands>");
    return report;
}

// The file found is read whole in binary mode and parsed under its found name, so error messages
// and relative image paths use the real path.
std::unique_ptr<Report> LoadLayout(const std::string& path, DatasetFactory& factory) {
    std::string found = FindLayoutFile(path);
    if (found.empty()) throw LayoutError(path, 0, "no existe el archivo del reporte");
    std::ifstream in(found, std::ios::binary);
    if (!in) throw LayoutError(found, 0, "no es posible leer el archivo del reporte");
    std::ostringstream text;
    text << in.rdbuf();
    return ParseLayout(text.str(), found, factory);
}

}  // namespace report
