// Format images to layout items and back.
#include "notes/format.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/2_vcl/stream/writer.h"

namespace notix {

using vcl::stream::Component;
using vcl::stream::Value;

// Returns otherwise when the property is missing or holds neither an integer nor a floating value,
// such as a string or an identifier.
int EnteroDe(const Component& c, const char* name, int otherwise) {
    const Value* v = c.Find(name);
    if (!v) return otherwise;
    // Positions of any size are brought within int; the layout cuts them further.
    if (v->IsInteger())
        return static_cast<int>(std::clamp<std::int64_t>(v->integer, INT_MIN, INT_MAX));
    // A floating value is clamped before the cast, because converting an out-of-range value to int
    // is undefined; the cast then drops the fraction toward zero, so 12.7 gives 12 and -3.5 gives
    // -3.
    if (v->type == vcl::stream::ValueType::vaExtended || v->type == vcl::stream::ValueType::vaSingle) {
        long double x = v->AsExtended();
        // NaN has to be caught here: std::clamp passes it through unchanged, and it would reach
        // the cast.
        if (std::isnan(x)) return otherwise;
        return static_cast<int>(std::clamp<long double>(x, INT_MIN, INT_MAX));
    }
    return otherwise;
}

bool WordWrapDe(const Component& c) {
    const Value* w = c.Find("WordWrap");
    // Only a boolean value decides; any other type stored under WordWrap, such as an integer,
    // counts like a missing one.
    if (w && (w->type == vcl::stream::ValueType::vaTrue || w->type == vcl::stream::ValueType::vaFalse))
        return w->AsBool();
    return true;
}

namespace {

std::string TextOf(const Component& c, const char* name) {
    const Value* v = c.Find(name);
    return v && v->IsString() ? v->text : std::string();
}

}  // namespace

// The class name picks the kind, and any other class becomes Otro; the whole component is kept in
// imagen, so properties not read here are not lost.
TElementoNota TElementoNota::Desde(const Component& c) {
    TElementoNota e;
    e.imagen = c;
    e.tipo = c.className == "TQRDesignLabel"   ? Etiqueta
             : c.className == "TQRDesignShape" ? Figura
             : c.className == "TQRDesignImage" ? Imagen
                                               : Otro;
    e.Left = EnteroDe(c, "Left");
    e.Top = EnteroDe(c, "Top");
    e.Width = EnteroDe(c, "Width");
    e.Height = EnteroDe(c, "Height");
    e.Caption = TextOf(c, "Caption");
    e.NombreCampo = TextOf(c, "NombreCampo");
    e.WordWrap = WordWrapDe(c);
    // Shape is taken as it stands when stored as a number; as an identifier, its position in
    // kShapes becomes the number, so qrsHorLine gives 3, kLineaHorizontal. An unknown identifier
    // leaves 0.
    if (const Value* s = c.Find("Shape")) {
        static const char* kShapes[] = {"qrsRectangle", "qrsCircle", "qrsVertLine", "qrsHorLine",
                                        "qrsTopAndBottom", "qrsRightAndLeft"};
        if (s->IsInteger()) e.Shape = static_cast<int>(s->integer);
        for (int i = 0; i < 6; ++i)
            if (s->type == vcl::stream::ValueType::vaIdent && s->text == kShapes[i]) e.Shape = i;
    }
    return e;
}

// Example: width 95 in cells of 10 gives 9 + 1 = 10 characters; width -30 gives -2, raised to 0.
int CeldasSinAjuste(int width, int celda) { return std::max(0, width / celda + 1); }

TElementoNota RazonSocialIncluida() {
    TElementoNota razon;
    razon.tipo = TElementoNota::Etiqueta;
    razon.Caption = "Razón social de la Empresa";
    razon.NombreCampo = "RazonSocial";
    razon.WordWrap = true;
    razon.Left = 6;
    razon.Top = 2;
    razon.Width = 350;
    razon.Height = 20;
    return razon;
}

Component Seccion(const std::string& nombre, const std::string& impresora) {
    Component c;
    c.className = kClaseSeccion;
    c.name = nombre;
    c.Set("Left", Value::Int(0));
    c.Set("Top", Value::Int(0));
    c.Set("NombredeImpresora", Value::String(impresora));
    return c;
}

// WordWrap is written even when false, because a label read back without it would wrap
// (WordWrapDe); the height is always 17.
Component Etiqueta(const std::string& nombre, int left, int top, int width,
                   const std::string& caption, const std::string& campo, bool wordWrap) {
    Component c;
    c.className = "TQRDesignLabel";
    c.name = nombre;
    c.Set("Left", Value::Int(left));
    c.Set("Top", Value::Int(top));
    c.Set("Width", Value::Int(width));
    c.Set("Height", Value::Int(17));
    c.Set("Caption", Value::String(caption));
    c.Set("WordWrap", Value::Bool(wordWrap));
    c.Set("NombreCampo", Value::String(campo));
    return c;
}

Component LineaHorizontal(const std::string& nombre, int left, int top, int width) {
    Component c;
    c.className = "TQRDesignShape";
    c.name = nombre;
    c.Set("Left", Value::Int(left));
    c.Set("Top", Value::Int(top));
    c.Set("Width", Value::Int(width));
    c.Set("Height", Value::Int(2));
    c.Set("Shape", Value::Ident("qrsHorLine"));
    return c;
}

std::string EscribirFormato(const TFormatoNota& f) {
    std::string out;
    // Header, detail, footer in that order, each section object directly before its controls: the
    // reader gives every loose control to the last section object it has seen, so this order keeps
    // controls in their section.
    for (const TSeccionFormato* s : {&f.encabezado, &f.detalle, &f.pie}) {
        vcl::stream::WriteComponent(out, s->objeto);
        for (const auto& c : s->controles) vcl::stream::WriteComponent(out, c);
    }
    return out;
}

namespace {
// Each child is stored without its own children and then walked, so a grandchild appears once,
// right after its parent, and not inside it as well.
void Anidados(const Component& c, std::vector<Component>& out) {
    for (const Component& h : c.children) {
        Component sin = h;
        sin.children.clear();
        out.push_back(std::move(sin));
        Anidados(h, out);
    }
}
}  // namespace

std::vector<Component> ControlesAnidados(const Component& seccion) {
    std::vector<Component> out;
    Anidados(seccion, out);
    return out;
}

}  // namespace notix
