#include "info/InfoLines.h"

#include "framework/core/StandardTexts.h"
#include "resources/StringTable.h"
#include "model/KarvoDoc.h"
#include "model/TurnSchedule.h"

namespace {

constexpr int kLeft = 20;
constexpr int kLastMoveTop = 80;
constexpr int kLineStep = 25;

std::string Formatted(unsigned nID, std::int64_t n)
{
    return FormatString(nID, std::to_string(n));
}

} // namespace

std::vector<CInfoLine> ComposeInfoLines(CKarvoDoc& doc)
{
    std::vector<CInfoLine> lines;
    lines.push_back({kLeft, 20, Formatted(Str::InfoRound, doc.m_nRound)});
    lines.push_back({kLeft, 45, Formatted(Str::InfoMove, doc.m_nCurrentMove)});

    // Only a single pass since the last drawing shows as a pass; two or more
    // undrawn passes fall back to the coordinate form.
    if (doc.m_nJustPassed == 1) {
        lines.push_back({kLeft, kLastMoveTop, doc.m_strLastColor + Formatted(Str::InfoPassed, doc.m_nCurrentMove)});
    } else if (doc.m_nCurrentMove > 0) {
        lines.push_back({kLeft, kLastMoveTop,
                         doc.m_strLastColor + std::to_string(doc.m_nCurrentMove) + "."
                             + std::to_string(doc.m_nLastX) + std::to_string(doc.m_nLastY)});
    }

    for (int k = 1; k <= 4; ++k) {
        const std::int64_t m = static_cast<std::int64_t>(doc.m_nCurrentMove) + k;
        doc.m_strComingColor = std::string(ColorOfMove(m).name);
        lines.push_back({kLeft, kLastMoveTop + kLineStep * k, doc.m_strComingColor + Formatted(Str::InfoComing, m)});
    }

    if (doc.m_nJustPassed == 1)
        doc.m_nJustPassed = 0;

    lines.push_back({kLeft, 330, Formatted(Str::InfoPassTotal, doc.m_nPassCount)});
    return lines;
}
