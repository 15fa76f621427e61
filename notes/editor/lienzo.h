// What the editor shows, as plain shapes for a drawing surface: each section with its items
// drawn where the ticket prints them (fixed-pitch text in the printer's character cells), the
// selection with its resize grip, and the note the ticket printer would print from sample data.
// Not here: windows, pixels (a desktop driver paints the shapes) or the model's rules.
#pragma once

#include <string>
#include <vector>

#include "notes/editor/documento.h"
#include "notes/ntadatos.h"
#include "platform/1_text/codepage.h"
#include "platform/2_vcl/paintbox.h"

namespace notix::editor {

// Design units of one printed character: the ticket lays columns out in cells this wide.
inline constexpr int kCelda = 10;
// The grip at an item's lower right corner that resizes it.
inline constexpr int kAgarre = 5;

// The printed column of an item's Left, as the ticket computes it.
int ColumnaImpresa(int left);

// The marks that tell what the ticket does unlike what is drawn (0xBBGGRR): the end of a
// text the ticket cuts, the cells of characters the printer's code page lacks ("?" on paper),
// items that look on one line but print on two (or are pushed right by the text before them),
// the roll's edge.
inline constexpr int kColorCorte = 0x1C1CD0;
inline constexpr int kColorFalta = 0xB4B4FF;
inline constexpr int kColorAviso = 0x0080F0;
inline constexpr int kColorBorde = 0x4040D0;

// A section as shapes: its items, the header's built-in company line (printed whatever the
// format holds), the marks above, the selection.
std::vector<vcl::TTrazo> DibujarSeccion(const TDocumento& doc, TSeccion s,
                                        text::CodePage pagina = text::CodePage::CP850);
// A stored format on one page as wide as its paper, the sections one below the other, white
// with a dark shadow and a black border (the stored-formats dialog's "Muestra"); only one
// section when `limitado` names it.
std::vector<vcl::TTrazo> DibujarFormato(const TDocumento& doc, const TSeccion* limitado);
// True when (x, y) is on the resize grip of the item.
bool EnAgarre(const TElemento& e, int x, int y);

// The sample data of a note with every header field and detail column filled, plus the
// three fields that place the payment and tax lines ("FormasPago", "FormasPagoCompleto",
// "FormasImpuestos"), so a format can be drawn with any of them and previewed.
void DatosDeMuestra(TNtaDatos& datos);

// The note the ticket printer prints from `datos` with the format as it is now, one string a
// line. A format the engine refuses gives the reason as the only line.
std::vector<std::string> LineasDeMuestra(const TDocumento& doc, const TNtaDatos& datos);
// The lines on a paper roll `papel` characters wide: what runs past it is drawn beyond the
// roll's edge, characters the code page lacks are marked.
std::vector<vcl::TTrazo> DibujarMuestra(const std::vector<std::string>& lineas, int papel,
                                        text::CodePage pagina = text::CodePage::CP850);
// The characters the format's paper holds in a line.
int ColumnasDelPapel(const TDocumento& doc);
// Pixels of one preview character and line.
inline constexpr int kCeldaMuestra = 8;
inline constexpr int kLineaMuestra = 15;

}  // namespace notix::editor
