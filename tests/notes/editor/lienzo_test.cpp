// What the editor draws: items in the cells where the ticket prints them (columns from Left as
// the engine counts them, amounts flush right up to where the ticket ends them), and the
// sample note printed by the engine, or the reason it cannot be.
#include "notes/editor/lienzo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace notix::editor {
namespace {

// The text shape drawn for the only item of the detail section.
vcl::TTrazo TextoDe(const TDocumento& d) {
    for (const auto& t : DibujarSeccion(d, TSeccion::Detalle))
        if (t.tipo == vcl::TTrazo::Texto) return t;
    ADD_FAILURE() << "no text drawn";
    return {};
}

TEST(Lienzo, ItemsAreDrawnInTheCellsTheTicketPrintsThem) {
    struct Case {
        const char* why;
        TTipoElemento tipo;
        const char* campo;
        int left, width;
        int x, fin;  // where the text starts (left) or ends (flush right), in design units
        bool derecha;
    };
    const Case kCases[] = {
        {"column 0", TTipoElemento::Texto, "", 0, 100, 0, 0, false},
        {"odd Left past 0 takes the next column", TTipoElemento::Texto, "", 31, 100, 40, 0, false},
        {"even Left", TTipoElemento::Texto, "", 32, 100, 30, 0, false},
        {"a header amount ends one cell past its width", TTipoElemento::Campo, "SubTotal", 280, 110, 280, 400, true},
        {"a line total ends at its width", TTipoElemento::Campo, "TPartida", 300, 100, 300, 400, true},
        {"another field prints from its column", TTipoElemento::Campo, "Descripcion", 60, 230, 60, 0, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.why);
        TDocumento d;
        int id = d.Insertar(TSeccion::Detalle, c.tipo, c.left, 0, c.campo, c.campo);
        d.SetLimites(id, c.left, 0, c.width, 17);
        vcl::TTrazo t = TextoDe(d);
        EXPECT_EQ(t.x, c.x);
        EXPECT_EQ(t.derecha, c.derecha);
        if (c.derecha) {
            EXPECT_EQ(t.x + t.ancho, c.fin);
        }
        EXPECT_EQ(t.celda, kCelda);
    }
}

TEST(Lienzo, TheSampleIsWhatTheEnginePrintsOrWhyItCannot) {
    TNtaDatos datos;
    DatosDeMuestra(datos);
    TDocumento d;
    int id = d.Insertar(TSeccion::Detalle, TTipoElemento::Campo, 0, 0, "TPartida", "TPartida");
    d.SetLimites(id, 0, 0, 100, 17);
    std::vector<std::string> lineas = LineasDeMuestra(d, datos);
    ASSERT_EQ(lineas.size(), 6u);  // the company line, a blank one, four rows
    EXPECT_EQ(lineas[2], "   $179.00");
    EXPECT_EQ(lineas[5], "   $966.96");

    // The amount in words of a text that is no number: the engine's reason, not a crash.
    datos.PorNombre("Letras").SetAsString("mil");
    d.Insertar(TSeccion::Pie, TTipoElemento::Campo, 0, 0, "Letras", "Letras");
    lineas = LineasDeMuestra(d, datos);
    ASSERT_EQ(lineas.size(), 1u);
    EXPECT_TRUE(lineas[0].starts_with("No se puede mostrar la nota: ")) << lineas[0];
}

std::vector<vcl::TTrazo> DeColor(const std::vector<vcl::TTrazo>& trazos, int color) {
    std::vector<vcl::TTrazo> out;
    for (const auto& t : trazos)
        if (t.pluma == color || t.relleno == color) out.push_back(t);
    return out;
}

// "0123456789ABC" 100 wide printed "0123456789A" (its cells and one more), but was drawn
// clipped to its box as "0123456789", so "NEXT" beside it seemed to follow at once.
TEST(Lienzo, ATextTheTicketCutsIsDrawnAsItPrintsWithTheCutMarked) {
    struct Case {
        const char* why;
        std::optional<bool> wordWrap;
        const char* dibujado;
        bool corte;
    };
    const Case kCases[] = {
        {"cut to its cells and one more", false, "0123456789A", true},
        {"wrapped: printed whole", true, "0123456789ABC", false},
        {"nothing stored: the ticket wraps it", std::nullopt, "0123456789ABC", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.why);
        TDocumento d;
        int id = d.Insertar(TSeccion::Detalle, TTipoElemento::Texto, 0, 0);
        d.Editar(id, [&](TElemento& e) {
            e.SetCaption("0123456789ABC");
            e.SetLimites(0, 0, 100, 17);
        });
        vcl::stream::Component imagen = d.Buscar(id)->Imagen();
        imagen.properties.erase(std::remove_if(imagen.properties.begin(), imagen.properties.end(),
                                               [](const auto& p) { return p.name == "WordWrap"; }),
                                imagen.properties.end());
        if (c.wordWrap) imagen.Set("WordWrap", vcl::stream::Value::Bool(*c.wordWrap));
        d.ReemplazarSeccion(TSeccion::Detalle, {imagen});
        const vcl::TTrazo t = TextoDe(d);
        EXPECT_EQ(t.texto, c.dibujado);
        EXPECT_EQ(t.ancho, static_cast<int>(std::string(c.dibujado).size()) * kCelda) << "its cells, past the box";
        const auto cortes = DeColor(DibujarSeccion(d, TSeccion::Detalle), kColorCorte);
        ASSERT_EQ(cortes.size(), c.corte ? 1u : 0u);
        if (c.corte) {
            EXPECT_EQ(cortes[0].x, 110);
        }
    }
}

// "€" and curly quotes print as "?" on a CP850 printer, yet were shown as they are.
TEST(Lienzo, CharactersThePrintersCodePageLacksAreMarkedOnTheSurfaceAndInTheSample) {
    struct Case {
        text::CodePage pagina;
        std::vector<int> celdas;  // the marked cells
    };
    const Case kCases[] = {{text::CodePage::CP850, {1, 4, 6}}, {text::CodePage::CP858, {4, 6}},
                           {text::CodePage::CP1252, {}}};
    const std::string texto = "A€ñ “x”?";
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(text::CodePageName(c.pagina)));
        TDocumento d;
        int id = d.Insertar(TSeccion::Detalle, TTipoElemento::Texto, 20, 0);
        d.Editar(id, [&](TElemento& e) {
            e.SetCaption(texto);
            e.SetLimites(20, 0, 200, 17);
        });
        std::vector<int> enSeccion, enMuestra;
        for (const auto& t : DeColor(DibujarSeccion(d, TSeccion::Detalle, c.pagina), kColorFalta))
            enSeccion.push_back((t.x - 20) / kCelda);
        for (const auto& t : DeColor(DibujarMuestra({texto}, 40, c.pagina), kColorFalta))
            enMuestra.push_back((t.x - 8) / kCeldaMuestra);
        EXPECT_EQ(enSeccion, c.celdas);
        EXPECT_EQ(enMuestra, c.celdas);
    }
}

