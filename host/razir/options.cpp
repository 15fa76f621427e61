// Checked option values for every razir command.
#include "host/razir/options.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <iostream>
#include <stdexcept>

#include "platform/1_text/fold.h"

namespace razir {

const std::string& ValorDeOpcion(const std::vector<std::string>& args, size_t& i) {
    // `i` must index the option itself; when it is the last argument there is no value, otherwise
    // `i` is moved onto the value so the caller's loop steps past it.
    if (i + 1 >= args.size()) throw std::invalid_argument("Falta el valor de " + args[i]);
    return args[++i];
}

int OpcionEntera(const std::string& opcion, const std::string& valor, int minimo, int maximo) {
    // Parsed as long long so a value beyond int is caught by the range check instead of being cut
    // by the cast.
    long long n = 0;
    const char* end = valor.data() + valor.size();
    const auto [stop, ec] = std::from_chars(valor.data(), end, n);
    // from_chars takes a leading "-" but not "+" or spaces, and stop != end rejects trailing text:
    // "12x" fails, and so does "0" for a range of 1 to 31.
    if (valor.empty() || ec != std::errc() || stop != end || n < minimo || n > maximo)
        throw std::invalid_argument("Valor no válido para " + opcion + ": \"" + valor + "\" (un número entero de " +
                                    std::to_string(minimo) + " a " + std::to_string(maximo) + ")");
    return static_cast<int>(n);
}

// Active when asked for or when standard error is a terminal; `terminal_` alone decides how lines
// are written.
Progreso::Progreso(bool pedido) : terminal_(::isatty(STDERR_FILENO) == 1) { activo_ = pedido || terminal_; }

void Progreso::Linea(const std::string& texto) {
    if (!activo_) return;
    const auto ahora = std::chrono::steady_clock::now();
    // The default time_point marks that no line was written yet, so the first always shows; later
    // lines within 500 ms of the last one shown are dropped, not queued.
    if (ultima_ != std::chrono::steady_clock::time_point{} && ahora - ultima_ < std::chrono::milliseconds(500)) return;
    ultima_ = ahora;
    escrito_ = true;
    // On a terminal, "\r" returns to the start of the line and "\x1b[K" erases what a longer
    // earlier line left beyond the new text.
    if (terminal_) std::cerr << "\r" << texto << "\x1b[K" << std::flush;
    else std::cerr << texto << "\n" << std::flush;
}

void Progreso::Fin() {
    // Erases only when a line was written; the destructor calls this too, and a second call writes
    // nothing more.
    if (terminal_ && escrito_) std::cerr << "\r\x1b[K" << std::flush;
    escrito_ = false;
}

namespace {

// Edit distance between folded names: insertions, deletions, changes and swaps of neighbours.
size_t Distance(const std::string& a, const std::string& b) {
    // d[i][j] is the distance between the first i characters of `a` and the first j of `b`; the
    // first row and column cost one insertion or deletion per character.
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
            // A swap of neighbours counts once: "teh" against "the" gives 1, not 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

}  // namespace

std::vector<std::string> NombresParecidos(const std::string& name, const std::vector<std::string>& candidates, size_t max) {
    const std::string folded = text::FoldCase(name);
    std::vector<std::pair<size_t, std::string>> near;
    for (const auto& c : candidates) {
        const std::string fc = text::FoldCase(c);
        size_t d = Distance(folded, fc);
        // A name that holds what was typed ("corte" in "rcorte") is as near as one change.
        if (folded.size() >= 3 && fc.find(folded) != std::string::npos) d = std::min<size_t>(d, 1);
        // The allowed distance is the larger of 2 and a third of the typed length: nine characters
        // allow 3.
        if (d <= std::max<size_t>(2, folded.size() / 3)) near.emplace_back(d, c);
    }
    // Stable, so candidates at equal distance keep the order they were given in.
    std::stable_sort(near.begin(), near.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<std::string> out;
    for (const auto& [d, c] : near)
        if (out.size() < max) out.push_back(c);
    return out;
}

}  // namespace razir
