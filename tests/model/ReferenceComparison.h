#pragma once

#include "ReferenceStrings.h"
#include "model/KarvoDoc.h"

#include <string>

// The first difference between the game and the reference, or empty when they agree:
// grid, record, position, counters, last move, and the strings head to tail (as
// sets of points; order inside a string and repeats do not count; strings of
// the pass point alone counted, in order only among those listing it). everySearch also
// asks the game for the first string listing each cell of the grid; that search
// tidies the game's index as it goes, so callers choose when to make it. Strings
// the game has not built yet are compared only with everySearch, which builds them.
std::string DifferenceFromReference(CKarvoDoc& doc, const CReferenceGame& ref, bool everySearch);
