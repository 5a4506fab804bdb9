#pragma once

#include "model/BoardPoint.h"

#include <string>
#include <string_view>
#include <vector>

class CByteStream;

// Writes a record as Karvo's SGF (FF[4]): a root node, then one node for each
// entry, in order. Each node sets up the position replay shows after its entry
// (AB and AW only, since a stone never leaves the board in a record), shows the
// third colour as a white stone with a triangle (TR, in every node where such
// a stone stands), names the move as the panel does (N[花63]) and carries the
// entry exactly in Karvo's own property. strVersion goes into AP[Karvo:...].
// Throws what the stream throws.
void WriteSgf(const std::vector<BoardPoint>& moves, std::string_view strVersion, CByteStream& out);

// The same text in memory.
std::string SgfText(const std::vector<BoardPoint>& moves, std::string_view strVersion);
