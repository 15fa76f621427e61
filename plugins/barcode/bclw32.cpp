// The bar-code library of the labels, on zint: the symbology numbers of the parameter block
// mapped to zint's symbologies (the nearest one where zint lacks the exact one, as
// docs/barcodes.md lists), the symbol's modules drawn as black rectangles on the caller's
// device, the readable key above or below. Loaded by name; nothing of the system is linked in.
#include "plugins/barcode/bclw32.h"

#include <zint.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#define BCL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

enum class Ajuste { Ninguno, UpcE0, UpcE1, Codabar, Ucc128 };

struct Simbologia {
    const char* nombre;
    int zint;
    Ajuste ajuste;
};

// By symbology number minus one.
constexpr Simbologia kSimbologias[] = {
    {"UPCA", BARCODE_UPCA, Ajuste::Ninguno},
    {"UPCE", BARCODE_UPCE, Ajuste::Ninguno},
    {"EANJAN13", BARCODE_EANX, Ajuste::Ninguno},
    {"EANJAN8", BARCODE_EANX, Ajuste::Ninguno},
    {"CODE39", BARCODE_CODE39, Ajuste::Ninguno},
    {"EXT39", BARCODE_EXCODE39, Ajuste::Ninguno},
    {"INT25", BARCODE_C25INTER, Ajuste::Ninguno},
    {"CODE128", BARCODE_CODE128, Ajuste::Ninguno},
    {"CODABAR", BARCODE_CODABAR, Ajuste::Codabar},
    {"ZIP", BARCODE_POSTNET, Ajuste::Ninguno},
    {"MSIPLESSEY", BARCODE_MSI_PLESSEY, Ajuste::Ninguno},
    {"CODE93", BARCODE_CODE93, Ajuste::Ninguno},
    {"EXT93", BARCODE_CODE93, Ajuste::Ninguno},
    {"UCC128", BARCODE_GS1_128, Ajuste::Ucc128},
    {"HIBC", BARCODE_HIBC_39, Ajuste::Ninguno},
    {"PDF417", BARCODE_PDF417, Ajuste::Ninguno},
    {"UPCE0", BARCODE_UPCE, Ajuste::UpcE0},
    {"UPCE1", BARCODE_UPCE, Ajuste::UpcE1},
    {"CODE128A", BARCODE_CODE128, Ajuste::Ninguno},
    {"CODE128B", BARCODE_CODE128B, Ajuste::Ninguno},
    {"CODE128C", BARCODE_CODE128, Ajuste::Ninguno},
    {"CODE49", BARCODE_CODE49, Ajuste::Ninguno},
    {"CODE16KAUTO", BARCODE_CODE16K, Ajuste::Ninguno},
    {"CODE16KA", BARCODE_CODE16K, Ajuste::Ninguno},
    {"CODE16KB", BARCODE_CODE16K, Ajuste::Ninguno},
    {"CODE16KC", BARCODE_CODE16K, Ajuste::Ninguno},
    {"MAXICODE", BARCODE_MAXICODE, Ajuste::Ninguno},
};
constexpr int kNumSimbologias = static_cast<int>(std::size(kSimbologias));

constexpr double kPixelesPorPulgada = 96;
constexpr int kAnchoBarraOmision = 1, kAltoOmision = 60;
constexpr double kAltoTexto = 12;  // screen pixels
// The width a character of a text may take, as a share of the text's height: callers draw
// texts in a font whose widest letters stay within it (bclw32.h).
constexpr double kAnchoLetra = 0.6;

// Characters (not bytes) of UTF-8 text, and the bytes of its first n characters.
size_t Letras(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}
size_t Bytes(const std::string& s, size_t letras) {
    size_t i = 0;
    for (size_t n = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && n++ == letras) break;
    return i;
}

struct CodigoDeBarras {
    BCLParametros parametros;
};

