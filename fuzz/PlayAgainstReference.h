#pragma once

#include "model/KarvoDoc.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Replays the record of a game just loaded (or new) to its end, as opening does,
// then runs the script on the game and on the reference side by side, comparing
// them after every step. Each script byte is one operation, its high four bits
// the kind:
//   0-5  a stone at the point of the next byte (skipped on an occupied point)
//   6-7  a removal by hand at the point of the next byte
//   8    a pass                 9  null moves: 1, 3 or 5, or up to move 60
//   10   step back              11 step forward
//   12   go to start; with a low nibble k of 1-15, Ctrl+G to move
//        k / 16 of the record's length (back or ahead, one replay)
//   13   go to end
//   14   the string storage's compaction: before every join, once half its
//        nodes are unused, after a few more, or hardly ever; and how densely
//        replayed positions are kept (a grid every 1 to 8 entries, strings
//        beside each, never, or spaced by their size), first chosen by the
//        record's length; and past how many strings, 1, 2, 4 or 8, a cell's
//        listing becomes a heap (crowded cells' runs then form early)
//   15   every search compared (the first string listing each cell);
//        FF: save, start afresh and open the saved record
// A point byte gives a row and a column in a 16 x 16 window, placed on the board
// by the low bits of the operation byte, so that neighbouring stones are common.
// The work is bounded: an operation that would cost more than is left (its
// joins, compactions and comparison) is skipped, and the script ends when even
// the cheapest would. Returns what differed, or empty.
std::string PlayAgainstReference(CKarvoDoc& doc, const std::uint8_t* pScript, std::size_t nSize);
