// How the customer catalogue library "ZODInter.dll" is called: its function "CatClieZOD", its
// arguments and the record it fills. The daily sales summary calls it by name and relies only
// on what is written here; the library of our own (catclie.cpp) keeps to it, and so must any
// other library installed under that name.
// Not here: loading a library by name (reports/framework/plugins.h).
#pragma once

#include <cstdint>

namespace zodinter {

inline constexpr const char* kBiblioteca = "ZODInter.dll";
inline constexpr const char* kFuncion = "CatClieZOD";

// Six texts, then two words. The caller clears the whole record before the call. Texts are
// UTF-8 ending in a zero byte, cut to fit. The caller relies on the first two: the client's key
// (ClaveCli) and the text to show in its edit; this library also gives the address, town, tax
// registration and telephone.
struct TDatosCliente {
    char Textos[6][256];
    std::uint16_t Palabras[2];
};

// CatClieZOD(edit, datos, 1, 0, ModuloClientes, 0): `edit` is the client edit of the caller
// (a vcl::TWinControl*; the catalogue opens over its form), the configuration byte is handed
// on unread by this library. Answers 1 when a client was chosen, 0 otherwise (the record then
// stays empty). It never throws.
using TCatClieZOD = int (*)(void* edit, TDatosCliente* datos, int, int, std::uint8_t modulo, int);

}  // namespace zodinter
