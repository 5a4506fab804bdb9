#include "info/InfoLines.h"

#include "framework/core/StandardTexts.h"
#include "resources/StringTable.h"
#include "model/KarvoDoc.h"

namespace {

constexpr int kLeft = 20;
constexpr int kLastMoveTop = 80;
constexpr int kLineStep = 25;

std::string Formatted(unsigned nID, std::int64_t n)
{
    return FormatString(nID, std::to_string(n));
}

} // namespace

std::vector<CInfoLine> ComposeInfoLines(const CKarvoDoc& doc)
{
    std::vector<CInfoLine> lines;
    lines.push_back({kLeft, 20, Formatted(Str::InfoRound, doc.Round())});
    lines.push_back({kLeft, 45, Formatted(Str::InfoMove, doc.CurrentMove())});

    // Only a single pass since the last drawing shows as a pass; two or more
    // undrawn passes fall back to the coordinate form.
    if (doc.JustPassed() == 1) {
        lines.push_back({kLeft, kLastMoveTop, doc.LastColor() + Formatted(Str::InfoPassed, doc.CurrentMove())});
    } else if (doc.CurrentMove() > 0) {
        lines.push_back({kLeft, kLastMoveTop,
                         doc.LastColor() + std::to_string(doc.CurrentMove()) + "." + std::to_string(doc.LastX())
                             + std::to_string(doc.LastY())});
    }

    const auto coming = doc.ComingColors();
    for (int k = 1; k <= CKarvoDoc::kComingMoves; ++k) {
        const std::int64_t m = static_cast<std::int64_t>(doc.CurrentMove()) + k;
        lines.push_back({kLeft, kLastMoveTop + kLineStep * k,
                         std::string(coming[static_cast<std::size_t>(k - 1)]) + Formatted(Str::InfoComing, m)});
    }

    lines.push_back({kLeft, 330, Formatted(Str::InfoPassTotal, doc.PassCount())});
    return lines;
}
