// Expressions: operators, functions, text joining, field references and aggregates.
#include "platform/3_report/expr.h"

#include <gtest/gtest.h>

#include "platform/3_report/page.h"

namespace report {
namespace {

// Fields by slot: 0 = Query1.Total, 1 = Query1.Nombre, 2 = Query1.Nulo.
class Fields : public FieldBinder, public EvalContext {
public:
    // Slot 0 holds an integer, slot 1 text and slot 2 an empty Value, which stands for a null
    // field; the aggregate test rewrites row[0] between passes to feed new values.
    std::vector<Value> row{std::int64_t{10}, std::string("Ana"), Value{}};
    // Bind calls this once per field reference to turn a name into a slot; an empty data set name
    // or "Query1" is accepted, and any other name, or an unknown field, throws ExpressionError, so
    // a bad reference fails at Bind rather than at Parse.
    int BindField(std::string_view ds, std::string_view field) override {
        if (!ds.empty() && ds != "Query1") throw ExpressionError("no existe el conjunto de datos");
        if (field == "Total") return 0;
        if (field == "Nombre") return 1;
        if (field == "Nulo") return 2;
        throw ExpressionError("no existe el campo");
    }
    // The slot is not range-checked, so it must come from BindField, which only hands out 0, 1 or
    // 2.
    Value Field(int slot) const override { return row[static_cast<std::size_t>(slot)]; }
    // A fixed page number, so "'Página ' + PAGENUMBER" is expected to print "Página 3".
    int PageNumber() const override { return 3; }
    // Returning 0 goes with the PAGECOUNT test below, which expects the spool mark rather than a
    // number.
    int PageCount() const override { return 0; }
    // A fixed value, so an expression reading the clock would give the same result on every run.
    double Now() const override { return 45000.5; }
};

// Each case is parsed, bound and evaluated on its own, and its printed text is compared; for
// example "-Total + 4" reads Total as 10 and gives -10 + 4 = -6, "7 / 2" gives 3.5, so division is
// not whole-number division, and comparisons joined by AND print as "1".
TEST(ReportExpression, EvaluatesCases) {
    struct Case { const char* text; const char* expected; };
    const Case cases[] = {
        {"1 + 2 * 3", "7"},
        {"(1 + 2) * 3", "9"},
        {"7 / 2", "3.5"},
        {"1 / 0", ""},                          // division by zero prints empty
        {"-Total + 4", "-6"},
        {"'Sr. ' + Nombre", "Sr. Ana"},
        {"\"Total: \" + Query1.Total", "Total: 10"},
        {"'It''s'", "It's"},
        {"IF(Total > 5, 'alto', 'bajo')", "alto"},
        {"IF(Total <= 5, 'alto', 'bajo')", "bajo"},
        {"Total = 10 AND Nombre <> 'Luis'", "1"},
        {"NOT (Total >= 11) OR 0", "1"},
        {"UPPER(Nombre) + LOWER('XY') + TRIM('  z ')", "ANAxyz"},
        {"UPPER('señor José')", "SEÑOR JOSÉ"},
        {"Nulo + 1", "1"},                      // null counts as zero in arithmetic
        {"'Página ' + PAGENUMBER", "Página 3"},
        {"2.5 * 2", "5"},
        // Whole numbers past 64 bits go on in floating point instead of wrapping round.
        {"9223372036854775807 - 1", "9223372036854775806"},
        {"9223372036854775807 + 1", "9.22337203685478e+18"},
        {"-9223372036854775807 - 2", "-9.22337203685478e+18"},
        {"4294967296 * 4294967296", "1.84467440737096e+19"},
        {"-(-9223372036854775807 - 1)", "9.22337203685478e+18"},
    };
    // Bind must come between Parse and Eval so that field names already have their slots when Eval
    // reads the row.
    for (const Case& c : cases) {
        Fields f;
        Expression e = Expression::Parse(c.text);
        e.Bind(f);
        EXPECT_EQ(ToText(e.Eval(f)), c.expected) << c.text;
    }
}

// UsesPageCount flags the expression, and the text it gives holds kPageCountMark where the count
// will go.
TEST(ReportExpression, PageCountBeforeItIsKnownIsTheSpoolMark) {
    Fields f;
    Expression e = Expression::Parse("'de ' + PAGECOUNT");
    e.Bind(f);
    EXPECT_TRUE(e.UsesPageCount());
    EXPECT_EQ(ToText(e.Eval(f)), std::string("de ") + kPageCountMark);
}

// The passes give Total 10, 4 and 7, so SUM is 21 and COUNT() is 3, giving 21 + 3000 = 3021; MIN
// is 4, MAX is 10 and AVG is 21 / 3 = 7.
TEST(ReportExpression, AggregatesAccumulateAndReset) {
    Fields f;
    Expression sum = Expression::Parse("SUM(Total) + COUNT() * 1000");
    Expression minmax = Expression::Parse("MIN(Total) + '/' + MAX(Total) + '/' + AVG(Total)");
    Expression count = Expression::Parse("COUNT(Nulo)");
    for (Expression* e : {&sum, &minmax, &count}) e->Bind(f);
    // Each pass overwrites slot 0 before Accumulate, so every aggregate reads the current row's
    // value.
    for (std::int64_t v : {10, 4, 7}) {
        f.row[0] = v;
        for (Expression* e : {&sum, &minmax, &count}) e->Accumulate(f);
    }
    EXPECT_EQ(ToText(sum.Eval(f)), "3021");
    EXPECT_EQ(ToText(minmax.Eval(f)), "4/10/7");
    EXPECT_EQ(ToText(count.Eval(f)), "0") << "nulls are not counted";
    // After the reset both SUM and COUNT() start again from zero, so the sum prints "0".
    sum.ResetAggregates();
    EXPECT_EQ(ToText(sum.Eval(f)), "0");
}

TEST(ReportExpression, RejectsMalformedText) {
    // Rejected at Parse: empty text, a dangling operator, an unclosed bracket or quote, an unknown
    // function, an aggregate inside an aggregate, IF with two arguments, two values with no
    // operator, and a stray character.
    const char* bad[] = {"", "1 +", "(1", "'abierto", "FOO(1)", "SUM(SUM(Total))", "IF(1, 2)", "1 2", "#"};
    for (const char* text : bad) EXPECT_THROW(Expression::Parse(text), ExpressionError) << text;
    Fields f;
    // The unknown field passes Parse and is only refused when Bind asks the binder for its slot.
    Expression e = Expression::Parse("Query1.Falta");
    EXPECT_THROW(e.Bind(f), ExpressionError);
}

// broke: an expression nested 10,000 levels ran the parser (or the evaluator, or the tree's
// destructor) out of stack and the program died with no message.
TEST(ReportExpression, NestingPastTheLimitIsRefusedInSpanish) {
    // Builds a string of n copies of piece.
    auto repeat = [](std::string_view piece, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += piece;
        return out;
    };
    struct Case { std::string text; const char* how; };
    // Each case nests far past the 200-level limit, by brackets, prefix operators, IF, functions
    // or a long unbracketed chain of sums.
    const Case cases[] = {
        {repeat("(", 10000) + "1" + repeat(")", 10000), "parentheses"},
        {repeat("NOT ", 10000) + "1", "NOT"},
        {repeat("-", 10000) + "1", "unary minus"},
        {repeat("IF(1, ", 10000) + "1" + repeat(", 0)", 10000), "IF"},
        {"1" + repeat(" + 1", 20000), "a chain of sums, nested without parentheses"},
        {repeat("UPPER(", 10000) + "'a'" + repeat(")", 10000), "functions"},
    };
    for (const Case& c : cases) {
        try {
            (void)Expression::Parse(c.text);
            // Reached only if Parse returned instead of throwing.
            ADD_FAILURE() << "accepted: " << c.how;
        } catch (const ExpressionError& e) {
            // The message has to name the 200-level limit and stay short, so it cannot echo the
            // whole input.
            EXPECT_NE(std::string(e.what()).find("anida más de 200 niveles"), std::string::npos) << c.how << ": " << e.what();
            EXPECT_LT(std::string(e.what()).size(), 200u) << "the message does not repeat the whole text";
        }
    }
    Fields f;
    // 150 levels is under the limit; Total is 10, so the result is 10 * 2 = 20.
    Expression near = Expression::Parse(repeat("(", 150) + "Total" + repeat(")", 150) + " * 2");
    near.Bind(f);
    EXPECT_EQ(ToText(near.Eval(f)), "20") << "150 levels are still read";
}

}  // namespace
}  // namespace report