struct BorraSimbolo {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

bool Modulo(const zint_symbol* s, int fila, int columna) {
    return (s->encoded_data[fila][columna >> 3] >> (columna & 7)) & 1;
}

// The text as zint takes it for the symbology: UPC-E with its number system in front, Codabar
// between start and stop characters, UCC/EAN-128 with its application identifiers or else
// as plain Code 128.
std::string Ajusta(const Simbologia& s, std::string texto, int& simbologia, int& modo) {
    simbologia = s.zint;
    modo = DATA_MODE;
    switch (s.ajuste) {
        case Ajuste::UpcE0:
        case Ajuste::UpcE1:
            if (texto.size() == 6) texto.insert(texto.begin(), s.ajuste == Ajuste::UpcE1 ? '1' : '0');
            break;
        case Ajuste::Codabar: {
            auto arranque = [](char c) { c = static_cast<char>(std::toupper(static_cast<unsigned char>(c))); return c >= 'A' && c <= 'D'; };
            if (!texto.empty() && !arranque(texto.front())) {
                texto.insert(texto.begin(), 'A');
                texto.push_back('B');
            }
            break;
        }
        case Ajuste::Ucc128:
            if (texto.starts_with('(')) modo = GS1_MODE | GS1PARENS_MODE;
            else if (texto.starts_with('[')) modo = GS1_MODE;
            else simbologia = BARCODE_CODE128;
            break;
        case Ajuste::Ninguno:
            break;
    }
    return texto;
}

// Writes `texto` whole inside the surface below x, y: broken between words into lines no wider
// than the surface at kAnchoLetra of the line's height a character, the lines made lower (down
// to half of `alto`) when there are more than the surface holds; a word longer than a line is
// broken where it must. Only a text too long for the whole surface even then is cut.
void EscribeEntero(const BCLDispositivo& dc, double x, double y, double alto, const std::string& texto) {
    const double ancho = std::max(0.0, dc.ancho - 2 * x), libre = std::max(0.0, dc.alto - y);
    std::vector<std::string> lineas;
    const double pedido = alto;
    for (double a = pedido; a >= pedido / 2 - 1e-9; a *= 0.9) {
        const size_t porLinea = std::max<size_t>(1, static_cast<size_t>(ancho / (kAnchoLetra * a)));
        lineas.clear();
        std::string linea;
        size_t i = 0;
        while (i < texto.size()) {
            size_t fin = texto.find(' ', i);
            std::string palabra = texto.substr(i, fin == std::string::npos ? std::string::npos : fin - i);
            i = fin == std::string::npos ? texto.size() : fin + 1;
            auto terminaLinea = [&] {
                if (!linea.empty()) lineas.push_back(linea);
                linea.clear();
            };
            while (Letras(palabra) > porLinea) {  // no blank to break at
                terminaLinea();
                const size_t corte = Bytes(palabra, porLinea);
                lineas.push_back(palabra.substr(0, corte));
                palabra.erase(0, corte);
            }
            if (!linea.empty() && Letras(linea) + 1 + Letras(palabra) > porLinea) terminaLinea();
            linea += (linea.empty() ? "" : " ") + palabra;
        }
        if (!linea.empty()) lineas.push_back(std::move(linea));
        alto = a;
        if (lineas.size() * a <= libre) break;
    }
    for (size_t k = 0; k < lineas.size(); ++k)
        dc.Texto(dc.contexto, x, y + static_cast<double>(k) * alto, ancho, alto, lineas[k].c_str(), 0);
}

}  // namespace

BCL_EXPORT HBARCODE CreateBarCodeIndirect(const BCLParametros* parametros) {
    if (!parametros) return nullptr;
    const int numero = parametros->campo[0];
    if (numero < 1 || numero > kNumSimbologias) return nullptr;
    auto* codigo = new CodigoDeBarras;
    codigo->parametros = *parametros;
    return codigo;
}

BCL_EXPORT void DeleteBarCode(HBARCODE codigo) { delete static_cast<CodigoDeBarras*>(codigo); }

