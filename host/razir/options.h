// Values of command-line options, checked by name: a bad value is reported with the option
// and the value, in Spanish, as std::invalid_argument (the commands answer it with exit 2).
// Also the progress line long work writes on standard error.
// Not here: which options a command has (each command's own loop).
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace razir {

// The value after option args[i] (i moves onto it); "Falta el valor de --x" when none.
const std::string& ValorDeOpcion(const std::vector<std::string>& args, size_t& i);

// A whole number from `minimo` to `maximo`, digits only (an optional leading "-").
int OpcionEntera(const std::string& opcion, const std::string& valor, int minimo, int maximo);

// The names of `candidates` nearest to `name` (ignoring case), best first, at most
// `max`: what a typo is told to have meant. Empty when none is near enough.
std::vector<std::string> NombresParecidos(const std::string& name, const std::vector<std::string>& candidates,
                                          size_t max = 3);

// A progress line on standard error, for work that runs longer than a moment: shown when
// standard error is a terminal (the line rewritten in place) or when the user asked with
// --progreso (a line each time, at most twice a second), and never otherwise, so output that
// scripts read stays clean. Fin() ends the line.
class Progreso {
public:
    explicit Progreso(bool pedido);
    ~Progreso() { Fin(); }
    Progreso(const Progreso&) = delete;
    Progreso& operator=(const Progreso&) = delete;
    bool Activo() const { return activo_; }
    void Linea(const std::string& texto);
    void Fin();

private:
    bool activo_ = false, terminal_ = false, escrito_ = false;
    std::chrono::steady_clock::time_point ultima_{};
};

}  // namespace razir
