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

// The panel's lines for the document as it stands. The drawing that shows them
// then tells the document the pass line was shown (CKarvoDoc::PassLineShown).
std::vector<CInfoLine> ComposeInfoLines(const CKarvoDoc& doc);
