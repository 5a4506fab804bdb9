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
    // What a walk from the head finds first for each cell, from the reference's strings.
    std::array<int, kGridCells> firstListing;
    firstListing.fill(-1);
    int position = 0;
    auto it = ref.strings.begin();
    for (const CStoneStrings::StringId id : order) {
        CellSet want;
        for (BoardPoint p : *it++)
            want.Set(CellIndex(p));
        const CellSet got = doc.Strings().CellsOf(id);
        if (got != want)
            return "string " + std::to_string(position) + " of " + std::to_string(order.size()) + " lists " +
                   Text(got) + ", the reference's " + Text(want);
        if (everySearch)
            want.ForEach([&](int cell) {
                if (firstListing[cell] < 0)
                    firstListing[cell] = position;
            });
        ++position;
    }
    if (!everySearch)
        return {};

    // Identifiers need not be small or dense (a run's strings share a node).
    std::unordered_map<CStoneStrings::StringId, int> positionOf;
    for (std::size_t i = 0; i < order.size(); ++i)
        positionOf.emplace(order[i], static_cast<int>(i));
    for (int cell = 0; cell < kGridCells; ++cell) {
        const auto id = CKarvoDocTestAccess::Strings(doc).FirstListing(PointOfCell(cell));
        const auto at = positionOf.find(id);
        const int got = id == CStoneStrings::kNone ? -1 : at == positionOf.end() ? -2 : at->second;
        if (got != firstListing[cell])
            return "the first string listing " + Text(PointOfCell(cell)) + " is " +
                   (got == -2 ? std::string("one not in the list") : std::to_string(got)) + ", the reference's " +
                   std::to_string(firstListing[cell]);
    }
    return {};
}
