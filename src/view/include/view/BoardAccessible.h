#pragma once

#include "model/BoardPoint.h"

#include <QString>

class CKarvoDoc;
class CKarvoView;

// The board as a screen reader meets it: a table of 19 x 19 points with row
// and column headers, named, and described in the panel's own words.

// "第 12 手，白12.-6-6，下一手 黑": the move, the last move as the panel shows
// it (a pass as "黑13.pass"), and the colour of the next move.
QString BoardDescription(const CKarvoDoc& doc);
// "3,-4 黑": the point in the panel's coordinates, and what stands there.
QString PointName(const CKarvoDoc& doc, BoardPoint p);

// Makes Qt's accessibility hand out the board's interface (once per program).
void InstallBoardAccessibility();
// Tells a screen reader that the position changed, and, when the keyboard's
// cursor shows, which point it is on.
void NotifyBoardChanged(CKarvoView* pView);
void NotifyCursorMoved(CKarvoView* pView);
