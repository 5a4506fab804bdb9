#pragma once

#include "model/KarvoDoc.h"
#include "DocTestAccess.h"

#include <algorithm>
#include <vector>

// The strings head to tail, each as its sorted points.
inline std::vector<std::vector<BoardPoint>> StringsOf(CKarvoDoc& doc)
{
    std::vector<std::vector<BoardPoint>> out;
    for (auto id : doc.Strings().Order())
        out.push_back(doc.Strings().PointsOf(id));
    return out;
}

// Position from the head of the first string that lists p, or -1.
inline int FirstListingIndex(CKarvoDoc& doc, BoardPoint p)
{
    const auto id = CKarvoDocTestAccess::Strings(doc).FirstListing(p);
    if (id == CStoneStrings::kNone)
        return -1;
    const auto order = doc.Strings().Order();
    return static_cast<int>(std::find(order.begin(), order.end(), id) - order.begin());
}

// A fresh game, as after New.
struct NewGame
{
    CKarvoDoc doc;
    NewGame() { doc.OnNewDocument(); }
    void Play(std::initializer_list<BoardPoint> points)
    {
        for (BoardPoint p : points)
            doc.PlayStone(p.row, p.col);
    }
};

inline bool operator<(BoardPoint a, BoardPoint b) { return a.row != b.row ? a.row < b.row : a.col < b.col; }
