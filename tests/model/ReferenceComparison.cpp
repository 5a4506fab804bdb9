#include "ReferenceComparison.h"
#include "DocTestAccess.h"

#include <algorithm>
#include <unordered_map>

namespace {

std::string Text(BoardPoint p)
{
    return "(" + std::to_string(p.row) + ", " + std::to_string(p.col) + ")";
}

std::string Text(const CellSet& cells)
{
    std::string out = "{";
    // The opening brace alone has size 1, so the first cell gets no space before it: {(4, 4) (4,
    // 5)}.
    cells.ForEach([&](int cell) { out += (out.size() > 1 ? " " : "") + Text(PointOfCell(cell)); });
    return out + "}";
}

template <class T> std::string Differs(const char* what, const T& got, const T& want)
{
    return std::string(what) + " is " + std::to_string(got) + ", the reference's " + std::to_string(want);
}

std::string DifferenceInRecord(const CKarvoDoc& doc, const CReferenceGame& ref)
{
    if (doc.Moves() == ref.moves)
        return {};
    if (doc.Moves().size() != ref.moves.size())
        return Differs("the record's length", doc.Moves().size(), ref.moves.size());
    std::size_t i = 0;
    while (doc.Moves()[i] == ref.moves[i])
        ++i;
    return "record entry " + std::to_string(i) + " is " + Text(doc.Moves()[i]) + ", the reference's " +
           Text(ref.moves[i]);
}

std::string DifferenceInFields(const CKarvoDoc& doc, const CReferenceGame& ref)
{
    if (GridOf(doc) != ref.board)
        for (int r = 0; r < kGridSize; ++r)
            for (int c = 0; c < kGridSize; ++c)
                if (doc.CellAt({r, c}) != ref.board[r][c])
                    return "cell " + Text(BoardPoint{r, c}) + " holds " + std::to_string(doc.CellAt({r, c})) +
                           ", the reference's " + std::to_string(ref.board[r][c]);
    if (std::string err = DifferenceInRecord(doc, ref); !err.empty())
        return err;
    const struct
    {
        const char* name;
        int got, want;
    } fields[] = {
        {"the current move", doc.CurrentMove(), ref.currentMove},
        {"the round", doc.Round(), ref.round},
        {"the pass count", doc.PassCount(), ref.passCount},
        {"the just-passed marker", doc.JustPassed(), ref.justPassed},
        {"the last x", doc.LastX(), ref.lastX},
        {"the last y", doc.LastY(), ref.lastY},
    };
    for (const auto& f : fields)
        if (f.got != f.want)
            return Differs(f.name, f.got, f.want);
    if (doc.LastColor() != ref.lastColor)
        return "the last colour is \"" + doc.LastColor() + "\", the reference's \"" + ref.lastColor + "\"";
    return {};
}

} // namespace

std::string DifferenceFromReference(CKarvoDoc& doc, const CReferenceGame& ref, bool everySearch)
{
    if (std::string err = DifferenceInFields(doc, ref); !err.empty())
        return err;
    // Strings left to be built are compared once something builds them: asking
    // now would build them and hide the deferred path from the next operation.
    if (doc.Strings().IsDeferred() && !everySearch)
        return {};

    const std::vector<CStoneStrings::StringId> order = doc.Strings().Order();
    if (order.size() != ref.strings.size() || doc.Strings().Count() != static_cast<std::int64_t>(order.size()))
        return Differs("the number of strings", order.size(), ref.strings.size());
    // Strings listing only the pass point may stand anywhere among the strings
    // that do not list it: they list no other cell, so no search but one of the
    // pass point meets them, and a removal takes them all. What operations can
    // see is the order of the strings that list some other cell, and the order
    // of those that list the pass point; both are compared, as sets of points.
    CellSet passOnly;
    passOnly.Set(CellIndex(PassPoint));
    struct Listed
    {
        std::vector<CellSet> others, atPass;   // head to tail
    };
    const auto split = [&](const CellSet& cells, Listed& into) {
        if (cells != passOnly)
            into.others.push_back(cells);
        if (cells.Test(CellIndex(PassPoint)))
            into.atPass.push_back(cells);
    };
    Listed got, want;
    std::vector<int> otherIndex;   // per position in order, its index among the others, or -1
    for (const CStoneStrings::StringId id : order) {
        const CellSet cells = doc.Strings().CellsOf(id);
        otherIndex.push_back(cells == passOnly ? -1 : static_cast<int>(got.others.size()));
        split(cells, got);
    }
    for (const auto& points : ref.strings) {
        CellSet cells;
        for (BoardPoint p : points)
            cells.Set(CellIndex(p));
        split(cells, want);
    }
    const auto compare = [&](const char* what, const std::vector<CellSet>& g, const std::vector<CellSet>& w) -> std::string {
        if (g.size() != w.size())
            return std::string("the number of strings ") + what + " is " + std::to_string(g.size()) +
                   ", the reference's " + std::to_string(w.size());
        for (std::size_t i = 0; i < g.size(); ++i)
            if (g[i] != w[i])
                return "string " + std::to_string(i) + " of those " + what + " lists " + Text(g[i]) +
                       ", the reference's " + Text(w[i]);
        return {};
    };
    if (std::string err = compare("listing more than the pass point", got.others, want.others); !err.empty())
        return err;
    if (std::string err = compare("listing the pass point", got.atPass, want.atPass); !err.empty())
        return err;
    if (!everySearch)
        return {};

    // What a walk from the head finds first for each cell, among the others;
    // at the pass point, the first string listing it.
    std::array<int, kGridCells> firstListing;
    firstListing.fill(-1);
    for (std::size_t i = 0; i < want.others.size(); ++i)
        want.others[i].ForEach([&](int cell) {
            if (firstListing[cell] < 0)
                firstListing[cell] = static_cast<int>(i);
        });
    // Identifiers need not be small or dense (a run's strings share a node).
    std::unordered_map<CStoneStrings::StringId, int> positionOf;
    for (std::size_t i = 0; i < order.size(); ++i)
        positionOf.emplace(order[i], static_cast<int>(i));
    for (int cell = 0; cell < kGridCells; ++cell) {
        const auto id = CKarvoDocTestAccess::Strings(doc).FirstListing(PointOfCell(cell));
        const auto at = positionOf.find(id);
        if (cell == CellIndex(PassPoint)) {
            // The first of those listing it: no earlier one in the order lists it.
            const bool none = want.atPass.empty();
            bool first = at != positionOf.end();
            for (int i = 0; first && i < at->second; ++i)
                first = !doc.Strings().CellsOf(order[static_cast<std::size_t>(i)]).Test(cell);
            if (none ? id != CStoneStrings::kNone
                     : !first || doc.Strings().CellsOf(id) != want.atPass.front())
                return "the first string listing the pass point is not the reference's";
            continue;
        }
        const int found = id == CStoneStrings::kNone ? -1
                          : at == positionOf.end()   ? -2
                                                     : otherIndex[static_cast<std::size_t>(at->second)];
        if (found != firstListing[cell])
            return "the first string listing " + Text(PointOfCell(cell)) + " is " +
                   (found == -2 ? std::string("one not in the list") : std::to_string(found)) + ", the reference's " +
                   std::to_string(firstListing[cell]);
    }
    return {};
}