TEST(Lienzo, TheSampleRollIsAsWideAsThePaperWithItsEdgeWhereLinesRunPast) {
    const auto corto = DibujarMuestra({"12345"}, 10);
    EXPECT_EQ(corto[1].ancho, 10 * kCeldaMuestra + 16) << "the roll";
    EXPECT_TRUE(DeColor(corto, kColorBorde).empty());
    const auto largo = DibujarMuestra({"123456789012345"}, 10);
    EXPECT_EQ(largo[1].ancho, 10 * kCeldaMuestra + 16);
    const auto borde = DeColor(largo, kColorBorde);
    ASSERT_EQ(borde.size(), 1u);
    EXPECT_EQ(borde[0].x, 8 + 10 * kCeldaMuestra);
}

TEST(Lienzo, TheHeaderShowsTheCompanyLineAndLinesSplitByTheirTopAreMarked) {
    TDocumento d;
    bool razon = false;
    for (const auto& t : DibujarSeccion(d, TSeccion::Encabezado))
        razon |= t.tipo == vcl::TTrazo::Texto && t.texto.find("RazonSocial") != std::string::npos;
    EXPECT_TRUE(razon) << "the line the ticket prints first in every header";
    EXPECT_TRUE(DeColor(DibujarSeccion(d, TSeccion::Detalle), kColorAviso).empty());

    // One line moved a pixel down prints as two.
    const int a = d.Insertar(TSeccion::Detalle, TTipoElemento::Texto, 0, 20);
    const int b = d.Insertar(TSeccion::Detalle, TTipoElemento::Texto, 200, 20);
    d.SetLimites(a, 0, 20, 100, 17);
    d.SetLimites(b, 200, 20, 100, 17);
    EXPECT_TRUE(DeColor(DibujarSeccion(d, TSeccion::Detalle), kColorAviso).empty());
    d.SetLimites(b, 200, 21, 100, 17);
    const auto avisos = DeColor(DibujarSeccion(d, TSeccion::Detalle), kColorAviso);
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0].x, 197);
}

}  // namespace
}  // namespace notix::editor
