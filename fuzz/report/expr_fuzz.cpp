// Feeds arbitrary text to the report expression parser and evaluates what parses over one
// row, aggregates included: any input must end in a value or an ExpressionError, never a
// crash, a hang or a stack run out (inputs up to 100 kB reach the nesting limit many times over).
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/3_report/expr.h"

namespace {

// Three fields of the one dataset, "Q.A" or "A", and anything else unknown.
class Binder : public report::FieldBinder {
public:
    int BindField(std::string_view, std::string_view field) override {
        for (int i = 0; i < 3; ++i)
            if (field == kNames[i]) return i;
        throw report::ExpressionError("campo desconocido");
    }
    static constexpr std::string_view kNames[3] = {"A", "B", "C"};
};

class Row : public report::EvalContext {
public:
    report::Value Field(int slot) const override {
        switch (slot) {
            case 0: return std::string("texto");
            case 1: return std::int64_t{9007199254740993};
            default: return 2.5;
        }
    }
    int PageNumber() const override { return 1; }
    int PageCount() const override { return 3; }
    double Now() const override { return 46000.5; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        auto e = report::Expression::Parse(text);
        Binder binder;
        e.Bind(binder);
        Row row;
        e.Accumulate(row);
        e.Accumulate(row);
        (void)e.Eval(row);
        e.ResetAggregates();
    } catch (const report::ExpressionError&) {
    }
    return 0;
}
