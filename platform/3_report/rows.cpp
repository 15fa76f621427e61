// Columns of the printed rows: the detail lines' items make the grid, every other line fits
// its cells onto it.
#include "platform/3_report/rows.h"

#include <algorithm>
#include <cmath>

namespace report {
namespace {

struct Span {
    double left, right;
};

double Right(const Cell& c) { return c.left + std::max(c.width, 1.0); }

// The detail items' columns: one per left edge (edges closer than half a millimetre are one),
// as wide as the widest item starting there.
std::vector<Span> DetailColumns(const RowTable& table) {
    std::vector<Span> spans;
    for (const Row& row : table.rows) {
        if (!row.IsDetail()) continue;
        for (const Cell& c : row.cells) {
            auto same = std::find_if(spans.begin(), spans.end(), [&](const Span& s) { return std::fabs(s.left - c.left) < 0.5; });
            if (same == spans.end()) spans.push_back({c.left, Right(c)});
            else same->right = std::max(same->right, Right(c));
        }
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
    return spans;
}

int BestColumn(const Cell& c, const std::vector<Span>& spans) {
    int best = -1;
    double bestOverlap = 0, nearest = 1e300;
    int nearestIndex = 0;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const double overlap = std::min(Right(c), spans[i].right) - std::max(c.left, spans[i].left);
        if (overlap > bestOverlap + 1e-9) {
            bestOverlap = overlap;
            best = static_cast<int>(i);
        }
        const double distance = std::fabs((c.left + Right(c)) / 2 - (spans[i].left + spans[i].right) / 2);
        if (distance < nearest) {
            nearest = distance;
            nearestIndex = static_cast<int>(i);
        }
    }
    return best >= 0 ? best : nearestIndex;
}

}  // namespace

void AssignColumns(RowTable& table) {
    const std::vector<Span> spans = DetailColumns(table);
    for (Row& row : table.rows) {
        int next = 0;  // cells keep their left-to-right order: none goes left of the one before
        for (Cell& c : row.cells) {
            c.column = spans.empty() ? next : std::max(BestColumn(c, spans), next);
            next = c.column + 1;
        }
    }
}

int ColumnCount(const RowTable& table) {
    int count = 0;
    for (const Row& row : table.rows)
        for (const Cell& c : row.cells) count = std::max(count, c.column + 1);
    return count;
}

}  // namespace report
