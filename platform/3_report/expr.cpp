// Parser (recursive descent) and evaluator of report expressions.
// Grammar, lowest precedence first:
//   or := and {OR and}   and := not {AND not}   not := NOT not | cmp
//   cmp := add [(= <> < <= > >=) add]   add := mul {(+ -) mul}   mul := unary {(* /) unary}
//   unary := - unary | primary
//   primary := number | string | name[.name] | name '(' [args] ')' | '(' or ')'
#include "platform/3_report/expr.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "platform/3_report/names.h"
#include "platform/3_report/page.h"
#include "platform/1_text/datetime.h"
#include "platform/1_text/fold.h"

namespace report {

// IsAggregate treats every op from Sum onward as an aggregate, so Sum, Count, Min, Max and Avg
// must stay the last five enumerators and any new ordinary op goes before Sum.
enum class Op { Const, Field, PageNumber, PageCount, Date, Time, DateTime, Neg, Not, Add, Sub, Mul,
                Div, Eq, Ne, Lt, Le, Gt, Ge, And, Or, If, Upper, Lower, Trim, Str,
                Sum, Count, Min, Max, Avg };

// One node of a parsed expression tree: Const and Field nodes are leaves, operators and functions
// own their operands in args, and aggregate nodes also carry running state that
// Expression::Accumulate updates and ResetAggregates clears.
struct Node {
    Op op = Op::Const;
    Value value;                       // Const
    std::string dataset, field;        // Field, before binding
    int slot = -1;                     // Field, after binding
    int height = 1;                    // levels of the tree from here down, this node included
    // Operands in order: left then right for binary ops, condition, then-value and else-value for
    // IF, and zero or one for COUNT.
    std::vector<std::unique_ptr<Node>> args;
    // Aggregate state.
    double sum = 0;
    // Rows whose argument was not null; AVG divides sum by it.
    long long count = 0;
    // Current MIN or MAX; it starts null so the first non-null value is taken as it is.
    Value best;
};

namespace {

// Parsing, binding, evaluating and freeing all recurse once per level: a layout whose
// expression nested 10,000 levels (parentheses, NOT, unary minus, IF, a long chain of "+")
// ended the program on its stack. No expression a person writes comes near.
constexpr int kMaxDepth = 200;

bool IsAggregate(Op op) { return op >= Op::Sum; }

// The argument counts are checked only after the whole argument list has been parsed.
struct FuncEntry {
    std::string_view name;
    Op op;
    int minArgs, maxArgs;
};

// Names are matched with SameName in Parser::Name; COUNT alone accepts zero arguments, and then
// Accumulate counts each row as 1.
constexpr FuncEntry kFunctions[] = {
    {"IF", Op::If, 3, 3},       {"UPPER", Op::Upper, 1, 1}, {"LOWER", Op::Lower, 1, 1},
    {"TRIM", Op::Trim, 1, 1},   {"STR", Op::Str, 1, 1},     {"SUM", Op::Sum, 1, 1},
    {"COUNT", Op::Count, 0, 1}, {"MIN", Op::Min, 1, 1},     {"MAX", Op::Max, 1, 1},
    {"AVG", Op::Avg, 1, 1},
};

struct VarEntry {
    std::string_view name;
    Op op;
};

// Checked only for bare names, after dataset.field and calls are ruled out; TRUE and FALSE become
// the constants 1 and 0.
constexpr VarEntry kVariables[] = {
    {"PAGENUMBER", Op::PageNumber}, {"PAGECOUNT", Op::PageCount}, {"DATE", Op::Date},
    {"TIME", Op::Time},             {"DATETIME", Op::DateTime},   {"TRUE", Op::Const},
    {"FALSE", Op::Const},
};

// Returns -1, 0 or 1; text on either side makes both sides compare as text by byte order,
// otherwise both are compared as numbers.
int Compare(const Value& a, const Value& b) {
    if (IsText(a) || IsText(b)) {
        std::string x = ToText(a), y = ToText(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    double x = ToNumber(a), y = ToNumber(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Add with text on either side concatenates; two int64 operands stay exact for +, - and *;
// everything else, including every division, is done in double, so 7/2 gives 3.5 rather than 3.
Value Arith(Op op, const Value& a, const Value& b) {
    if (op == Op::Add && (IsText(a) || IsText(b))) return ToText(a) + ToText(b);
    bool ints = std::holds_alternative<std::int64_t>(a) && std::holds_alternative<std::int64_t>(b);
    if (ints && op != Op::Div) {
        // Whole numbers stay whole while they fit; a result beyond 64 bits is worked out in
        // floating point, as the same figures would be if either came with decimals.
        std::int64_t x = std::get<std::int64_t>(a), y = std::get<std::int64_t>(b), r = 0;
        // The builtins report overflow instead of wrapping: INT64_MAX + 1 overflows, r is ignored,
        // and the sum is redone below in double.
        bool overflow = op == Op::Add   ? __builtin_add_overflow(x, y, &r)
                        : op == Op::Sub ? __builtin_sub_overflow(x, y, &r)
                                        : __builtin_mul_overflow(x, y, &r);
        if (!overflow) return r;
    }
    double x = ToNumber(a), y = ToNumber(b);
    switch (op) {
        case Op::Add: return x + y;
        case Op::Sub: return x - y;
        case Op::Mul: return x * y;
        // Only Div reaches the default, since EvalNode passes Add, Sub, Mul and Div alone; a zero
        // divisor yields a null Value.
        default: return y == 0 ? Value{} : Value{x / y};  // division by zero prints empty
    }
}

}  // namespace

// Recursive descent with one method per grammar level, walking pos_ through s_; while parsing it
// also records aggregate nodes and PAGECOUNT use on the Expression being built.
class Parser {
public:
    Parser(std::string_view text, Expression& out) : s_(text), out_(out) {}

    // The whole text must be consumed: blank text fails, and leftover text fails, as in "1 2",
    // where parsing stops before the 2.
    std::unique_ptr<Node> Run() {
        Skip();
        if (pos_ >= s_.size()) Fail("la expresión está vacía");
        auto n = Or();
        Skip();
        if (pos_ < s_.size()) Fail("sobra texto");
        return n;
    }

private:
    // Positions in the message are 1-based.
    [[noreturn]] void Fail(const std::string& what) {
        throw ExpressionError("Expresión \"" + std::string(s_) + "\", posición " +
                              std::to_string(pos_ + 1) + ": " + what);
    }
    void Skip() {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    }
    // Skip advances pos_ past blanks even when the token does not match; symbols must match
    // exactly.
    bool Peek(std::string_view tok) {
        Skip();
        return s_.substr(pos_, tok.size()) == tok;
    }
    bool Eat(std::string_view tok) {
        if (!Peek(tok)) return false;
        pos_ += tok.size();
        return true;
    }
    // A keyword must end at a word boundary, so "ORDER" is not read as OR followed by DER.
    bool EatWord(std::string_view word) {
        Skip();
        if (s_.size() - pos_ < word.size()) return false;
        if (!SameName(s_.substr(pos_, word.size()), word)) return false;
        std::size_t end = pos_ + word.size();
        if (end < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[end])) || s_[end] == '_'))
            return false;
        pos_ = end;
        return true;
    }
    // Quotes at most 60 characters of the text so a huge nested expression does not flood the
    // message.
    [[noreturn]] void TooDeep() {
        throw ExpressionError("Expresión \"" + std::string(s_.substr(0, 60)) + (s_.size() > 60 ? "…" : "") +
                              "\", posición " + std::to_string(pos_ + 1) + ": anida más de " +
                              std::to_string(kMaxDepth) + " niveles");
    }
    // Counts the levels the parser is down while it reads one (parentheses, NOT, "-").
    class Level {
    public:
        // Raises the depth on entry and refuses it past kMaxDepth; the destructor lowers it again
        // on normal return or unwinding.
        explicit Level(Parser& p) : p_(p) {
            if (++p_.depth_ > kMaxDepth) p_.TooDeep();
        }
        ~Level() { --p_.depth_; }
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;

    private:
        Parser& p_;
    };
    // A node over its arguments, refused when the tree grows past the limit (a chain of
    // operators grows it without any nesting in the text).
    std::unique_ptr<Node> Over(std::unique_ptr<Node> n) {
        // Height is one more than the tallest operand: "1+2+3" is Add(Add(1,2),3), inner height 2,
        // outer 3, so a chain of 300 terms is refused although nothing is nested.
        for (const auto& a : n->args) n->height = std::max(n->height, a->height + 1);
        if (n->height > kMaxDepth) TooDeep();
        return n;
    }
    // Unary ops pass only a.
    std::unique_ptr<Node> Make(Op op, std::unique_ptr<Node> a, std::unique_ptr<Node> b = {}) {
        auto n = std::make_unique<Node>();
        n->op = op;
        n->args.push_back(std::move(a));
        if (b) n->args.push_back(std::move(b));
        return Over(std::move(n));
    }

    // Or is re-entered for each parenthesis and each function argument, so the Level here bounds
    // that nesting.
    std::unique_ptr<Node> Or() {
        Level level(*this);
        auto n = And();
        while (EatWord("OR")) n = Make(Op::Or, std::move(n), And());
        return n;
    }
    std::unique_ptr<Node> And() {
        auto n = Not();
        while (EatWord("AND")) n = Make(Op::And, std::move(n), Not());
        return n;
    }
    // NOT binds looser than comparison, so "NOT a = b" means NOT (a = b); each NOT takes a Level
    // so long runs of NOT are bounded.
    std::unique_ptr<Node> Not() {
        if (EatWord("NOT")) {
            Level level(*this);
            return Make(Op::Not, Not());
        }
        return Cmp();
    }
    // At most one comparison: in "a < b < c" the second "< c" is left over and Run fails.
    std::unique_ptr<Node> Cmp() {
        auto n = Add();
        // Two-character operators are tried first so "<=" is not read as "<" followed by "=".
        static constexpr std::pair<std::string_view, Op> kOps[] = {
            {"<>", Op::Ne}, {"<=", Op::Le}, {">=", Op::Ge}, {"=", Op::Eq}, {"<", Op::Lt}, {">", Op::Gt}};
        for (auto [tok, op] : kOps)
            if (Eat(tok)) return Make(op, std::move(n), Add());
        return n;
    }
    // Left-associative: 10-3-2 becomes Sub(Sub(10,3),2), which is 5.
    std::unique_ptr<Node> Add() {
        auto n = Mul();
        for (;;) {
            if (Eat("+")) n = Make(Op::Add, std::move(n), Mul());
            else if (Eat("-")) n = Make(Op::Sub, std::move(n), Mul());
            else return n;
        }
    }
    std::unique_ptr<Node> Mul() {
        auto n = Unary();
        for (;;) {
            if (Eat("*")) n = Make(Op::Mul, std::move(n), Unary());
            else if (Eat("/")) n = Make(Op::Div, std::move(n), Unary());
            else return n;
        }
    }
    // Unary minus binds tighter than * and /: "-2*3" is Neg(2) times 3.
    std::unique_ptr<Node> Unary() {
        if (Eat("-")) {
            Level level(*this);
            return Make(Op::Neg, Unary());
        }
        return Primary();
    }
    // A parenthesised expression gets no node of its own; its nesting is counted by the Level in
    // Or.
    std::unique_ptr<Node> Primary() {
        Skip();
        if (pos_ >= s_.size()) Fail("falta un valor");
        char c = s_[pos_];
        if (Eat("(")) {
            auto n = Or();
            if (!Eat(")")) Fail("falta \")\"");
            return n;
        }
        if (c == '\'' || c == '"') return String(c);
        // A leading dot is allowed, so ".5" is a number; a lone "." is refused in Number.
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') return Number();
        // Bytes of 0x80 and above start a name, so identifiers may contain non-ASCII UTF-8 text.
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80)
            return Name();
        Fail(std::string("carácter inesperado \"") + c + "\"");
    }
    // A doubled quote inside the text stands for one: 'it''s' gives it's; the other quote
    // character is taken literally.
    std::unique_ptr<Node> String(char quote) {
        ++pos_;
        std::string text;
        for (;;) {
            if (pos_ >= s_.size()) Fail("falta cerrar el texto");
            char c = s_[pos_++];
            if (c == quote) {
                if (pos_ < s_.size() && s_[pos_] == quote) { text += quote; ++pos_; continue; }
                break;
            }
            text += c;
        }
        auto n = std::make_unique<Node>();
        n->value = std::move(text);
        return n;
    }
    // Reads digits with at most one dot; in "1.2.3" it stops at the second dot, and the leftover
    // text then fails.
    std::unique_ptr<Node> Number() {
        std::size_t start = pos_;
        bool dot = false;
        while (pos_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[pos_])) || (s_[pos_] == '.' && !dot))) {
            if (s_[pos_] == '.') dot = true;
            ++pos_;
        }
        std::string num(s_.substr(start, pos_ - start));
        if (num == ".") Fail("número mal escrito");
        auto n = std::make_unique<Node>();
        // Any dot makes a double, so "2." is 2.0 and never takes the exact integer arithmetic.
        if (dot) n->value = std::stod(num);
        else {
            // A number too large for int64, such as 99999999999999999999, makes stoll throw
            // out_of_range and is kept as a double.
            try { n->value = static_cast<std::int64_t>(std::stoll(num)); }
            catch (const std::out_of_range&) { n->value = std::stod(num); }
        }
        return n;
    }
    // May return empty text, as after "ds." with nothing following.
    std::string Ident() {
        std::size_t start = pos_;
        while (pos_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_' ||
                                    static_cast<unsigned char>(s_[pos_]) >= 0x80))
            ++pos_;
        return std::string(s_.substr(start, pos_ - start));
    }
    // Tried in order: a call when "(" follows, dataset.field when "." follows, a built-in
    // variable, and finally a bare field name.
    std::unique_ptr<Node> Name() {
        std::string first = Ident();
        if (Peek("(")) {
            // Steps past the "(" that Peek found after skipping blanks.
            ++pos_;
            for (const FuncEntry& f : kFunctions) {
                if (!SameName(f.name, first)) continue;
                auto n = std::make_unique<Node>();
                n->op = f.op;
                // The flag stays set while the arguments are parsed, so SUM(COUNT()) is refused;
                // it is cleared after the closing parenthesis.
                if (IsAggregate(f.op)) {
                    if (inAggregate_) Fail("un agregado no puede ir dentro de otro");
                    inAggregate_ = true;
                }
                if (!Eat(")")) {
                    // Each argument is a full expression, so IF(a > 1, 'x', 'y') works; commas
                    // separate the arguments.
                    do n->args.push_back(Or()); while (Eat(","));
                    if (!Eat(")")) Fail("falta \")\"");
                }
                if (IsAggregate(f.op)) inAggregate_ = false;
                int argc = static_cast<int>(n->args.size());
                if (argc < f.minArgs || argc > f.maxArgs)
                    Fail("número de argumentos incorrecto en " + std::string(f.name));
                // These raw pointers point into the tree owned by root_; moving the Expression
                // moves only the owning pointers, so the nodes stay put.
                if (IsAggregate(f.op)) out_.aggregates_.push_back(n.get());
                return Over(std::move(n));
            }
            Fail("función desconocida \"" + first + "\"");
        }
        if (Peek(".")) {
            ++pos_;
            std::string field = Ident();
            if (field.empty()) Fail("falta el nombre del campo");
            auto n = std::make_unique<Node>();
            n->op = Op::Field;
            n->dataset = first;
            n->field = field;
            return n;
        }
        // A bare name that matches a variable wins over a field of the same name.
        for (const VarEntry& v : kVariables) {
            if (!SameName(v.name, first)) continue;
            auto n = std::make_unique<Node>();
            n->op = v.op;
            if (v.op == Op::Const) n->value = static_cast<std::int64_t>(SameName(first, "TRUE") ? 1 : 0);
            // Lets the caller learn that PAGECOUNT appears somewhere in the expression.
            if (v.op == Op::PageCount) out_.usesPageCount_ = true;
            return n;
        }
        // Any other bare name is a field with no dataset name, resolved later by Bind.
        auto n = std::make_unique<Node>();
        n->op = Op::Field;
        n->field = first;
        return n;
    }

    // A view of the caller's text, which must outlive the parser; Parse keeps both within one
    // call.
    std::string_view s_;
    std::size_t pos_ = 0;
    Expression& out_;
    bool inAggregate_ = false;
    int depth_ = 0;
};

