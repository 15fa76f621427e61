// The calling contract of the bar-code library the bar-code labels load by name ("BCLW32.DLL"):
// a 96-byte parameter block, a bar-code object made from it, drawn for a text into a device the
// caller describes, and released. Plain C, so the library and its callers share no C++ types.
// Not here: how symbols are encoded (bclw32.cpp) or what a caller's device is.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Twenty-four fields of 32 bits (96 bytes), all zero but:
//   campo[0] symbology, 1 to 27 (BCL_UPCA ... BCL_MAXICODE)
//   campo[3] width of the narrowest bar, in screen pixels (1/96 inch); 0 takes 1
//   campo[4] height of the bars, in screen pixels; 0 takes 60
//   campo[5] where the readable key goes, BCL_SIN_TEXTO ... BCL_ARRIBA_DERECHA
// Fields 2 and 3 are kept for the callers that write 0 there.
typedef struct BCLParametros {
    int32_t campo[24];
} BCLParametros;
#ifdef __cplusplus
static_assert(sizeof(BCLParametros) == 96, "the parameter block is 96 bytes");
#endif

enum {
    BCL_UPCA = 1, BCL_UPCE, BCL_EANJAN13, BCL_EANJAN8, BCL_CODE39, BCL_EXT39, BCL_INT25,
    BCL_CODE128, BCL_CODABAR, BCL_ZIP, BCL_MSIPLESSEY, BCL_CODE93, BCL_EXT93, BCL_UCC128,
    BCL_HIBC, BCL_PDF417, BCL_UPCE0, BCL_UPCE1, BCL_CODE128A, BCL_CODE128B, BCL_CODE128C,
    BCL_CODE49, BCL_CODE16KAUTO, BCL_CODE16KA, BCL_CODE16KB, BCL_CODE16KC, BCL_MAXICODE
};

enum {
    BCL_SIN_TEXTO = 0, BCL_ABAJO_IZQUIERDA, BCL_ABAJO, BCL_ABAJO_DERECHA,
    BCL_ARRIBA_IZQUIERDA, BCL_ARRIBA, BCL_ARRIBA_DERECHA
};

// What the library draws on: a surface of `ancho` x `alto` device units, `unidadesPorPulgada`
// of them to the inch (96 for screen pixels, 25.4 for millimetres). The library fills
// rectangles black and writes short texts (alineacion 0 left, 1 centre, 2 right inside the
// box), one line each, no longer than 0.6 of the box's height a character times the box's
// width: the device's font must keep its characters within that; everything drawn stays
// inside the surface. A reason too long for one line is written in several.
typedef struct BCLDispositivo {
    void* contexto;
    double unidadesPorPulgada;
    double ancho, alto;
    void (*Rectangulo)(void* contexto, double x, double y, double ancho, double alto);
    void (*Texto)(void* contexto, double x, double y, double ancho, double alto, const char* texto,
                  int alineacion);
} BCLDispositivo;

typedef void* HBARCODE;

// A bar-code object for the parameters; NULL for a symbology number out of range.
typedef HBARCODE (*BCLCreateBarCodeIndirect)(const BCLParametros* parametros);
// Draws the symbol of `texto` with its top-left corner at x, y (screen pixels) and `legible`
// as the readable key. `reservado` is 0. Answers 1 when drawn; 0 when the text cannot be
// encoded in the symbology, and the reason is written on the surface instead.
typedef int (*BCLDrawBarCodeToHDC)(BCLDispositivo* dispositivo, int x, int y, int reservado,
                                    HBARCODE codigo, const char* texto, const char* legible);
typedef void (*BCLDeleteBarCode)(HBARCODE codigo);

#ifdef __cplusplus
}
#endif
