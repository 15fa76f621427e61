// Reading and writing INI text. Values may be written between double quotes to keep blanks
// at their ends (a blank thousands separator); nothing else is unescaped.
#include "platform/1_text/ini.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/1_text/fold.h"
#include "platform/1_text/trim.h"
#include "platform/1_text/utf8.h"

namespace text {
namespace {

// Utf8CharSize giving 1 for a byte of 0x80 or more marks a byte outside any valid sequence. One
// such byte makes the whole text count as not UTF-8, and plain ASCII counts as UTF-8.
bool IsUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const size_t n = Utf8CharSize(s, i);
        if (n == 1 && static_cast<unsigned char>(s[i]) >= 0x80) return false;
        i += n;
    }
    return true;
}

// Windows-1252 to UTF-8: Latin-1 everywhere but 0x80..0x9F, where the code page puts the
// euro sign, curly quotes and dashes.
std::string FromWindows1252(std::string_view s) {
    static constexpr char32_t k80[32] = {
        0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    std::string out;
    for (unsigned char c : s) {
        // Bytes below 0x80 are copied. Those in 0x80..0x9F are looked up at byte minus 0x80, and
        // bytes from 0xA0 up keep their own value as the code point.
        if (c < 0x80) out += static_cast<char>(c);
        else Utf8Append(out, c < 0xA0 ? k80[c - 0x80] : c);
    }
    return out;
}

std::string Where(std::string_view file, int line) {
    // The file name in quotes plus the line number, for the fault messages.
    return "\"" + std::string(file) + "\", línea " + std::to_string(line);
}

}  // namespace

// Returns the first entry whose key SameText matches, or null.
const IniEntry* IniSection::Find(std::string_view key) const {
    for (const auto& e : entries)
        if (SameText(e.key, key)) return &e;
    return nullptr;
}

// With skipped null, the first fault throws ConfigError. Otherwise each message is collected, the
// faulty line is dropped and parsing goes on.
IniFile IniFile::Parse(std::string_view raw, std::string_view fileName, std::vector<std::string>* skipped) {
    std::string converted;
    // These three leading bytes are removed before the encoding check, so they are neither tested
    // nor converted.
    if (raw.size() >= 3 && raw.substr(0, 3) == "\xEF\xBB\xBF") raw.remove_prefix(3);
    // The conversion is all or nothing: a file with a single invalid byte is read entirely as
    // Windows-1252.
    if (!IsUtf8(raw)) {
        converted = FromWindows1252(raw);
        raw = converted;
    }
    IniFile ini;
    int lineNo = 0;
    size_t pos = 0;
    bool ignoring = false;  // after a header that was skipped, its keys go with it
    auto fault = [&](const std::string& why) {
        const std::string message = "Error en " + Where(fileName, lineNo) + ": " + why;
        if (!skipped) throw ConfigError(message);
        skipped->push_back(message);
    };
    // "<=" lets a last line without '\n' be read; setting pos past the end then stops the loop.
    while (pos <= raw.size()) {
        const size_t nl = raw.find('\n', pos);
        const std::string_view line =
            Trim(raw.substr(pos, nl == std::string_view::npos ? raw.size() - pos : nl - pos));
        ++lineNo;
        pos = nl == std::string_view::npos ? raw.size() + 1 : nl + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            // Set before the header is checked, so keys under a malformed or repeated header are
            // dropped instead of landing in the previous section.
            ignoring = true;
            if (line.back() != ']' || line.size() < 3) {
                fault("encabezado de sección mal formado: " + std::string(line));
                continue;
            }
            const std::string name(Trim(line.substr(1, line.size() - 2)));
            if (ini.Find(name)) {
                fault("la sección [" + name + "] aparece dos veces");
                continue;
            }
            ini.sections_.push_back({name, {}, lineNo});
            ignoring = false;
            continue;
        }
        const size_t eq = line.find('=');
        // Only the first '=' splits, so a value may hold '='. A line starting with '=' has an
        // empty key and is refused.
        if (eq == std::string_view::npos || eq == 0) {
            fault("se esperaba Clave=Valor: " + std::string(line));
            continue;
        }
        // Checked before ignoring, so keys before any section are reported even when they follow a
        // bad header.
        if (ini.sections_.empty()) {
            fault("la clave está fuera de toda sección: " + std::string(line));
            continue;
        }
        if (ignoring) continue;
        const std::string key(Trim(line.substr(0, eq)));
        std::string_view value = Trim(line.substr(eq + 1));
        // One pair of enclosing quotes is removed; quotes inside, or a lone '"', stay.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        IniSection& section = ini.sections_.back();
        // On a repeated key the first value is kept.
        if (section.Find(key)) {
            fault("la clave " + key + " aparece dos veces en [" + section.name + "]");
            continue;
        }
        section.entries.push_back({key, std::string(value), lineNo});
    }
    return ini;
}

// A path that does not exist, or whose existence cannot be checked, gives nullopt. A directory or
// a read error throws.
std::optional<IniFile> IniFile::Load(const std::string& path, std::vector<std::string>* skipped) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    if (!std::filesystem::is_regular_file(path, ec))
        throw ConfigError("No se puede leer \"" + path + "\": no es un archivo");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ConfigError("No se puede leer \"" + path + "\": " + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw ConfigError("No se puede leer \"" + path + "\": " + std::strerror(errno));
    return Parse(text.str(), path, skipped);
}

const IniSection* IniFile::Find(std::string_view section) const {
    for (const auto& s : sections_)
        if (SameText(s.name, section)) return &s;
    return nullptr;
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view raw) {
    // One entry is one line: a line break inside a value would turn its tail into a new key.
    std::string value(raw);
    for (char& c : value)
        if (c == '\n' || c == '\r') c = ' ';
    IniSection* target = nullptr;
    // Without a break the last match wins; Parse never leaves two sections with the same name.
    for (auto& s : sections_)
        if (SameText(s.name, section)) target = &s;
    if (!target) {
        sections_.push_back({std::string(section), {}, 0});
        target = &sections_.back();
    }
    for (auto& e : target->entries) {
        if (SameText(e.key, key)) {
            e.value = value;
            return;
        }
    }
    target->entries.push_back({std::string(key), value, 0});
}

std::string IniFile::ToText() const {
    std::string out;
    for (size_t i = 0; i < sections_.size(); ++i) {
        if (i) out += '\n';
        out += "[" + sections_[i].name + "]\n";
        for (const auto& e : sections_[i].entries) {
            const std::string_view v = e.value;
            // Quotes exactly the values Parse would otherwise alter. " x" is written as Key=" x",
            // and a value "a" that starts with a quote is written wrapped in one more pair, so
            // Parse strips only that pair back off.
            const bool quote = !v.empty() && (v.front() == ' ' || v.front() == '\t' ||
                                              v.back() == ' ' || v.back() == '\t' ||
                                              v.front() == '"');
            out += e.key + "=" + (quote ? "\"" + e.value + "\"" : e.value) + "\n";
        }
    }
    return out;
}

}  // namespace text
