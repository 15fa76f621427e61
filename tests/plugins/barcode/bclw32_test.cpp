// The bar-code library as its callers load it, by file and by the three names of its
// contract: every symbology number draws a symbol inside the surface, the readable key goes
// where field 6 says, and a key that cannot be encoded draws its reason instead of bars.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plugins/barcode/bclw32.h"

namespace {

// One call the library made on the surface: `texto` tells a Texto call from a Rectangulo call, and
// a rectangle keeps an empty `contenido` and alignment 0.
struct Trazo {
    bool texto;
    double x, y, w, h;
    std::string contenido;
    int alineacion;
};

// A surface that keeps what the library draws on it.
struct Superficie {
    // Kept in call order, so the split helpers below keep the library's drawing order too.
    std::vector<Trazo> trazos;
    // The callbacks capture nothing and reach this surface only through `contexto`, so the
    // Superficie must outlive every draw made with the returned device.
    BCLDispositivo Dispositivo(double ancho, double alto, double porPulgada = 96) {
        BCLDispositivo d{};
        d.contexto = this;
        d.unidadesPorPulgada = porPulgada;
        d.ancho = ancho;
        d.alto = alto;
        d.Rectangulo = [](void* c, double x, double y, double w, double h) {
            static_cast<Superficie*>(c)->trazos.push_back({false, x, y, w, h, "", 0});
        };
        d.Texto = [](void* c, double x, double y, double w, double h, const char* t, int a) {
            static_cast<Superficie*>(c)->trazos.push_back({true, x, y, w, h, t, a});
        };
        return d;
    }
    // Only the rectangles (the bars), in drawing order; a fresh vector on each call.
    std::vector<Trazo> Barras() const {
        std::vector<Trazo> out;
        for (const auto& t : trazos) if (!t.texto) out.push_back(t);
        return out;
    }
    // Only the text calls, in drawing order; a fresh vector on each call.
    std::vector<Trazo> Textos() const {
        std::vector<Trazo> out;
        for (const auto& t : trazos) if (t.texto) out.push_back(t);
        return out;
    }
};

class Bclw32 : public ::testing::Test {
protected:
    void SetUp() override {
        // RTLD_NOW resolves every symbol at load, so a broken library fails here rather than
        // mid-draw; each test loads it anew and TearDown closes it.
        lib_ = ::dlopen((std::string(RAZIR_BIN_DIR) + "/libBCLW32.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(lib_, nullptr) << ::dlerror();
        crea_ = reinterpret_cast<BCLCreateBarCodeIndirect>(::dlsym(lib_, "CreateBarCodeIndirect"));
        dibuja_ = reinterpret_cast<BCLDrawBarCodeToHDC>(::dlsym(lib_, "DrawBarCodeToHDC"));
        borra_ = reinterpret_cast<BCLDeleteBarCode>(::dlsym(lib_, "DeleteBarCode"));
        // An assertion in SetUp skips the test body, so no test calls through a null pointer.
        ASSERT_TRUE(crea_ && dibuja_ && borra_);
    }
    void TearDown() override {
        if (lib_) ::dlclose(lib_);
    }
    // Draws `texto` as the dialog does: the symbology, 1 and 60 pixels, the key's position.
    int Dibuja(BCLDispositivo d, int simbologia, const std::string& texto, int posicion = BCL_ABAJO) {
        // Zero-initialised, so every field not set below stays 0; field 0 is the symbology, fields
        // 3 and 4 the 1 and 60 pixels, and field 5 the key's position.
        BCLParametros p{};
        p.campo[0] = simbologia;
        p.campo[3] = 1;
        p.campo[4] = 60;
        p.campo[5] = posicion;
        HBARCODE h = crea_(&p);
        // -1 keeps a failed creation apart from the draw's own results, which the tests expect to
        // be 1 (bars drawn) or 0 (reason drawn).
        if (!h) return -1;
        const int r = dibuja_(&d, 5, 5, 0, h, texto.c_str(), texto.c_str());
        // The handle is freed before returning, whatever the draw gave.
        borra_(h);
        return r;
    }

    void* lib_ = nullptr;
    BCLCreateBarCodeIndirect crea_ = nullptr;
    BCLDrawBarCodeToHDC dibuja_ = nullptr;
    BCLDeleteBarCode borra_ = nullptr;
};

TEST_F(Bclw32, EverySymbologyDrawsInsideTheSurface) {
    struct Case { int numero; const char* texto; bool filas; };
    const Case kCases[] = {
        {BCL_UPCA, "01234567890", false}, {BCL_UPCE, "123456", false}, {BCL_EANJAN13, "750000000001", false},
        {BCL_EANJAN8, "1234567", false}, {BCL_CODE39, "ABC-123", false}, {BCL_EXT39, "abc+123", false},
        {BCL_INT25, "123456", false}, {BCL_CODE128, "Abc 123", false}, {BCL_CODABAR, "123456", false},
        {BCL_ZIP, "12345", true}, {BCL_MSIPLESSEY, "123456", false}, {BCL_CODE93, "ABC123", false},
        {BCL_EXT93, "abc123", false}, {BCL_UCC128, "[10]LOTE1", false}, {BCL_UCC128, "1234567", false},
        {BCL_HIBC, "A99912345", false}, {BCL_PDF417, "1234567", true}, {BCL_UPCE0, "123456", false},
        {BCL_UPCE1, "123456", false}, {BCL_CODE128A, "ABC123", false}, {BCL_CODE128B, "abc123", false},
        {BCL_CODE128C, "123456", false}, {BCL_CODE49, "1234567", true}, {BCL_CODE16KAUTO, "1234567", true},
        {BCL_CODE16KA, "1234567", true}, {BCL_CODE16KB, "1234567", true}, {BCL_CODE16KC, "1234567", true},
        {BCL_MAXICODE, "1234567", true},
    };
    for (const auto& c : kCases) {
        Superficie s;
        // A label's image: 34 x 21 mm.
        ASSERT_EQ(Dibuja(s.Dispositivo(34, 21, 25.4), c.numero, c.texto), 1) << c.numero << " " << c.texto;
        const auto barras = s.Barras();
        ASSERT_FALSE(barras.empty()) << c.numero;
        std::vector<double> tops;
        for (const auto& b : barras) {
            EXPECT_GE(b.x, 0) << c.numero;
            EXPECT_GE(b.y, 0) << c.numero;
            // The 1e-9 allows for floating-point rounding when a bar ends exactly on the edge.
            EXPECT_LE(b.x + b.w, 34 + 1e-9) << c.numero << " " << c.texto << ": wider than the image";
            EXPECT_LE(b.y + b.h, 21 + 1e-9) << c.numero << ": taller than the image";
            tops.push_back(b.y);
        }
        std::sort(tops.begin(), tops.end());
        // Sorting and then unique leave the distinct top edges; a case marked `filas` must have
        // more than one, and every other case must have all its bars share a single top.
        EXPECT_EQ(std::unique(tops.begin(), tops.end()) - tops.begin() > 1, c.filas) << c.numero << ": rows";
        // Exactly one text call, and it is the key as given.
        ASSERT_EQ(s.Textos().size(), 1u) << c.numero;
        EXPECT_EQ(s.Textos()[0].contenido, c.texto);
    }
}

TEST_F(Bclw32, TheReadableKeyGoesWhereItsPositionSays) {
    struct Case { int posicion; bool texto, arriba; int alineacion; };
    const Case kCases[] = {
        {BCL_SIN_TEXTO, false, false, 0},       {BCL_ABAJO_IZQUIERDA, true, false, 0},
        {BCL_ABAJO, true, false, 1},            {BCL_ABAJO_DERECHA, true, false, 2},
        {BCL_ARRIBA_IZQUIERDA, true, true, 0},  {BCL_ARRIBA, true, true, 1},
        {BCL_ARRIBA_DERECHA, true, true, 2},
    };
    for (const auto& c : kCases) {
        Superficie s;
        // At the default 96 units per inch, 192 by 115 is a 2 by 1.2 inch label.
        ASSERT_EQ(Dibuja(s.Dispositivo(192, 115), BCL_CODE128, "123", c.posicion), 1);
        const auto textos = s.Textos();
        ASSERT_EQ(textos.size(), c.texto ? 1u : 0u) << c.posicion;
        if (!c.texto) continue;
        double arriba = 1e9, abajo = 0;
        // `arriba` starts high and `abajo` at 0, so the min and max over the bars give the
        // symbol's top and bottom edges.
        for (const auto& b : s.Barras()) arriba = std::min(arriba, b.y), abajo = std::max(abajo, b.y + b.h);
        // A key above must end at or above the bars' top; a key below must start at or below their
        // bottom.
        if (c.arriba) EXPECT_LE(textos[0].y + textos[0].h, arriba + 1e-9) << c.posicion;
        else EXPECT_GE(textos[0].y, abajo - 1e-9) << c.posicion;
        EXPECT_EQ(textos[0].alineacion, c.alineacion) << c.posicion;
    }
}

TEST_F(Bclw32, AKeyTheSymbologyCannotEncodeDrawsItsReasonWhole) {
    struct Caso {
        int simbologia;
        const char* clave;
        double ancho, alto;
        const char* que;
    };
    const Caso kCasos[] = {
        {BCL_EANJAN13, "ABC", 192, 115, "a short reason on a 2 x 1.2 in label"},
        {BCL_UPCA, "7500000000015", 192, 115,
         "regression: a 13-digit key as UPC-A ran out of the label, cut mid-word"},
        {BCL_UPCA, "7500000000015", 120, 40, "a small cell: lines made lower to fit"},
        {BCL_EANJAN13, "ÁRBOL-DE-NAVIDAD-CON-LUCES-Y-ESFERAS", 192, 115, "one long word breaks where it must"},
    };
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.que);
        Superficie s;
        // 0 means the library drew the reason in place of a symbol, so no rectangle may appear.
        EXPECT_EQ(Dibuja(s.Dispositivo(c.ancho, c.alto), c.simbologia, c.clave), 0);
        EXPECT_TRUE(s.Barras().empty());
        ASSERT_FALSE(s.Textos().empty());
        // The lines, joined again, are the whole reason; each fits its box at 0.6 of its height a
        // character, and lies inside the surface.
        std::string todo;
        for (const Trazo& t : s.Textos()) {
            size_t letras = 0;
            // UTF-8 continuation bytes (10xxxxxx) are not counted, so "Á", which is two bytes,
            // counts as one letter.
            for (unsigned char ch : t.contenido) letras += (ch & 0xC0) != 0x80;
            EXPECT_LE(letras * 0.6 * t.h, t.w + 1e-9) << t.contenido;
            EXPECT_GE(t.x, 0);
            EXPECT_LE(t.x + t.w, c.ancho + 1e-9);
            EXPECT_LE(t.y + t.h, c.alto + 1e-9) << t.contenido;
            todo += t.contenido;
        }
        std::string esperado = std::string("\"") + c.clave + "\" no se puede codificar como ";
        // Blanks are removed on both sides, because breaking the reason into lines may drop or
        // move them; only the prefix is compared, since the symbology's name follows it.
        std::erase(esperado, ' ');
        std::erase(todo, ' ');
        EXPECT_EQ(todo.substr(0, esperado.size()), esperado) << todo;
    }
}

TEST_F(Bclw32, ASymbologyNumberOutOfRangeGivesNoObject) {
    // Each of these numbers must be refused at creation with a null handle, so nothing is ever
    // drawn for them.
    for (int numero : {0, 28, -1}) {
        BCLParametros p{};
        p.campo[0] = numero;
        EXPECT_EQ(crea_(&p), nullptr) << numero;
    }
}

}  // namespace