BCL_EXPORT int DrawBarCodeToHDC(BCLDispositivo* dc, int x, int y, int /*reservado*/, HBARCODE h,
                                const char* texto, const char* legible) {
    if (!dc || !h || !texto || !*texto || !dc->Rectangulo) return 0;
    const BCLParametros& p = static_cast<CodigoDeBarras*>(h)->parametros;
    const Simbologia& s = kSimbologias[p.campo[0] - 1];
    const double escala = dc->unidadesPorPulgada / kPixelesPorPulgada;
    const double x0 = x * escala, y0 = y * escala;
    const int posicion = p.campo[5];
    const bool conTexto = posicion > BCL_SIN_TEXTO && posicion <= BCL_ARRIBA_DERECHA && legible && *legible && dc->Texto;
    const double altoTexto = conTexto ? kAltoTexto * escala : 0;

    std::unique_ptr<zint_symbol, BorraSimbolo> sym(ZBarcode_Create());
    if (!sym) return 0;
    int simbologia = 0, modo = 0;
    const std::string datos = Ajusta(s, texto, simbologia, modo);
    sym->symbology = simbologia;
    sym->input_mode = modo;
    const int rc = ZBarcode_Encode(sym.get(), reinterpret_cast<const unsigned char*>(datos.data()),
                                   static_cast<int>(datos.size()));
    if (rc >= ZINT_ERROR || sym->width <= 0 || sym->rows <= 0) {
        if (dc->Texto) {
            const std::string motivo = std::string("\"") + texto + "\" no se puede codificar como " + s.nombre;
            EscribeEntero(*dc, x0, y0, kAltoTexto * escala, motivo);
        }
        return 0;
    }

    // The narrowest bar as asked, thinner when the symbol would not fit across the surface.
    double modulo = (p.campo[3] > 0 ? p.campo[3] : kAnchoBarraOmision) * escala;
    const double anchoLibre = dc->ancho - 2 * x0;
    if (anchoLibre <= 0) return 0;
    modulo = std::min(modulo, anchoLibre / sym->width);
    const double anchoSimbolo = modulo * sym->width;
    double alto = (p.campo[4] > 0 ? p.campo[4] : kAltoOmision) * escala;
    alto = std::max(0.0, std::min(alto, dc->alto - 2 * y0 - altoTexto));
    const bool maxicode = sym->symbology == BARCODE_MAXICODE;
    if (maxicode) alto = std::min(alto, sym->rows * modulo * 0.866);

    const bool arriba = posicion >= BCL_ARRIBA_IZQUIERDA;
    const double yBarras = y0 + (arriba ? altoTexto : 0);
    double suma = 0;
    for (int r = 0; r < sym->rows; ++r) suma += sym->row_height[r];
    double yFila = yBarras;
    for (int r = 0; r < sym->rows; ++r) {
        // Rows keep zint's proportions (stacked symbols), stretched to the bar height.
        const double altoFila = maxicode || suma <= 0 ? alto / sym->rows : alto * sym->row_height[r] / suma;
        const double desplaza = maxicode && (r & 1) ? modulo / 2 : 0;
        for (int c = 0; c < sym->width;) {
            if (!Modulo(sym.get(), r, c)) { ++c; continue; }
            int fin = c;
            while (fin < sym->width && Modulo(sym.get(), r, fin)) ++fin;
            // Hexagons of MaxiCode stand one to a module: a run is drawn module by module.
            if (maxicode) fin = c + 1;
            dc->Rectangulo(dc->contexto, x0 + desplaza + c * modulo, yFila, (fin - c) * modulo, altoFila);
            c = fin;
        }
        yFila += altoFila;
    }
    if (conTexto) {
        const double yTexto = arriba ? y0 : yBarras + alto;
        const int alineacion = (posicion - 1) % 3;  // left, centre, right
        dc->Texto(dc->contexto, x0, yTexto, anchoSimbolo, altoTexto, legible, alineacion);
    }
    return 1;
}
