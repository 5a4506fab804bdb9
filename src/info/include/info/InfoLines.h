#pragma once

#include <string>
#include <vector>

class CKarvoDoc;

// One line of the info panel: its text and the top-left corner of the text.
struct CInfoLine
{
    int x = 0;
    int y = 0;
    std::string strText;   // UTF-8
    friend bool operator==(const CInfoLine&, const CInfoLine&) = default;
};

// The panel's lines for the document as it stands. Drawing consumes the one-shot
// pass display, and leaves the fourth coming colour in m_strComingColor.
std::vector<CInfoLine> ComposeInfoLines(CKarvoDoc& doc);
