// Rewriter of the old local-SQL dialect into SQLite SQL. Two passes over the tokens: the
// first finds the tables (and their aliases) in FROM, JOIN, INTO and UPDATE positions, the
// second writes the statement, replacing table names by attached targets, qualifiers by
// aliases, old literals and functions by SQLite ones, and naming unnamed aggregates.
// Not here: tokens (translate_lex.cpp), attaching files (query.cpp).
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>

#include "platform/1_text/datetime.h"

#include "platform/2_db/error.h"
#include "platform/2_db/names.h"
#include "platform/2_db/translate.h"
#include "platform/2_db/translate_internal.h"

namespace db {
using namespace detail;

namespace {

// Words that can never be a table name or an alias. IsKeyword tests the upper-cased word against
// this set, so ReadTable refuses them and FindTables stops reading an alias at them. Disambiguate
// also skips them, and Run records them in prev under their own name instead of as "COLUMN".
const std::set<std::string> kKeywords = {
    "WHERE", "GROUP", "ORDER", "HAVING", "UNION", "INNER", "LEFT", "RIGHT", "FULL", "OUTER",
    "CROSS", "JOIN", "NATURAL", "ON", "USING", "LIMIT", "SET", "VALUES", "SELECT", "INTERSECT",
    "EXCEPT", "AS", "FROM", "INTO", "AND", "OR", "NOT", "BY", "DISTINCT", "ALL", "BETWEEN",
    "LIKE", "IN", "IS", "NULL", "ASC", "DESC", "CASE", "WHEN", "THEN", "ELSE", "END", "ESCAPE",
    "EXISTS", "PLAN"};
// A select item that starts with one of these, is followed by "(", and ends at the matching ")" is
// given an "AS" name by NameAggregate.
const std::set<std::string> kAggregates = {"SUM", "COUNT", "AVG", "MIN", "MAX"};
// What stands before a unary (not an adding) plus.
const std::set<std::string> kUnaryBefore = {"",    "(",   ",",   "=",    "<>",   "<",    ">",      "<=",    ">=",
                                            "AND", "OR",  "NOT", "WHERE", "ON",  "WHEN", "THEN",   "ELSE",  "BETWEEN",
                                            "SELECT", "HAVING"};

// Every syntax problem ends here. It throws EDatabaseError of kind Syntax, with the message
// followed by the whole original statement, and never returns.
[[noreturn]] void Fail(const std::string& what, const std::string& sql) {
    throw EDatabaseError(what + " en la instrucción SQL:\n" + sql, ErrorKind::Syntax);
}

// Wraps the value in single quotes and doubles each quote inside it. For example, O'Neil becomes
// 'O''Neil'.
std::string SqlString(const std::string& v) {
    std::string out = "'";
    for (char c : v) {
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

// A table as the FROM list writes it, found by the first pass.
struct TableUse {
    // A half-open token range. It spans one token for a plain or quoted name and three for "name .
    // DB".
    size_t begin = 0, end = 0;  // tokens of the name
    std::string written;        // "V012905H.DB", "Usuarios"
    std::string alias;          // explicit alias, or ""
    size_t aliasEnd = 0;        // first token after the alias (== end without one)
    // Only FROM and JOIN tables may take an alias and be rewritten with "AS". A target that
    // resolves to an SQL text is refused when this is false.
    bool allowAlias = true;     // false for INSERT INTO / UPDATE targets
    // The value Scopes gives to the FROM, JOIN, INTO or UPDATE keyword that introduced the table.
    // Disambiguate compares it with the column's own scope.
    int scope = 0;              // the SELECT whose FROM names it
};

// The SELECT each token belongs to: a SELECT opens a scope at its parenthesis depth, and a
// parenthesis without one belongs to the enclosing scope.
std::vector<int> Scopes(const std::vector<Token>& t) {
    // One scope number per token, with 0 for text outside any SELECT. For "SELECT a FROM (SELECT b
    // FROM t) x", the first SELECT gets 1. The "(" keeps 1 and pushes a copy, the inner SELECT
    // replaces that copy with 2, and ")" pops back to 1. A stray ")" never pops the bottom entry.
    std::vector<int> out(t.size(), 0);
    std::vector<int> stack{0};
    int next = 1;
    for (size_t i = 0; i < t.size(); ++i) {
        if (IsOp(t[i], "(")) {
            out[i] = stack.back();
            stack.push_back(stack.back());
            continue;
        }
        if (IsOp(t[i], ")")) {
            if (stack.size() > 1) stack.pop_back();
            out[i] = stack.back();
            continue;
        }
        // A SELECT replaces the top entry rather than pushing. Each branch of a UNION at the same
        // depth therefore gets a new number.
        if (IsWord(t[i], "SELECT")) stack.back() = next++;
        out[i] = stack.back();
    }
    return out;
}

bool IsKeyword(const Token& t) { return t.kind == Tok::Word && kKeywords.count(Upper(t.text)); }

// open must index a "(". Returns the index of the ")" that brings the depth back to zero, and
// throws when the tokens run out first.
size_t MatchParen(const std::vector<Token>& t, size_t open, const std::string& sql) {
    int depth = 0;
    for (size_t i = open; i < t.size(); ++i) {
        if (IsOp(t[i], "(")) ++depth;
        if (IsOp(t[i], ")") && --depth == 0) return i;
    }
    Fail("Paréntesis sin cerrar", sql);
}

// Reads one table name at i; returns false when the token cannot name a table.
bool ReadTable(const std::vector<Token>& t, size_t i, TableUse& use) {
    if (i >= t.size()) return false;
    // A quoted table name is taken whole as written, with no extension joined to it.
    if (t[i].kind == Tok::String || t[i].kind == Tok::DQuoted) {
        use = TableUse{};
        use.begin = i;
        use.end = i + 1;
        use.written = t[i].text;
        return true;
    }
    // use is reset before it is filled, so no alias or scope from an earlier use carries over.
    if (t[i].kind != Tok::Word || IsKeyword(t[i])) return false;
    use = TableUse{};
    use.begin = i;
    use.end = i + 1;
    use.written = t[i].text;
    // Bare file names with their extension: V012905H.DB
    if (i + 2 < t.size() && IsOp(t[i + 1], ".") && t[i + 2].kind == Tok::Word && Upper(t[i + 2].text) == "DB") {
        use.written = t[i].text + "." + t[i + 2].text;
        use.end = i + 3;
    }
    return true;
}

// The first pass. It lists every table named after FROM, JOIN or INTO, or after an UPDATE that
// opens the statement, in token order, together with its alias and scope. Both the Rewriter and
// ReferencedTables read this list.
std::vector<TableUse> FindTables(const std::vector<Token>& t) {
    std::vector<TableUse> uses;
    const std::vector<int> scopes = Scopes(t);
    for (size_t i = 0; i < t.size(); ++i) {
        // FROM inside these functions introduces an argument, not a table.
        if ((IsWord(t[i], "EXTRACT") || IsWord(t[i], "SUBSTRING") || IsWord(t[i], "TRIM")) && i + 1 < t.size() &&
            IsOp(t[i + 1], "(")) {
            int depth = 0;
            size_t k = i + 1;
            for (; k < t.size(); ++k) {
                if (IsOp(t[k], "(")) ++depth;
                if (IsOp(t[k], ")") && --depth == 0) break;
            }
            i = k;
            continue;
        }
        const bool from = IsWord(t[i], "FROM") || IsWord(t[i], "JOIN");
        // UPDATE counts only as the first token, while INTO covers both INSERT INTO and SELECT ...
        // INTO.
        const bool target = IsWord(t[i], "INTO") || (IsWord(t[i], "UPDATE") && i == 0);
        if (!from && !target) continue;
        size_t j = i + 1;
        for (;;) {
            TableUse use;
            if (j < t.size() && IsOp(t[j], "(")) break;  // a derived table: its own FROM is found later
            if (!ReadTable(t, j, use)) break;
            // INSERT and UPDATE targets take no alias. Their uses keep aliasEnd == end, and the
            // word after them is left for the second pass.
            use.allowAlias = from;
            use.aliasEnd = use.end;
            use.scope = scopes[i];
            size_t k = use.end;
            if (from) {
                // "AS" is optional. Any non-keyword word after the name is its alias: "FROM A B"
                // gives alias B, while "FROM A WHERE" gives none.
                if (k < t.size() && IsWord(t[k], "AS")) ++k;
                if (k < t.size() && t[k].kind == Tok::Word && !IsKeyword(t[k])) {
                    use.alias = t[k].text;
                    use.aliasEnd = k + 1;
                }
            }
            uses.push_back(use);
            j = use.aliasEnd;
            // A comma continues the list only after FROM or JOIN. "FROM A, B C" records A, then B
            // with alias C, while INTO and UPDATE read a single table.
            if (from && j < t.size() && IsOp(t[j], ",")) {
                ++j;
                continue;
            }
            break;
        }
    }
    return uses;
}

// The second pass. The constructor gathers table names, aliases and scopes, and Run writes the
// statement. Run calls itself through Special and Sub for function arguments. depth_, group_ and
// out_ are shared across those nested calls, so parameter numbers and the outer GROUP BY span the
// whole statement.
class Rewriter {
public:
    Rewriter(const std::string& sql, const std::vector<Token>& tokens, const TranslateContext& ctx, Translation& out)
        : sql_(sql), t_(tokens), ctx_(ctx), out_(out) {
        // Both uses_ and scopes_ are indexed by the same token positions that Run walks. Run
        // depends on this to find a table at the token where it starts.
        uses_ = FindTables(t_);
        scopes_ = Scopes(t_);
        // qualifier_ maps a table's folded stem to its alias. "FROM V012905H.DB D" sends a
        // qualifier written as the table's stem to D. names_ collects every stem and alias.
        for (const auto& u : uses_) {
            const std::string stem = FoldName(TableStem(u.written));
            if (!u.alias.empty()) {
                qualifier_[stem] = u.alias;
                names_.insert(FoldName(u.alias));
            }
            names_.insert(stem);
        }
        // Every word or double-quoted name after AS also joins names_. A column alias is then
        // never qualified by Disambiguate, and a quoted one is never taken as a string literal.
        for (size_t i = 0; i + 1 < t_.size(); ++i)
            if (IsWord(t_[i], "AS") && (t_[i + 1].kind == Tok::Word || t_[i + 1].kind == Tok::DQuoted))
                names_.insert(FoldName(t_[i + 1].text));
    }

    // Rewrites the tokens in [begin, end) and returns the text. ORDER BY, select-list and
    // parenthesis state are local to each call. Parameters go into out_ and are numbered across
    // all calls.
    std::string Run(size_t begin, size_t end) {
        // Special() reads inner pieces through Run too; only the outermost call is the statement.
        const bool top = ++depth_ == 1;
        std::string text;
        // frame holds the state of the current parenthesis level. stack saves the outer levels at
        // each "(" and brings them back at each ")".
        Frame frame;
        std::vector<Frame> stack;
        std::string lastColumn, betweenColumn;
        bool betweenPending = false;
        std::string prev;  // previous significant token, upper-cased
        // Where the last column reference stands in `text`, so "column = ''" can become a
        // test that also takes null: the old tables kept a blank as null.
        size_t colStart = 0, colEnd = 0;
        // Set by every operator token: true when it is =, ==, <> or != right after a column
        // reference. The empty-string case below needs the column and the operator to be the last
        // things written.
        bool columnThenOp = false;
        // before is the text length before the column was emitted. The start skips the single
        // space Emit may have put there, so the saved span is just the column, such as "A.NOM".
        auto markColumn = [&](size_t before) {
            colStart = before < text.size() && text[before] == ' ' ? before + 1 : before;
            colEnd = text.size();
        };
        for (size_t i = begin; i < end;) {
            const Token& tok = t_[i];
            const std::string up = tok.kind == Tok::Word ? Upper(tok.text) : tok.text;

            // An ORDER BY item ends at a comma, at ")", or at a closing keyword. At that point
            // EndOrderItem adds the null order. Only a comma keeps the clause open for the next
            // item, and DESC and NULLS are noted as they pass.
            if (frame.inOrder) {
                static const std::set<std::string> closing = {"LIMIT", "OFFSET", "UNION", "INTERSECT", "EXCEPT", "FOR", "FETCH"};
                if (IsOp(tok, ",") || IsOp(tok, ")") || (tok.kind == Tok::Word && closing.count(up))) {
                    EndOrderItem(text, frame);
                    if (!IsOp(tok, ",")) frame.inOrder = false;
                } else if (tok.kind == Tok::Word && up == "DESC") {
                    frame.orderDesc = true;
                } else if (tok.kind == Tok::Word && up == "NULLS") {
                    frame.orderNulls = true;
                }
            }
            // Only in the outermost call and outside parentheses. This records where the
            // statement's GROUP BY keys lie in text, and whether the statement has an ORDER BY, a
            // LIMIT or a compound of its own.
            if (ctx_.postgres && top && stack.empty() && tok.kind == Tok::Word) {
                static const std::set<std::string> afterGroup = {"HAVING", "ORDER", "UNION", "INTERSECT", "EXCEPT",
                                                                 "LIMIT", "OFFSET", "FETCH", "FOR", "WINDOW"};
                static const std::set<std::string> ownOrder = {"ORDER", "UNION", "INTERSECT", "EXCEPT", "LIMIT", "OFFSET", "FETCH", "FOR"};
                if (group_.inGroup && afterGroup.count(up)) {
                    group_.end = text.size();
                    group_.inGroup = false;
                }
                if (ownOrder.count(up)) group_.ownOrder = true;
                // "GROUP BY" is consumed as two tokens, so the keys start at the current end of
                // text.
                if (up == "GROUP" && i + 1 < end && IsWord(t_[i + 1], "BY")) {
                    Emit(text, "GROUP BY");
                    i += 2;
                    group_.start = text.size();
                    group_.inGroup = true;
                    prev = "BY";
                    continue;
                }
            }
            // On PostgreSQL, an ORDER BY at any level starts item tracking in the current frame,
            // which holds it until its parenthesis closes.
            if (ctx_.postgres && tok.kind == Tok::Word && up == "ORDER" && i + 1 < end && IsWord(t_[i + 1], "BY")) {
                Emit(text, "ORDER BY");
                i += 2;
                frame.inOrder = true;
                frame.orderDesc = frame.orderNulls = false;
                prev = "BY";
                continue;
            }

            // Table names found by the first pass.
            if (auto u = UseAt(i)) {
                TableTarget target = ctx_.resolve(u->written);
                if (!target.sql.empty() && !u->allowAlias)
                    Fail("La tabla " + u->written + " es de sólo lectura", sql_);
                std::string piece = !target.sql.empty()    ? target.sql
                                    : target.schema.empty() ? Ident(target.table)
                                                            : QuoteIdent(target.schema) + "." + QuoteIdent(target.table);
                if (u->allowAlias) piece += " AS " + Ident(u->alias.empty() ? TableStem(u->written) : u->alias);
                Emit(text, piece);
                i = u->aliasEnd;
                prev = "TABLE";
                continue;
            }

            // Select-list bookkeeping for unnamed aggregates.
            if (tok.kind == Tok::Word && up == "SELECT") {
                Emit(text, "SELECT");
                ++i;
                while (i < end && (IsWord(t_[i], "DISTINCT") || IsWord(t_[i], "ALL"))) Emit(text, Upper(t_[i++].text));
                frame.inSelect = true;
                frame.itemStart = i;
                prev = "SELECT";
                continue;
            }
            // An item ends at a comma, FROM or INTO, and is named before that token is written.
            // The token is not consumed here and is emitted further down.
            if (frame.inSelect && (IsOp(tok, ",") || IsWord(tok, "FROM") || IsWord(tok, "INTO"))) {
                NameAggregate(text, frame.itemStart, i);
                if (IsOp(tok, ",")) frame.itemStart = i + 1;
                else frame.inSelect = false;
            }

            // A parenthesis starts a fresh frame. The commas of a subquery or a call then cannot
            // end an outer select item or ORDER BY item.
            if (IsOp(tok, "(")) {
                stack.push_back(frame);
                frame = Frame{};
                Emit(text, "(");
                ++i;
                prev = "(";
                continue;
            }
            if (IsOp(tok, ")")) {
                // A parenthesized SELECT with no FROM ends its last item here, as in "(SELECT
                // MAX(X))".
                if (frame.inSelect) NameAggregate(text, frame.itemStart, i);
                if (!stack.empty()) {
                    frame = stack.back();
                    stack.pop_back();
                }
                Emit(text, ")");
                ++i;
                prev = ")";
                continue;
            }

            // These calls are rebuilt as a whole by Special, whose arguments go through Run again.
            // lastColumn is cleared so that a literal after the call is not typed by a column
            // inside it.
            if (tok.kind == Tok::Word && i + 1 < end && IsOp(t_[i + 1], "(")) {
                const bool sqliteDate = ctx_.postgres && (up == "DATE" || up == "DATETIME" || up == "TIME");
                if (up == "EXTRACT" || up == "CAST" || up == "SUBSTRING" || up == "TRIM" || sqliteDate) {
                    const size_t close = MatchParen(t_, i + 1, sql_);
                    // The matching parenthesis lies beyond the range this call may write.
                    if (close >= end) Fail("Paréntesis sin cerrar", sql_);
                    Emit(text, Special(up, i + 2, close));
                    i = close + 1;
                    prev = ")";
                    lastColumn.clear();
                    continue;
                }
            }

            switch (tok.kind) {
            case Tok::Word: {
                // "qualifier.column". The qualifier is written as the table's alias when it is a
                // known table stem, and as written otherwise. markColumn covers the whole "q.col"
                // span for the empty-string test.
                if (i + 2 < end && IsOp(t_[i + 1], ".") && !IsKeyword(tok)) {
                    // qualifier.column: the table's own name behind an alias means the alias.
                    auto q = qualifier_.find(FoldName(tok.text));
                    const size_t before = text.size();
                    Emit(text, q != qualifier_.end() ? Ident(q->second) : tok.text);
                    Emit(text, ".");
                    i += 2;
                    if (t_[i].kind == Tok::Word || t_[i].kind == Tok::DQuoted) {
                        lastColumn = FoldName(t_[i].text);
                        Emit(text, t_[i].kind == Tok::DQuoted ? Ident(t_[i].text) : t_[i].text);
                        ++i;
                    }
                    markColumn(before);
                    prev = "COLUMN";
                    continue;
                }
                const size_t before = text.size();
                // On PostgreSQL, after AND, OR, WHERE, NOT, ON, HAVING or WHEN and not followed by
                // a comparison, TRUE or FALSE stays a word: "WHERE X > 1 AND TRUE". Everywhere
                // else it becomes 1 or 0, so "Flag = TRUE" gives "Flag = 1".
                if ((up == "TRUE" || up == "FALSE") && !(i + 1 < end && IsOp(t_[i + 1], "("))) {
                    // A condition of its own on PostgreSQL ("Where X > 1 And TRUE"), which
                    // takes no number for one; a value (Booleans are 0 and 1) otherwise.
                    static const std::set<std::string> conditionBefore = {"AND", "OR", "WHERE", "NOT", "ON", "HAVING", "WHEN"};
                    static const std::set<std::string> comparison = {"=", "<>", "!=", "<", ">", "<=", ">=", "=="};
                    const bool condition = ctx_.postgres && conditionBefore.count(prev) &&
                                           !(i + 1 < end && t_[i + 1].kind == Tok::Op && comparison.count(t_[i + 1].text));
                    Emit(text, condition ? up : up == "TRUE" ? "1" : "0");
                } else if (const std::string q = Disambiguate(i, end); !q.empty()) {
                    Emit(text, q + "." + tok.text);
                } else {
                    Emit(text, tok.text);
                }
                // The column before BETWEEN is kept. At the following AND, prev becomes "BETWEEN"
                // again, so ComparedColumn types both bounds by the same column. The AND has
                // already been written, and continue only keeps prev from being overwritten.
                if (up == "BETWEEN") {
                    betweenColumn = lastColumn;
                    betweenPending = true;
                } else if (up == "AND" && betweenPending) {
                    betweenPending = false;
                    prev = "BETWEEN";  // the second bound meets the same column
                    lastColumn = betweenColumn;
                    ++i;
                    continue;
                } else if (!IsKeyword(tok) && !(i + 1 < end && IsOp(t_[i + 1], "("))) {
                    lastColumn = FoldName(tok.text);
                    markColumn(before);
                }
                prev = IsKeyword(tok) ? up : "COLUMN";
                ++i;
                continue;
            }
            case Tok::String:
            case Tok::DQuoted: {
                // A double-quoted token is an identifier when a "." stands beside it, or when its
                // folded text is a known name or a column with a type. Otherwise it is treated as
                // text like a single-quoted one.
                const bool dq = tok.kind == Tok::DQuoted;
                const bool ident = dq && (IsNextOp(i, end, ".") || prev == "." || names_.count(FoldName(tok.text)) ||
                                          ctx_.columnTypes.count(FoldName(tok.text)));
                if (ident) {
                    const size_t before = text.size();
                    Emit(text, Ident(tok.text));
                    lastColumn = FoldName(tok.text);
                    markColumn(before);
                    prev = "COLUMN";
                } else if (tok.text.empty() && columnThenOp && (prev == "=" || prev == "<>")) {
                    const std::string column = text.substr(colStart, colEnd - colStart);
                    text = text.substr(0, colStart) + "COALESCE(" + column + ", '') " + prev + " ''";
                    prev = "LITERAL";
                } else {
                    // Other strings may be old dates. Literal turns them into ISO text, using the
                    // type of the column they are compared with.
                    Emit(text, SqlString(Literal(tok.text, ComparedColumn(prev, lastColumn))));
                    prev = "LITERAL";
                }
                ++i;
                continue;
            }
            // A parameter name, folded, is numbered once. Every later use emits the same "?N",
            // counted from 1 in order of first rewriting. Its type comes from the first comparison
            // with a column whose type is known.
            case Tok::Param: {
                const std::string folded = FoldName(tok.text);
                size_t index = 0;
                while (index < out_.params.size() && FoldName(out_.params[index]) != folded) ++index;
                if (index == out_.params.size()) {
                    out_.params.push_back(tok.text);
                    out_.paramColumns.push_back(std::nullopt);
                }
                const std::string column = ComparedColumn(prev, lastColumn);
                if (!column.empty() && !out_.paramColumns[index]) {
                    auto it = ctx_.columnTypes.find(column);
                    if (it != ctx_.columnTypes.end()) out_.paramColumns[index] = it->second;
                }
                Emit(text, "?" + std::to_string(index + 1));
                prev = "LITERAL";
                ++i;
                continue;
            }
            case Tok::Number:
                Emit(text, tok.text);
                prev = "LITERAL";
                ++i;
                continue;
            case Tok::Op:
                // Only when prev shows the plus cannot be an addition, and another token follows.
                // "WHERE +F = ..." loses the plus, while "A + B" keeps it.
                if (ctx_.postgres && tok.text == "+" && i + 1 < end && kUnaryBefore.count(prev)) {
                    // A unary plus only steers SQLite away from an index; PostgreSQL has none
                    // for dates or text, so it goes.
                    ++i;
                    continue;
                }
                // "==" is written as "=". "!=" is written unchanged but recorded in prev as "<>",
                // which the empty-string rewrite and ComparedColumn match.
                columnThenOp = prev == "COLUMN" && (tok.text == "=" || tok.text == "==" || tok.text == "<>" || tok.text == "!=");
                Emit(text, tok.text == "==" ? "=" : tok.text);
                // A comma ends the expression, so a literal in the next item is not typed by the
                // previous item's column.
                if (tok.text == ",") lastColumn.clear();
                prev = tok.text == "==" ? "=" : tok.text == "!=" ? "<>" : tok.text;
                ++i;
                continue;
            }
        }
        // The range may end inside a select item or an ORDER BY item with no closing token. Both
        // are finished here.
        if (frame.inSelect) NameAggregate(text, frame.itemStart, end);
        if (frame.inOrder) EndOrderItem(text, frame);
        if (top) {
            if (group_.inGroup) group_.end = text.size();
            // The outermost statement gets an ORDER BY on its GROUP BY keys, nulls first, only
            // when all of these hold: it is on PostgreSQL, it starts with SELECT without DISTINCT,
            // it has a GROUP BY, and it has no ORDER BY, LIMIT or compound of its own.
            if (ctx_.postgres && group_.start != std::string::npos && !group_.ownOrder && begin < end &&
                IsWord(t_[begin], "SELECT") && !(begin + 1 < end && IsWord(t_[begin + 1], "DISTINCT")))
                text += " ORDER BY " + GroupKeysInOrder(text.substr(group_.start, group_.end - group_.start));
        }
        --depth_;
        return text;
    }

private:
    struct Frame {
        bool inSelect = false;
        size_t itemStart = 0;
        bool inOrder = false;  // in an ORDER BY written for PostgreSQL
        bool orderDesc = false, orderNulls = false;
    };

    // A grouped SELECT without an order of its own, for PostgreSQL: SQLite gives the groups
    // in the order of their keys, and reports and users' layouts print them as they come;
    // PostgreSQL's hash grouping gives them in any order. Where the outermost GROUP BY's keys
    // stand in the written text.
    struct GroupOrder {
        // start stays npos until a GROUP BY is seen. end is set when a following clause keyword
        // appears, or at the end of the statement.
        size_t start = std::string::npos, end = std::string::npos;
        bool inGroup = false;
        bool ownOrder = false;  // an ORDER BY, LIMIT or compound statement of its own
    };

    // "a, f(b, c)" as "a NULLS FIRST, f(b, c) NULLS FIRST": the keys split at the commas
    // outside parentheses and quotes, nulls first as SQLite sorts them.
    static std::string GroupKeysInOrder(const std::string& keys) {
        // Splits only at commas at depth 0 outside quotes, and skips blank items. "a, f(b, c)"
        // keeps "f(b, c)" whole because its comma is at depth 1. A doubled quote inside a string
        // closes and reopens the quote, so the depth is unaffected.
        std::string out, item;
        int depth = 0;
        char quote = 0;
        auto flush = [&] {
            const size_t a = item.find_first_not_of(' '), b = item.find_last_not_of(' ');
            if (a != std::string::npos) out += (out.empty() ? "" : ", ") + item.substr(a, b - a + 1) + " NULLS FIRST";
            item.clear();
        };
        for (char c : keys) {
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '\'' || c == '"') {
                quote = c;
            } else if (c == '(') {
                ++depth;
            } else if (c == ')') {
                --depth;
            } else if (c == ',' && depth == 0) {
                flush();
                continue;
            }
            item += c;
        }
        flush();
        return out;
    }

    // Null sorts first in an ascending order on SQLite and last on PostgreSQL: an ORDER BY
    // item for PostgreSQL says where, unless the statement says it itself.
    static void EndOrderItem(std::string& text, Frame& frame) {
        // "ORDER BY A DESC, B" becomes "A DESC NULLS LAST, B NULLS FIRST". An item that already
        // says NULLS is left as written. The flags are reset for the next item.
        if (!frame.orderNulls) Emit(text, frame.orderDesc ? "NULLS LAST" : "NULLS FIRST");
        frame.orderDesc = frame.orderNulls = false;
    }

    // Only the token where a recorded table name begins matches. Other parts of a name, and its
    // alias, are passed by Run's jump to aliasEnd.
    const TableUse* UseAt(size_t i) const {
        for (const auto& u : uses_)
            if (u.begin == i) return &u;
        return nullptr;
    }

    // The qualifier for an unqualified column that two or more tables of its SELECT have.
    std::string Disambiguate(size_t i, size_t end) const {
        const Token& tok = t_[i];
        if (ctx_.tableColumns.empty() || IsKeyword(tok) || (i + 1 < end && IsOp(t_[i + 1], "(")) ||
            (i > 0 && IsOp(t_[i - 1], ".")) || names_.count(FoldName(tok.text)))
            return "";
        const std::string column = FoldName(tok.text);
        const TableUse* first = nullptr;
        int holders = 0;
        for (const auto& u : uses_) {
            if (u.scope != scopes_[i] || !u.allowAlias) continue;
            auto it = ctx_.tableColumns.find(FoldName(u.written));
            if (it == ctx_.tableColumns.end() || !it->second.count(column)) continue;
            if (!first) first = &u;
            ++holders;
        }
        if (holders < 2) return "";
        return Ident(first->alias.empty() ? TableStem(first->written) : first->alias);
    }

    // A name quoted for the target: PostgreSQL keeps the central tables' names folded, and
    // folds the bare names of the statement, so quoted ones are folded too.
    std::string Ident(const std::string& name) const { return QuoteIdent(ctx_.postgres ? FoldName(name) : name); }

    bool IsNextOp(size_t i, size_t end, const char* op) const { return i + 1 < end && IsOp(t_[i + 1], op); }

    // The column a literal or parameter is compared with, when the comparison reads
    // "column op value" or "column BETWEEN value AND value".
    static std::string ComparedColumn(const std::string& prev, const std::string& lastColumn) {
        static const std::set<std::string> ops = {"=", "<>", "!=", "<", ">", "<=", ">=", "BETWEEN", "LIKE"};
        return ops.count(prev) ? lastColumn : std::string();
    }

    // Strings that do not parse as old dates are returned unchanged. A DateTime column turns a
    // bare date into midnight: '3/5/2021' gives '2021-03-05 00:00:00'. A Date column drops an
    // exact midnight: '3/5/2021 0:00' gives '2021-03-05'.
    std::string Literal(const std::string& value, const std::string& column) const {
        auto iso = OldDateToIso(value, true);
        if (!iso) return value;
        auto it = ctx_.columnTypes.find(column);
        if (it != ctx_.columnTypes.end()) {
            if (it->second == FieldType::DateTime && iso->size() == 10) return *iso + " 00:00:00";
            if (it->second == FieldType::Date && iso->size() > 10 && iso->substr(10) == " 00:00:00") return iso->substr(0, 10);
        }
        return *iso;
    }

    // Puts a space between pieces except before ")", "," or ".", and after "(" or ".". So "(" then
    // "a" gives "(a", and "a" then "," gives "a,". An empty piece is dropped.
    static void Emit(std::string& text, const std::string& piece) {
        if (piece.empty()) return;
        const char first = piece.front();
        const bool glueLeft = first == ')' || first == ',' || first == '.';
        const bool glued = !text.empty() && (text.back() == '(' || text.back() == '.');
        if (!text.empty() && !glueLeft && !glued) text += ' ';
        text += piece;
    }

    // Names a select item that is a bare aggregate, as the old engine did.
    void NameAggregate(std::string& text, size_t s, size_t e) const {
        if (e < s + 3 || t_[s].kind != Tok::Word || !kAggregates.count(Upper(t_[s].text)) || !IsOp(t_[s + 1], "("))
            return;
        size_t close = s + 1;
        int depth = 0;
        for (size_t k = s + 1; k < e; ++k) {
            if (IsOp(t_[k], "(")) ++depth;
            if (IsOp(t_[k], ")") && --depth == 0) {
                close = k;
                break;
            }
        }
        if (close != e - 1) return;
        std::string inner;
        for (size_t k = s + 2; k < close; ++k) {
            // Qualifiers drop out of the name: SUM(D.TOTIMP1) is "SUM OF TOTIMP1".
            if (t_[k].kind == Tok::Word && k + 1 < close && IsOp(t_[k + 1], ".")) {
                ++k;
                continue;
            }
            // The name is built from the statement as written, not from the rewritten text. String
            // arguments are quoted again, and the whole name is upper-cased.
            const std::string piece = t_[k].kind == Tok::String ? SqlString(t_[k].text) : t_[k].text;
            // Words stay apart ("COUNT OF DISTINCT PRODUCTO"); operators close up ("PRECIO*2").
            if (!inner.empty() && std::isalnum(static_cast<unsigned char>(inner.back())) &&
                std::isalnum(static_cast<unsigned char>(piece.front())))
                inner += ' ';
            inner += piece;
        }
        text += " AS " + QuoteIdent(Upper(t_[s].text) + " OF " + Upper(inner));
    }

    // Sub shares depth_, so text read from inside a call is never treated as the top statement. It
    // also shares out_, so its parameters get the same numbering.
    std::string Sub(size_t b, size_t e) { return Run(b, e); }

    // Returns the first such word at the nesting depth of b, or e when there is none.
    size_t FindWord(size_t b, size_t e, const char* word) const {
        int depth = 0;
        for (size_t k = b; k < e; ++k) {
            if (IsOp(t_[k], "(")) ++depth;
            if (IsOp(t_[k], ")")) --depth;
            if (depth == 0 && IsWord(t_[k], word)) return k;
        }
        return e;
    }

    // EXTRACT, CAST, SUBSTRING and TRIM: arguments in [b, e), e being the closing parenthesis.
    // On PostgreSQL also SQLite's DATE, DATETIME and TIME, which layouts may write:
    // DATE(x, '+1 day') is x as a timestamp plus each modifier read as an interval.
    std::string Special(const std::string& fn, size_t b, size_t e) {
        // Each modifier must be one string token. "DATE(F, '+1 day')" becomes "CAST((CAST(F AS
        // TIMESTAMP(3)) + CAST('+1 day' AS INTERVAL)) AS DATE)", with F rewritten through Sub.
        // TIME casts to TIME(0), and DATETIME to TIMESTAMP(0).
        if (fn == "DATE" || fn == "DATETIME" || fn == "TIME") {
            std::vector<size_t> commas;
            int depth = 0;
            for (size_t k = b; k < e; ++k) {
                if (IsOp(t_[k], "(")) ++depth;
                if (IsOp(t_[k], ")")) --depth;
                if (depth == 0 && IsOp(t_[k], ",")) commas.push_back(k);
            }
            const size_t firstEnd = commas.empty() ? e : commas.front();
            std::string value = "CAST(" + Sub(b, firstEnd) + " AS TIMESTAMP(3))";
            for (size_t c = 0; c < commas.size(); ++c) {
                const size_t from = commas[c] + 1, to = c + 1 < commas.size() ? commas[c + 1] : e;
                if (to != from + 1 || t_[from].kind != Tok::String) Fail(fn + " con un modificador que no es texto", sql_);
                value = "(" + value + " + CAST(" + SqlString(t_[from].text) + " AS INTERVAL))";
            }
            return "CAST(" + value + " AS " + (fn == "DATE" ? "DATE" : fn == "TIME" ? "TIME(0)" : "TIMESTAMP(0)") + ")";
        }
        // The part must be a single word directly before FROM. On SQLite, "EXTRACT(MONTH FROM F)"
        // becomes "CAST(strftime('%m', F) AS INTEGER)". On PostgreSQL the value is cast to
        // TIMESTAMP, or to TIME when it is one column of type Time, and FLOOR cuts off fractional
        // seconds. An unknown part throws.
        if (fn == "EXTRACT") {
            const size_t from = FindWord(b, e, "FROM");
            if (from != b + 1 || t_[b].kind != Tok::Word) Fail("EXTRACT mal formado", sql_);
            static const std::pair<const char*, const char*> parts[] = {
                {"YEAR", "%Y"}, {"MONTH", "%m"}, {"DAY", "%d"}, {"HOUR", "%H"}, {"MINUTE", "%M"}, {"SECOND", "%S"}};
            const std::string part = Upper(t_[b].text);
            for (auto& [name, fmt] : parts) {
                if (part != name) continue;
                if (!ctx_.postgres) return "CAST(strftime('" + std::string(fmt) + "', " + Sub(from + 1, e) + ") AS INTEGER)";
                // Over ISO text as over dates; a time of day has no date to cast through.
                const bool time = from + 2 == e && t_[from + 1].kind != Tok::String &&
                                  ctx_.columnTypes.count(FoldName(t_[from + 1].text)) &&
                                  ctx_.columnTypes.at(FoldName(t_[from + 1].text)) == FieldType::Time;
                return "CAST(FLOOR(EXTRACT(" + part + " FROM CAST(" + Sub(from + 1, e) + " AS " +
                       (time ? "TIME" : "TIMESTAMP") + "))) AS INTEGER)";
            }
            Fail("EXTRACT de " + t_[b].text + " no reconocido", sql_);
        }
        if (fn == "CAST") {
            // The type is the word after AS. A following "(n" gives a length, which is used only
            // for character types.
            const size_t as = FindWord(b, e, "AS");
            if (as == e || as + 1 >= e || t_[as + 1].kind != Tok::Word) Fail("CAST mal formado", sql_);
            const std::string expr = Sub(b, as);
            const std::string type = Upper(t_[as + 1].text);
            std::string size;
            if (as + 3 < e && IsOp(t_[as + 2], "(") && t_[as + 3].kind == Tok::Number) size = t_[as + 3].text;
            // "CAST(2.7 AS INTEGER)" yields 2 on both targets: through TRUNC on PostgreSQL and
            // through SQLite's own cast.
            if (ctx_.postgres) {
                // SQLite's CAST to INTEGER cuts the fraction off; PostgreSQL's rounds.
                if (type == "INTEGER" || type == "INT" || type == "SMALLINT" || type == "BOOLEAN")
                    return "CAST(TRUNC(CAST(" + expr + " AS DOUBLE PRECISION)) AS INTEGER)";
                if (type == "FLOAT" || type == "NUMERIC" || type == "DECIMAL" || type == "DOUBLE" || type == "MONEY" || type == "REAL")
                    return "CAST(" + expr + " AS DOUBLE PRECISION)";
                // "CAST(X AS CHAR(10))" becomes "SUBSTR(CAST(X AS TEXT), 1, 10)" on both targets,
                // and to plain TEXT without a length.
                if (type == "CHAR" || type == "VARCHAR" || type == "CHARACTER")
                    return size.empty() ? "CAST(" + expr + " AS TEXT)" : "SUBSTR(CAST(" + expr + " AS TEXT), 1, " + size + ")";
                if (type == "DATE" || type == "TIME" || type == "TIMESTAMP")
                    return "CAST(" + expr + " AS " + type + (type == "DATE" ? "" : "(0)") + ")";
                if (type == "DATETIME") return "CAST(" + expr + " AS TIMESTAMP(0))";
                Fail("CAST a un tipo no reconocido: " + t_[as + 1].text, sql_);
            }
            if (type == "INTEGER" || type == "INT" || type == "SMALLINT" || type == "BOOLEAN")
                return "CAST(" + expr + " AS INTEGER)";
            if (type == "FLOAT" || type == "NUMERIC" || type == "DECIMAL" || type == "DOUBLE" || type == "MONEY" || type == "REAL")
                return "CAST(" + expr + " AS REAL)";
            if (type == "CHAR" || type == "VARCHAR" || type == "CHARACTER")
                return size.empty() ? "CAST(" + expr + " AS TEXT)" : "SUBSTR(CAST(" + expr + " AS TEXT), 1, " + size + ")";
            // On SQLite, date and time types map to its DATE, TIME and DATETIME functions rather
            // than to a CAST.
            if (type == "DATE") return "DATE(" + expr + ")";
            if (type == "TIME") return "TIME(" + expr + ")";
            if (type == "TIMESTAMP" || type == "DATETIME") return "DATETIME(" + expr + ")";
            Fail("CAST a un tipo no reconocido: " + t_[as + 1].text, sql_);
        }
        // "SUBSTRING(X FROM 2 FOR 3)" becomes "SUBSTR(X, 2, 3)". Without FROM, the arguments pass
        // through as written.
        if (fn == "SUBSTRING") {
            const size_t from = FindWord(b, e, "FROM");
            if (from == e) return "SUBSTR(" + Sub(b, e) + ")";
            const size_t forw = FindWord(from + 1, e, "FOR");
            std::string s = "SUBSTR(" + Sub(b, from) + ", " + Sub(from + 1, forw);
            if (forw != e) s += ", " + Sub(forw + 1, e);
            return s + ")";
        }
        // TRIM([BOTH|LEADING|TRAILING] [chars] FROM x) or TRIM(x)
        const size_t from = FindWord(b, e, "FROM");
        if (from == e) return "TRIM(" + Sub(b, e) + ")";
        std::string f = "TRIM";
        size_t k = b;
        if (k < from && (IsWord(t_[k], "BOTH") || IsWord(t_[k], "LEADING") || IsWord(t_[k], "TRAILING"))) {
            if (IsWord(t_[k], "LEADING")) f = "LTRIM";
            if (IsWord(t_[k], "TRAILING")) f = "RTRIM";
            ++k;
        }
        std::string s = f + "(" + Sub(from + 1, e);
        if (k < from) s += ", " + Sub(k, from);
        return s + ")";
    }

    // The Rewriter holds references to the statement, its tokens, the context and the result. It
    // must not outlive any of them.
    const std::string& sql_;
    const std::vector<Token>& t_;
    const TranslateContext& ctx_;
    Translation& out_;
    std::vector<TableUse> uses_;
    std::vector<int> scopes_;
    // Keys are folded table stems. A stem named by several aliases keeps the last one recorded.
    std::map<std::string, std::string> qualifier_;  // folded stem -> alias
    std::set<std::string> names_;                   // aliases and names given with AS
    // The nesting of Run calls. Only the call that raises it to 1 handles the outer GROUP BY.
    int depth_ = 0;
    GroupOrder group_;
};

}  // namespace

// Reads month/day/year: 1 to 2 digits for month and day, and exactly 4 for the year. With
// withTime, a space may be followed by "h:mm" and an optional ":ss". The whole string must be used
// and the date must pass IsValidDate. "12/5/2020 7:05" gives "2020-12-05 07:05:00", and
// "2020-12-05" gives nullopt.
std::optional<std::string> OldDateToIso(const std::string& src, bool withTime) {
    size_t i = 0;
    auto number = [&](int minDigits, int maxDigits, int& out) {
        size_t start = i;
        while (i < src.size() && std::isdigit(static_cast<unsigned char>(src[i])) && i - start < static_cast<size_t>(maxDigits)) ++i;
        if (i - start < static_cast<size_t>(minDigits)) return false;
        out = std::stoi(src.substr(start, i - start));
        return true;
    };
    auto expect = [&](char c) {
        if (i < src.size() && src[i] == c) {
            ++i;
            return true;
        }
        return false;
    };
    int m, d, y, hh = 0, mm = 0, ss = 0;
    if (!number(1, 2, m) || !expect('/') || !number(1, 2, d) || !expect('/') || !number(4, 4, y)) return std::nullopt;
    bool time = false;
    if (withTime && i < src.size() && src[i] == ' ') {
        ++i;
        if (!number(1, 2, hh) || !expect(':') || !number(2, 2, mm)) return std::nullopt;
        if (expect(':') && !number(2, 2, ss)) return std::nullopt;
        time = true;
    }
    if (i != src.size() || !::text::IsValidDate(y, m, d) || hh > 23 || mm > 59 || ss > 59) return std::nullopt;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    std::string out = buf;
    if (time) {
        std::snprintf(buf, sizeof buf, " %02d:%02d:%02d", hh, mm, ss);
        out += buf;
    }
    return out;
}

// Tables in order of first appearance, written as in the statement. Duplicates are compared by
// folded name. INSERT and UPDATE targets are included, and tables inside EXTRACT, SUBSTRING and
// TRIM calls are not.
std::vector<std::string> ReferencedTables(const std::string& sql) {
    const auto tokens = Lex(sql);
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (const auto& u : FindTables(tokens))
        if (seen.insert(FoldName(u.written)).second) out.push_back(u.written);
    return out;
}

// Each parameter once, in order of first appearance in the text, with duplicates compared by
// folded name.
std::vector<std::string> ParameterNames(const std::string& sql) {
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (const auto& t : Lex(sql))
        if (t.kind == Tok::Param && seen.insert(FoldName(t.text)).second) out.push_back(t.text);
    return out;
}

// The caller's context is copied, so it is left unchanged. Without a resolver, each table maps to
// schema "main" and the table's stem. Parameters and their column types come back in the
// Translation along with the SQL.
Translation TranslateSql(const std::string& sql, const TranslateContext& context) {
    const auto tokens = Lex(sql);
    Translation out;
    TranslateContext ctx = context;
    if (!ctx.resolve) ctx.resolve = [](const std::string& w) { return TableTarget{"main", TableStem(w)}; };
    Rewriter r(sql, tokens, ctx, out);
    out.sql = r.Run(0, tokens.size());
    return out;
}

}  // namespace db