namespace {

// Recurses once per tree level, which the parser has capped at kMaxDepth.
void BindNode(Node& n, FieldBinder& binder) {
    if (n.op == Op::Field) n.slot = binder.BindField(n.dataset, n.field);
    for (auto& a : n.args) BindNode(*a, binder);
}

// Recursive evaluation; aggregate nodes return their stored state instead of evaluating their
// argument, which Accumulate already did row by row.
Value EvalNode(const Node& n, const EvalContext& ctx) {
    auto arg = [&](std::size_t i) { return EvalNode(*n.args[i], ctx); };
    switch (n.op) {
        case Op::Const: return n.value;
        case Op::Field: return ctx.Field(n.slot);
        case Op::PageNumber: return static_cast<std::int64_t>(ctx.PageNumber());
        // While the count is not yet positive, the kPageCountMark text is returned instead of a
        // number.
        case Op::PageCount: {
            int count = ctx.PageCount();
            if (count > 0) return static_cast<std::int64_t>(count);
            return std::string(kPageCountMark);
        }
        // Now is a TDateTime: the whole part is the day and the fraction is the time of day, so
        // 45000.75 gives DATE 45000 and TIME 0.75.
        case Op::Date: return DateValue{std::floor(ctx.Now())};
        case Op::Time: return DateValue{ctx.Now() - std::floor(ctx.Now())};
        case Op::DateTime: return DateValue{ctx.Now()};
        case Op::Neg: {
            Value v = arg(0);
            const auto* i = std::get_if<std::int64_t>(&v);
            // Negating INT64_MIN would overflow, so that single value falls through to double.
            if (i && *i != std::numeric_limits<std::int64_t>::min()) return -*i;
            return -ToNumber(v);
        }
        case Op::Not: return static_cast<std::int64_t>(!ToBool(arg(0)));
        case Op::Add: case Op::Sub: case Op::Mul: case Op::Div: return Arith(n.op, arg(0), arg(1));
        case Op::Eq: return static_cast<std::int64_t>(Compare(arg(0), arg(1)) == 0);
        case Op::Ne: return static_cast<std::int64_t>(Compare(arg(0), arg(1)) != 0);
        case Op::Lt: return static_cast<std::int64_t>(Compare(arg(0), arg(1)) < 0);
        case Op::Le: return static_cast<std::int64_t>(Compare(arg(0), arg(1)) <= 0);
        case Op::Gt: return static_cast<std::int64_t>(Compare(arg(0), arg(1)) > 0);
        case Op::Ge: return static_cast<std::int64_t>(Compare(arg(0), arg(1)) >= 0);
        // && and || skip the right operand once the left decides, just as IF evaluates only the
        // branch it chooses.
        case Op::And: return static_cast<std::int64_t>(ToBool(arg(0)) && ToBool(arg(1)));
        case Op::Or: return static_cast<std::int64_t>(ToBool(arg(0)) || ToBool(arg(1)));
        case Op::If: return ToBool(arg(0)) ? arg(1) : arg(2);
        case Op::Upper: return text::UpperCase(ToText(arg(0)));
        case Op::Lower: return text::LowerCase(ToText(arg(0)));
        case Op::Trim: {
            std::string s = ToText(arg(0));
            // Only spaces are trimmed; text made of nothing but spaces gives empty text.
            std::size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
            return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
        }
        case Op::Str: return ToText(arg(0));
        case Op::Sum: return n.sum;
        case Op::Count: return static_cast<std::int64_t>(n.count);
        case Op::Min: case Op::Max: return n.best;
        // With no non-null rows AVG is null rather than a division by zero.
        case Op::Avg: return n.count ? Value{n.sum / static_cast<double>(n.count)} : Value{};
    }
    return {};
}

}  // namespace

