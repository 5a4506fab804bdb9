#pragma once

#include "model/BoardPoint.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CByteStream;

// Why an SGF does not become a record, and the first main-line node that does
// not fit (the root is node 0).
struct CSgfRefusal
{
    enum Kind {
        NotSgf,         // no game tree, or text SGF does not allow
        EndsEarly,      // the file ends inside the main line
        NotGo,          // GM other than 1
        BoardSize,      // SZ other than 19
        Setup,          // AB, AW or AE in a node without Karvo's entry
        WrongColour,    // B or W where the schedule gives another colour
        BadMove,        // not a point of the board nor a pass; B and W together; more than one
        BadEntry,       // Karvo's entry property that is not one "row,column"
        TooManyMoves,   // more entries than a record may hold
    };

    Kind kind = NotSgf;
    std::int64_t node = -1;     // -1 when no node is to blame
    std::int64_t move = 0;      // the number the node's move would have had
    std::string strProperty;    // the property to blame, with its value as read (cut short, printable)
    std::int64_t byteOffset = -1;   // for NotSgf: where the text went wrong

    // One English sentence for the error stream.
    std::string Describe() const;
    friend bool operator==(const CSgfRefusal&, const CSgfRefusal&) = default;
};

struct CSgfGame
{
    std::vector<BoardPoint> moves;
    std::optional<CSgfRefusal> refusal;   // set when the file is refused; moves is then empty
};

// Reads the main line of the first game tree (every first variation): a node
// with Karvo's entry property gives that entry exactly; any other node gives
// its B or W move (an empty value or "tt" a pass) when the schedule gives that
// colour at that move number, and nothing when it has no move. Setup stones
// outside Karvo's nodes, another game or board size are refused. Reads the
// stream once, keeping only the record and a few short values, so a hostile
// file costs no more than the record it may hold. Throws what the stream throws.
CSgfGame ReadSgf(CByteStream& in, std::uint32_t nMaxEntries);

// The most entries an SGF may give: as for a record file, a file that holds
// every entry may hold more than the bound on what a file may claim, as long as
// the record counts them and the machine can replay them.
std::uint32_t SgfEntryLimit();

// The same, for bytes in memory.
CSgfGame ReadSgf(const void* pData, std::size_t nSize, std::uint32_t nMaxEntries);
