// Every text the shipped sheet layouts print shows whole and apart: each label's caption, and
// the widest text the dialogs or the data put into the items named below, measured with the
// renderer's own font metrics against the item's width; and no two texts of one line of a band
// run into each other. The 40-column rolls print in fixed pitch and are not measured here.
// Reading every layout: the layouts' own tests of loading are in each report's tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/3_report/layout.h"
#include "platform/3_report/memory_dataset.h"
#include "platform/3_report/render_pdf.h"

namespace {

namespace fs = std::filesystem;
using report::Item;

// A title of the 60 characters the title edits take, in capitals (wider than most titles).
constexpr const char* kTitulo60 = "INVENTARIO FÍSICO DE ABARROTES Y PERECEDEROS, TIENDA NORTE 2";
static_assert(std::char_traits<char>::length(kTitulo60) == 61, "60 characters, one of them two bytes");

// The widest text an item gets from a dialog or from the data ("*" for every layout).
struct Widest {
    const char* layout;
    const char* item;
    const char* text;
};
constexpr Widest kWidest[] = {
    {"*", "lblTitReporte", kTitulo60},          // the title edit
    {"*", "lblFecha", "30/septiembre/2026"},    // today, with the longest month's name
    {"RDispos", "fldDispo", "999"},             // the three-character key
    {"RDispos", "fldPuerto", "PARALELO"},
    {"RDispos", "fldNOMPUERTO", "LPT01"},
    {"RDispos", "fldBaudRate", "115200"},
    {"RDispos", "fldEntreNotas", "32767"},
    {"RLstPrec", "lblCabOtroPrecio", "Precio mínimo"},  // the dialog's longest price heading
};

// What an item prints at its widest: a label's caption, a page count, or the table above.
std::string TextOf(const std::string& layout, const Item& item) {
    for (const Widest& w : kWidest)
        if ((std::string(w.layout) == "*" || w.layout == layout) && item.Name() == w.item) return w.text;
    if (auto* l = dynamic_cast<const report::Label*>(&item)) return l->Caption();
    if (auto* e = dynamic_cast<const report::ExprItem*>(&item))
        if (e->ExpressionText().find("PAGENUMBER") != std::string::npos) return "Página 999 de 999";
    return {};
}

struct Placed {
    const Item* item;
    std::string text;
    double from, to;  // mm, where the text's ink lies across the band
};

TEST(LayoutTexts, EveryTextShowsWholeAndApart) {
    std::vector<std::string> faults;
    for (const auto& e : fs::directory_iterator(fs::path(RAZIR_SOURCE_DIR) / "layouts")) {
        if (e.path().extension() != ".QR2") continue;
        report::MemoryDatasetFactory factory;
        factory.Fallback([](const report::Dataset&) { return report::MemoryTable{}; });
        auto rep = report::LoadLayout(e.path().string(), factory);
        if (rep->Page.continuous) continue;
        const std::string name = e.path().stem().string();
        for (const auto& band : rep->Bands()) {
            std::vector<Placed> placed;
            for (const auto& itemPtr : band->Items()) {
                const Item& item = *itemPtr;
                const std::string text = TextOf(name, item);
                if (text.empty() || !item.Visible || item.AutoSize || item.WordWrap) continue;
                const double width = report::TextWidth(text, item.TextFont);
                const double room = item.ShrinkToFit ? item.Width / report::kSmallestShrink : item.Width;
                const std::string where = name + " " + band->Name() + " \"" + text + "\" (" + item.Name() + ")";
                if (width > room + 0.2)
                    faults.push_back(where + ": " + std::to_string(width) + " mm in " + std::to_string(item.Width));
                const double shown = std::min(width * (item.ShrinkToFit ? std::max(report::kSmallestShrink, item.Width / width) : 1.0), item.Width);
                double from = item.Left;
                if (item.Alignment == report::Align::Right) from = item.Left + item.Width - shown;
                else if (item.Alignment == report::Align::Center) from = item.Left + (item.Width - shown) / 2;
                // Blanks around a caption are no ink ("        Cajero").
                const double scale = shown / width;
                const size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
                const double lead = report::TextWidth(text.substr(0, first), item.TextFont) * scale;
                const double trail = report::TextWidth(text.substr(last + 1), item.TextFont) * scale;
                placed.push_back({&item, where, from + lead, from + shown - trail});
            }
            // Texts on one line: a blank's width (about 1 mm at 9 points) between them. Two
            // captions at one place are alternatives a dialog chooses between.
            for (size_t i = 0; i < placed.size(); ++i)
                for (size_t j = 0; j < placed.size(); ++j) {
                    const Item &a = *placed[i].item, &b = *placed[j].item;
                    if (i == j || a.Left == b.Left || std::abs(a.Top - b.Top) >= 1.5) continue;
                    if (placed[i].from <= placed[j].from && placed[j].from < placed[i].to + 0.8)
                        faults.push_back(placed[i].text + " touches " + placed[j].text);
                }
        }
    }
    std::sort(faults.begin(), faults.end());
    for (const auto& f : faults) ADD_FAILURE() << f;
}

// "Página 1 de 6" is one text: a page number right-aligned in one box and " de 6" in the next
// read "Página 1  de 6", the gap between the boxes added to the blank.
TEST(LayoutTexts, ThePageCountFollowsItsPageNumberInOneText) {
    for (const auto& e : fs::directory_iterator(fs::path(RAZIR_SOURCE_DIR) / "layouts")) {
        if (e.path().extension() != ".QR2") continue;
        report::MemoryDatasetFactory factory;
        factory.Fallback([](const report::Dataset&) { return report::MemoryTable{}; });
        auto rep = report::LoadLayout(e.path().string(), factory);
        for (const auto& band : rep->Bands())
            for (const auto& item : band->Items())
                if (auto* x = dynamic_cast<const report::ExprItem*>(item.get());
                    x && x->ExpressionText().find("PAGECOUNT") != std::string::npos) {
                    EXPECT_NE(x->ExpressionText().find("PAGENUMBER"), std::string::npos)
                        << e.path().filename() << ": " << x->ExpressionText();
                }
    }
}

}  // namespace