Expression::Expression() = default;
Expression::~Expression() = default;
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;

// Parse fills e while it parses, so its aggregates_ point into the tree that becomes e.root_.
Expression Expression::Parse(std::string_view text) {
    Expression e;
    Parser p(text, e);
    e.root_ = p.Run();
    return e;
}

// Must run before Eval so that Field nodes have their slots; the slot stays -1 until then.
void Expression::Bind(FieldBinder& binder) {
    if (root_) BindNode(*root_, binder);
}

Value Expression::Eval(const EvalContext& ctx) const {
    return root_ ? EvalNode(*root_, ctx) : Value{};
}

// Call once per row: each aggregate evaluates its own argument in ctx, and COUNT() with no
// argument counts 1 for each row.
void Expression::Accumulate(const EvalContext& ctx) {
    for (Node* a : aggregates_) {
        Value v = a->args.empty() ? Value{std::int64_t{1}} : EvalNode(*a->args[0], ctx);
        // SUM over 3, null and 5 gives sum 8 and count 2, so AVG is 4.
        if (IsNull(v)) continue;  // nulls are not counted, as in SQL
        ++a->count;
        if (a->op == Op::Sum || a->op == Op::Avg) a->sum += ToNumber(v);
        // MIN and MAX rank values with Compare, so once text is involved the ranking is by text.
        if (a->op == Op::Min || a->op == Op::Max) {
            if (IsNull(a->best)) a->best = v;
            else {
                int c = Compare(v, a->best);
                if ((a->op == Op::Min && c < 0) || (a->op == Op::Max && c > 0)) a->best = v;
            }
        }
    }
}

// Clears the running state of every aggregate at once; when to do so is left to the caller.
void Expression::ResetAggregates() {
    for (Node* a : aggregates_) {
        a->sum = 0;
        a->count = 0;
        a->best = Value{};
    }
}

}  // namespace report
