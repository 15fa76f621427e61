// Loading a format and laying a note out as text lines. Columns come from a control's Left
// in character cells of 10 design units; a larger Top starts a new line whatever the gap.
#include "notes/report.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "platform/4_adapters/report/printer_dialog.h"
#include "platform/1_text/money.h"
#include "platform/1_text/utf8.h"
#include "platform/2_shell/log.h"
#include "platform/2_vcl/stream/reader.h"

namespace notix {
namespace {

// Header fields printed right-aligned in their label's width.
bool EsImporteAlineado(const std::string& n) {
    // Used both to pad these amounts to the right in CadenaAImprimir and to pull an oversize one
    // to the left in ColocaEtiqueta.
    static const char* kNombres[] = {"SubTotal", "Descuento", "Impuesto1", "Impuesto2",
                                     "TotalVenta", "Cambio", "Efectivo", "Importe1", "Importe2",
                                     "Importe3", "Importe4", "Letras", "Impuesto3", "Impuesto4",
                                     "Impuestos"};
    return std::find(std::begin(kNombres), std::end(kNombres), n) != std::end(kNombres);
}

// Payment amounts: a zero one prints as a single blank, and ImprimeFormasDePago skips it.
bool EsImportePago(const std::string& n) {
    return n == "Importe1" || n == "Importe2" || n == "Importe3" || n == "Importe4";
}

// Pads UTF-8 text with spaces, or cuts it, to n characters.
std::string Ajustar(const std::string& s, std::size_t n) {
    // Lengths are in characters, not bytes: "IVA" to 10 gives "IVA" and seven blanks.
    std::size_t len = text::Utf8Length(s);
    return len >= n ? text::Utf8Left(s, n) : s + std::string(n - len, ' ');
}

}  // namespace

TNtaReporte::TNtaReporte(vcl::TComponent* AOwner)
    : vcl::TComponent(AOwner), amountx_(new TAmountx(this)) {}

void TNtaReporte::Notification(vcl::TComponent* component, vcl::TOperation operation) {
    vcl::TComponent::Notification(component, operation);
    if (operation == vcl::opRemove && component == datos_) datos_ = nullptr;
}

void TNtaReporte::CargarFormato() {
    // A fixed-pitch 12-point cell is 10 design units wide at 96 dots per inch.
    cw_ = 10;
    for (auto& s : secciones_) s.clear();
    secciones_[0].push_back(RazonSocialIncluida());

    if (FormatoDeImpresion.empty()) throw EError("No se dio la ruta y nombre de formato a cargar");
    struct stat st{};
    if (::stat(FormatoDeImpresion.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        throw EError("No se encontró el formato");
    std::ifstream in(FormatoDeImpresion, std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    std::string bytes = buf.str();

    // Sorted by Top, then Left; the sort is stable, so controls at the same spot keep file order.
    // ImprimirSeccion relies on this order to start each line only once.
    auto ordenar = [this] {
        for (auto& s : secciones_)
            std::stable_sort(s.begin(), s.end(), [](const TElementoNota& a, const TElementoNota& b) {
                return a.Top != b.Top ? a.Top < b.Top : a.Left < b.Left;
            });
    };
    int actual = 2;  // controls before any section object belong to the footer
    vcl::stream::Reader reader(bytes);
    try {
        while (!reader.AtEnd()) {
            vcl::stream::Component c = reader.ReadComponent();
            if (c.className == kClaseSeccion) {
                // A section object with any other name sends the controls that follow to the
                // footer.
                actual = c.name == kSeccionEncabezado ? 0 : c.name == kSeccionDetalle ? 1 : 2;
                if (const auto* v = c.Find("NombredeImpresora"); v && v->IsString())
                    SetNombreImpresoraDelaNota(v->text);
                // Controls nested in the section object go in before any that follow it; the sort
                // settles their final place.
                for (const auto& h : ControlesAnidados(c)) secciones_[actual].push_back(TElementoNota::Desde(h));
                continue;
            }
            secciones_[actual].push_back(TElementoNota::Desde(c));
        }
    } catch (const vcl::stream::EReadError& e) {
        // Sorted before the error goes out, so the sections keep what was read before the damage,
        // in layout order.
        ordenar();
        throw EError("El formato " + FormatoDeImpresion + " está dañado (posición " +
                     std::to_string(e.position()) + "): " + e.what());
    }
    ordenar();
}

void TNtaReporte::ImprimirNota() {
    if (!datos_) throw EError("No se encuentra ligado al componente de datos");
    // In mWindows mode the note goes to the report printer; when none is set, nothing prints.
    if (datos_->ModoImpresion() == mWindows) {
        if (ReportPrinterQR2) ImprimeNotaQR2();
        return;
    }
    InicializarPuerto();
    try {
        ImprimirEncabezado();
        // Every row goes out, not only those up to the current one.
        TCamposDetalle& d = datos_->CamposDetalle();
        if (d.Count() > 0)
            for (int i = 0; i < d.Contador(); ++i) ImprimirDetalle(i);
        ImprimirPie();
    } catch (...) {
        // Any failure aborts the port job and rethrows; only a complete note reaches
        // FinalizarPuerto(true).
        Abortar();
        throw;
    }
    FinalizarPuerto(true);
}

void TNtaReporte::ImprimirEncabezado() {
    lineTop_ = 0;
    enDetalle_ = false;
    ImprimirSeccion(secciones_[0]);
}

void TNtaReporte::ImprimirDetalle(int row) {
    if (!datos_) throw EError("No se encuentra ligado al componente de datos");
    // Every column moves to the row, so each detail label reads that row's value.
    datos_->CamposDetalle().SetIndice(row);
    lineTop_ = 0;
    enDetalle_ = true;
    ImprimirSeccion(secciones_[1]);
}

void TNtaReporte::ImprimirPie() {
    lineTop_ = 0;
    enDetalle_ = false;
    ImprimirSeccion(secciones_[2]);
    if (datos_ && (datos_->TipoImpresion == "C" || datos_->TipoImpresion == "R"))
        ImprimirCodigo(Secuencias.EtiquetaMensaje);
}

void TNtaReporte::ImprimirSeccion(std::vector<TElementoNota>& items) {
    if (!datos_) throw EError("No se encuentra ligado al componente de datos");
    std::string linea;
    for (auto& item : items) {
        // Column from Left in cells, one further for an odd Left past column 0: Left 95 gives 9
        // and then 10, Left 94 gives 9, Left 5 stays at 0.
        int col = std::max(0, item.Left / cw_);
        if (col != 0 && item.Left % 2 == 1) ++col;
        // Nothing beyond the line's width is printed, so positions and widths past it are
        // cut here, before they become padding.
        col = std::min(col, kAnchoLinea);
        // A larger Top closes the line with Proceso1; items with the same Top share one line.
        if (item.Top > lineTop_) {
            TerminarLinea(linea, datosNota_.Proceso1);
            linea.clear();
        }
        lineTop_ = item.Top;
        if (static_cast<std::size_t>(col) > text::Utf8Length(linea))
            linea += std::string(col - text::Utf8Length(linea), ' ');
        if (item.tipo == TElementoNota::Etiqueta) {
            cw_ = 10;
            std::string texto = CadenaAImprimir(item);
            // These print their lines before the label is placed: 0 gives form and amount only, -1
            // adds document, due date and authorization.
            if (item.NombreCampo == "FormasPago") ImprimeFormasDePago(0);
            if (item.NombreCampo == "FormasPagoCompleto") ImprimeFormasDePago(-1);
            if (item.NombreCampo == "FormasImpuestos") ImprimeFormasDeImpuestos();
            ColocaEtiqueta(linea, col, item, texto);
        } else if (item.tipo == TElementoNota::Figura &&
                   item.Shape == TElementoNota::kLineaHorizontal) {
            // Dashes of width in cells plus two: width 300 gives 32.
            linea += std::string(std::clamp(item.Width / cw_ + 2, 0, kAnchoLinea), '-');
        }
    }
    // The last line of a detail row ends with Proceso3, that of header and footer with Proceso2;
    // an empty section prints no line at all.
    if (!items.empty())
        TerminarLinea(linea, enDetalle_ ? datosNota_.Proceso3 : datosNota_.Proceso2);
}

namespace {

// Words of at most `ancho` characters a line, broken at blanks; a longer word goes alone.
std::vector<std::string> PartePorPalabras(const std::string& texto, int ancho) {
    // Example at width 10: "CIEN PESOS 00/100" gives "CIEN PESOS" (4 + 1 + 5 = 10 fits) and
    // "00/100". Runs of blanks yield empty words, which are skipped.
    std::vector<std::string> lineas;
    std::string actual;
    std::size_t i = 0;
    while (i < texto.size()) {
        const std::size_t fin = std::min(texto.find(' ', i), texto.size());
        const std::string palabra = texto.substr(i, fin - i);
        i = fin + 1;
        if (palabra.empty()) continue;
        if (!actual.empty() && static_cast<int>(text::Utf8Length(actual) + 1 + text::Utf8Length(palabra)) > ancho) {
            lineas.push_back(actual);
            actual.clear();
        }
        actual += (actual.empty() ? "" : " ") + palabra;
    }
    // Empty text still yields one empty part, so the caller has something to append.
    if (!actual.empty() || lineas.empty()) lineas.push_back(actual);
    return lineas;
}

// Columns of the line taken by text, blanks at its end not counted.
int Ocupado(const std::string& linea) {
    const std::size_t ultimo = linea.find_last_not_of(' ');
    return ultimo == std::string::npos ? 0 : static_cast<int>(text::Utf8Length(linea.substr(0, ultimo + 1)));
}

}  // namespace

void TNtaReporte::ColocaEtiqueta(std::string& linea, int col, const TElementoNota& item, const std::string& texto) {
    const std::string& n = item.NombreCampo;
    const int ancho = std::clamp(item.Width / cw_, 0, kAnchoLinea);
    const int largo = static_cast<int>(text::Utf8Length(texto));
    // The amount in words goes on as many lines as it needs, broken between words.
    if (n == "Letras" && datos_ && datos_->Campos().BuscarExacto(n) && largo > ancho + 1) {
        // Each part takes at most the label's cells or the room left before the line's end, and at
        // least 1; every continuation line is indented to col.
        const auto partes = PartePorPalabras(texto, std::max(1, std::min(ancho, kAnchoLinea - col)));
        for (std::size_t i = 0; i < partes.size(); ++i) {
            if (i > 0) {
                TerminarLinea(linea, datosNota_.Proceso1);
                linea = std::string(col, ' ');
            }
            linea += partes[i];
        }
        return;
    }
    // A right-aligned amount ends at its label's right edge; a wider one takes the blank
    // columns before it rather than losing digits.
    const bool alineado = datos_ && ((EsImporteAlineado(n) && datos_->Campos().BuscarExacto(n)) ||
                                     (n == "TPartida" && !datos_->Campos().BuscarExacto(n) &&
                                      datos_->CamposDetalle().BuscarExacto(n)));
    // alineado holds for a listed header amount that exists as a header field, or for TPartida
    // only when it is a detail column and not a header field.
    const int celdas = n == "TPartida" ? ancho : ancho + 1;  // the header amounts lead with a blank
    // valor drops the leading blanks CadenaAImprimir added, leaving the bare amount.
    const std::size_t primero = texto.find_first_not_of(' ');
    const std::string valor = primero == std::string::npos ? std::string() : texto.substr(primero);
    const int largoValor = static_cast<int>(text::Utf8Length(valor));
    if (alineado && !valor.empty() && largoValor > celdas) {
        const int fin = std::min(col + celdas, kAnchoLinea);
        const int ocupado = Ocupado(linea);
        // Example on a line wide enough: col 30, 11 cells and a 13-character value give fin 41 and
        // inicio 28; with text up to column 20 it fits, since a blank still follows that text.
        const int inicio = fin - largoValor;
        if (inicio >= (ocupado == 0 ? 0 : ocupado + 1)) {
            // Cuts back to inicio the padding already added for col; a shorter line gets blanks
            // instead.
            linea = text::Utf8Left(linea, inicio);
            linea += std::string(inicio - text::Utf8Length(linea), ' ') + valor;
            return;
        }
        // With no room on the left, a wrapping label prints the whole value past its right edge;
        // otherwise hash marks as wide as its cells replace it.
        if (item.WordWrap) {
            linea += valor;
            return;
        }
        linea += Marca(n, valor, celdas);
        return;
    }
    if (item.WordWrap || largo <= ancho + 1) {
        linea += texto;
        return;
    }
    // A label without word wrap keeps to its width; one cell more leaves room for the blank
    // that leads a right-aligned amount. An amount is never cut: a cut one reads as another.
    if (datos_ && text::TryParseAmount(valor, datos_->Formatos)) {
        linea += Marca(n, valor, ancho + 1);
        return;
    }
    // CeldasSinAjuste gives Width / cells + 1: a width of 95 prints at most 10 characters.
    linea += text::Utf8Left(texto, CeldasSinAjuste(item.Width, cw_));  // the rule the editor draws by
}

std::string TNtaReporte::Marca(const std::string& campo, const std::string& valor, int celdas) {
    // At least one mark, even for a label of no width; the warning names the field, the value and
    // the cells.
    const std::string marca(std::max(celdas, 1), '#');
    shell::LogWarning("La nota no tiene lugar para el importe \"" + valor + "\" de " + campo + " (" +
                      std::to_string(std::max(celdas, 1)) + " columnas): se imprimió \"" + marca + "\"");
    return marca;
}

std::string TNtaReporte::CadenaAImprimir(TElementoNota& label) {
    // A label without a field prints its caption; with a field, header fields are tried first,
    // then detail columns, and an unknown name prints nothing.
    if (label.NombreCampo.empty()) return label.Caption;
    if (!datos_) return std::string();
    const std::string& n = label.NombreCampo;
    int ancho = std::clamp(label.Width / cw_, 0, kAnchoLinea);
    if (TCampo* campo = datos_->Campos().BuscarExacto(n)) {
        std::string valor = campo->GetAsString();
        // Sets WordWrap on the stored item itself, so it stays on for later prints of this loaded
        // format.
        if (n == "Hora" && datos_->ModoImpresion() == mPuerto) label.WordWrap = true;
        if (EsImportePago(n) && campo->EsCero()) return " ";
        if (n == "Letras") {
            // PorNombre throws EError when there is no Moneda field.
            amountx_->Leyend2 = datos_->Campos().PorNombre("Moneda").GetAsString();
            amountx_->SetNumber(text::StrToFloat(valor, datos_->Formatos));
            valor = amountx_->InText();
        }
        if (EsImporteAlineado(n)) {
            // Pads to the label's cells plus one leading blank: 10 cells and "123.45" give 5
            // blanks and the value, 11 characters; a value too long comes back bare.
            int pad = ancho - static_cast<int>(text::Utf8Length(valor));
            if (pad >= 0) return std::string(pad + 1, ' ') + valor;
        }
        return valor;
    }
    if (TCampoDetalle* col = datos_->CamposDetalle().BuscarExacto(n)) {
        std::string valor = col->GetAsString();
        if (n == "TPartida") {
            int pad = ancho - static_cast<int>(text::Utf8Length(valor));
            if (pad > 0) return std::string(pad, ' ') + valor;
        }
        return valor;
    }
    return std::string();
}

void TNtaReporte::ImprimeFormasDePago(int completo) {
    auto valor = [this](const std::string& n) {
        TCampo* c = datos_->Campos().BuscarExacto(n);
        return c ? c->GetAsString() : std::string();
    };
    // Payments 1 to 4 in order; missing or zero amounts are skipped, and missing related fields
    // read as empty.
    for (int k = 1; k <= 4; ++k) {
        std::string K = std::to_string(k);
        TCampo* imp = datos_->Campos().BuscarExacto("Importe" + K);
        if (!imp || imp->EsCero()) continue;
        std::string importe = imp->GetAsString(), doc = valor("NumDoc" + K),
                    vence = valor("FecVen" + K), autoriza = valor("Autoriza" + K);
        ImprimeCadenaFormasPago(valor("FormaPago" + K) + "  " + importe);
        if (completo != 0 && !doc.empty())
            ImprimeCadenaFormasPago(vence.empty() ? doc : doc + "  " + "VENCE : " + vence);
        if (completo != 0 && !autoriza.empty())
            ImprimeCadenaFormasPago("AUTO : " + std::string("  ") + autoriza);
    }
}

void TNtaReporte::ImprimeFormasDeImpuestos() {
    for (int k = 1; k <= 4; ++k) {
        std::string K = std::to_string(k);
        TCampo* imp = datos_->Campos().BuscarExacto("Impuesto" + K);
        if (!imp || imp->EsCero()) continue;
        TCampo* desc = datos_->Campos().BuscarExacto("DescImp" + K);
        // Description fitted to 10 characters, then five blanks: "IVA" and "16.00" give "IVA",
        // twelve blanks and "16.00".
        ImprimeCadenaFormasPago(Ajustar(desc ? desc->GetAsString() : "", 10) + "     " +
                                imp->GetAsString());
    }
}

void TNtaReporte::SetNombredeImpresora(const std::string& nombre) {
    // An exact, non-empty name match wins, then the default destination, then the first; with no
    // destinations the name becomes empty.
    std::vector<report::Destination> destinos = report::ListDestinations();
    std::string elegido;
    for (const auto& d : destinos)
        if (d.name == nombre && !nombre.empty()) elegido = d.name;
    for (const auto& d : destinos)
        if (elegido.empty() && d.isDefault) elegido = d.name;
    if (elegido.empty() && !destinos.empty()) elegido = destinos.front().name;
    nombreImpresora_ = elegido;
}

void TNtaReporte::ImprimeNotaQR2() {
    if (!nombreImpresora_.empty()) ReportPrinterQR2->Printer.destination = nombreImpresora_;
    // Bounded: a missing layout or a printer that is gone would otherwise be retried for ever.
    std::string porque;
    // Only failures thrown as std::exception are retried, up to kIntentosQR2 times; any other
    // exception leaves at once, and the error thrown carries the last failure's message.
    for (int i = 0; i < kIntentosQR2; ++i) {
        try {
            ReportPrinterQR2->Print(FormatoDeImpresion.substr(0, 255));
            return;
        } catch (const std::exception& e) {
            porque = e.what();
        }
    }
    throw EError("No se pudo imprimir la nota con el formato " + FormatoDeImpresion + ": " + porque);
}

}  // namespace notix
