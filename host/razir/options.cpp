// Checked option values for every razir command.
#include "host/razir/options.h"

#include <unistd.h>

#include <charconv>
#include <iostream>
#include <stdexcept>

namespace razir {

const std::string& ValorDeOpcion(const std::vector<std::string>& args, size_t& i) {
    if (i + 1 >= args.size()) throw std::invalid_argument("Falta el valor de " + args[i]);
    return args[++i];
}

int OpcionEntera(const std::string& opcion, const std::string& valor, int minimo, int maximo) {
    long long n = 0;
    const char* end = valor.data() + valor.size();
    const auto [stop, ec] = std::from_chars(valor.data(), end, n);
    if (valor.empty() || ec != std::errc() || stop != end || n < minimo || n > maximo)
        throw std::invalid_argument("Valor no válido para " + opcion + ": \"" + valor + "\" (un número entero de " +
                                    std::to_string(minimo) + " a " + std::to_string(maximo) + ")");
    return static_cast<int>(n);
}

Progreso::Progreso(bool pedido) : terminal_(::isatty(STDERR_FILENO) == 1) { activo_ = pedido || terminal_; }

void Progreso::Linea(const std::string& texto) {
    if (!activo_) return;
    const auto ahora = std::chrono::steady_clock::now();
    if (ultima_ != std::chrono::steady_clock::time_point{} && ahora - ultima_ < std::chrono::milliseconds(500)) return;
    ultima_ = ahora;
    escrito_ = true;
    if (terminal_) std::cerr << "\r" << texto << "\x1b[K" << std::flush;
    else std::cerr << texto << "\n" << std::flush;
}

void Progreso::Fin() {
    if (terminal_ && escrito_) std::cerr << "\r\x1b[K" << std::flush;
    escrito_ = false;
}

}  // namespace razir
