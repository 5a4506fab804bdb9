#include "model/ReplayPositions.h"

#include "model/TurnSchedule.h"

#include <algorithm>

namespace {

constexpr auto kResetGrid = [] {
    std::array<StoneColor, kGridCells> grid{};
    for (int cell = 0; cell < kGridCells; ++cell)
        grid[cell] = ResetValueOf(cell / kGridSize, cell % kGridSize);
    return grid;
}();

// The cell values of the cycle's places, by (n - kOpeningMoves) mod 8.
constexpr auto kCycleColors = [] {
    std::array<StoneColor, 8> colors{};
    for (std::size_t i = 0; i < colors.size(); ++i)
        colors[i] = kCycle[i].color;
    return colors;
}();

constexpr bool InGrid(BoardPoint p)
{
    // One test for both coordinates: a negative one is a large unsigned value.
    return (static_cast<std::uint32_t>(p.row) < kGridSize) & (static_cast<std::uint32_t>(p.col) < kGridSize);
}

// The grid's part of replay: each entry inside the grid writes its colour. The
// opening is split off, so that the loop over the rest of a long record looks
// the colour up without a test.
std::int32_t PlaceOnGrid(StoneColor* grid, const BoardPoint* moves, std::int32_t first, std::int32_t end)
{
    static_assert(InGrid(PassPoint) == IsInGrid(PassPoint) && !InGrid({-1, 0}) && !InGrid({0, kGridSize}));
    std::int32_t lastInGrid = -1;
    std::int32_t i = first;
    for (; i < end && i < kOpeningMoves; ++i) {
        const BoardPoint p = moves[i];
        if (!InGrid(p)) [[unlikely]]
            continue;
        grid[CellIndex(p)] = ColorValueOfMove(i + 1);
        lastInGrid = i;
    }
    for (; i < end; ++i) {
        const BoardPoint p = moves[i];
        if (!InGrid(p)) [[unlikely]]
            continue;
        grid[CellIndex(p)] = kCycleColors[static_cast<std::uint32_t>(i + 1 - kOpeningMoves) % 8];
        lastInGrid = i;
    }
    return lastInGrid;
}

// Up to 64 cache lines from p on.
void Prefetch(const void* p, std::size_t n)
{
    constexpr std::size_t kLine = 64;
    const auto* bytes = static_cast<const char*>(p);
    for (std::size_t i = 0; i < std::min<std::size_t>(n, 64 * kLine); i += kLine)
        __builtin_prefetch(bytes + i);
}

} // namespace

void CReplayPositions::Forget()
{
    decltype(m_grids)().swap(m_grids);
    std::vector<KeptStrings>().swap(m_kept);
    m_nKeptBytes = 0;
    m_parked.ReleaseStorage();
    m_nParkedMove = -1;
}

void CReplayPositions::Adopt(CReplayPositions& other)
{
    Forget();
    m_grids.swap(other.m_grids);
    m_nParkedMove = -1;
    m_kept.swap(other.m_kept);
    std::swap(m_nKeptBytes, other.m_nKeptBytes);
    m_nSpacing = other.m_nSpacing;
    m_nStringsBytesPerEntry = other.m_nStringsBytesPerEntry;
}

void CReplayPositions::ForgetAfter(std::int32_t nMove)
{
    m_grids.resize(std::min(m_grids.size(), static_cast<std::size_t>(nMove / m_nSpacing)));
    if (m_nParkedMove > nMove)
        m_nParkedMove = -1;
    while (!m_kept.empty() && m_kept.back().move > nMove) {
        m_nKeptBytes -= m_kept.back().image.size() * sizeof(std::uint16_t);
        m_kept.pop_back();
    }
}

std::int32_t CReplayPositions::GridAt(StoneColor* grid, std::int32_t nMove)
{
    // A kept grid on the way is written over the whole grid anyway.
    if (std::min(m_grids.size(), static_cast<std::size_t>(nMove / m_nSpacing)) == 0)
        std::copy(kResetGrid.begin(), kResetGrid.end(), grid);
    return Replay(grid, 0, nMove);
}

std::int32_t CReplayPositions::Replay(StoneColor* grid, std::int32_t first, std::int32_t end)
{
    std::int32_t lastInGrid = -1;
    // A kept grid past first saves the entries before it.
    const std::size_t kept = std::min(m_grids.size(), static_cast<std::size_t>(end / m_nSpacing));
    // Grid i is at move (i + 1) * spacing: known without reading it.
    const auto keptMove = static_cast<std::int32_t>(kept) * m_nSpacing;
    if (kept > 0 && keptMove > first) {
        const Grid& g = m_grids[kept - 1];
        // A jump lands anywhere in a long record: ask for the kept grid and the
        // entries after it before either is read, so that their loads overlap.
        Prefetch(&g, sizeof g);
        Prefetch(m_moves.data() + keptMove, static_cast<std::size_t>(end - keptMove) * sizeof(BoardPoint));
        g.Unpack(grid);
        if (g.lastInGrid >= first)
            lastInGrid = g.lastInGrid;
        first = g.move;
    }
    while (first < end) {
        const std::int32_t next = NextToKeep();
        const std::int32_t stop = next > first && next <= end ? next : end;
        const std::int32_t last = PlaceOnGrid(grid, m_moves.data(), first, stop);
        if (last >= 0)
            lastInGrid = last;
        first = stop;
        if (first == next)
            KeepGrid(grid, next, LastInGridBefore(next));
    }
    return lastInGrid;
}

void CReplayPositions::Reached(const StoneColor* grid, std::int32_t nMove)
{
    if (nMove == NextToKeep())
        KeepGrid(grid, nMove, LastInGridBefore(nMove));
}

// Entries before a kept grid are seldom outside the grid: the search back is short.
std::int32_t CReplayPositions::LastInGridBefore(std::int32_t nMove) const
{
    const std::int32_t stop = static_cast<std::int32_t>(m_grids.size()) * m_nSpacing;
    for (std::int32_t i = nMove - 1; i >= stop; --i)
        if (IsInGrid(m_moves[static_cast<std::size_t>(i)]))
            return i;
    return m_grids.empty() ? -1 : m_grids.back().lastInGrid;
}

void CReplayPositions::KeepGrid(const StoneColor* grid, std::int32_t nMove, std::int32_t lastInGrid)
{
    Grid& g = m_grids.emplace_back();
    g.move = nMove;
    g.lastInGrid = lastInGrid;
    g.Pack(grid);
}

void CReplayPositions::Grid::Pack(const StoneColor* grid)
{
    for (std::size_t i = 0; i < cells.size(); ++i)
        cells[i] = static_cast<std::uint8_t>(grid[2 * i] | grid[2 * i + 1] << 4);
}

void CReplayPositions::Grid::Unpack(StoneColor* grid) const
{
    for (std::size_t i = 0; i < cells.size(); ++i) {
        grid[2 * i] = cells[i] & 0x0F;
        grid[2 * i + 1] = cells[i] >> 4;
    }
}

void CReplayPositions::DeferStrings(CStoneStrings& strings, std::int32_t nMove)
{
    if (!strings.IsDeferred())
        strings.Defer(this);
    m_nDeferredMove = nMove;
}

void CReplayPositions::Park(CStoneStrings& strings, const StoneColor* grid, std::int32_t nMove)
{
    m_parked.SwapStrings(strings);
    std::copy(grid, grid + kGridCells, m_parkedGrid.begin());
    m_nParkedMove = nMove;
}

// From the nearest parked or kept strings (or none) up to the deferred
// position, keeping strings on the way where their size allows.
void CReplayPositions::Build(CStoneStrings& strings)
{
    const std::int32_t target = m_nDeferredMove;
    auto kept = std::upper_bound(m_kept.begin(), m_kept.end(), target,
                                 [](std::int32_t move, const KeptStrings& k) { return move < k.move; });
    std::array<StoneColor, kGridCells> grid;
    std::int32_t pos = 0;
    const std::int32_t keptMove = kept == m_kept.begin() ? 0 : std::prev(kept)->move;
    if (m_nParkedMove >= keptMove && m_nParkedMove <= target && m_parked.HasSettingsOf(strings)) {
        strings.SwapStrings(m_parked);
        grid = m_parkedGrid;
        pos = m_nParkedMove;
        m_nParkedMove = -1;
    } else if (kept == m_kept.begin()) {
        strings.Clear();
        grid = kResetGrid;
    } else {
        const KeptStrings& k = *--kept;
        strings.LoadImage(k.image);
        const Grid& g = m_grids[static_cast<std::size_t>(k.move / m_nSpacing) - 1];
        g.Unpack(grid.data());
        pos = k.move;
    }
    while (pos < target) {
        const std::int32_t next = (pos / m_nSpacing + 1) * m_nSpacing;
        const std::int32_t stop = std::min(next, target);
        strings.PlaceAndMerge(grid.data(), m_moves.data(), pos, stop);
        pos = stop;
        if (pos == next)
            MaybeKeepStrings(strings, pos);
    }
}

// Kept where the grid is, once the entries since the strings kept before pay for
// their size, and while all kept strings stay within their share of the record.
void CReplayPositions::MaybeKeepStrings(const CStoneStrings& strings, std::int32_t nMove)
{
    if (static_cast<std::size_t>(nMove / m_nSpacing) > m_grids.size())
        return;
    const auto at = std::upper_bound(m_kept.begin(), m_kept.end(), nMove,
                                     [](std::int32_t move, const KeptStrings& k) { return move < k.move; });
    if (at != m_kept.begin() && std::prev(at)->move == nMove)
        return;
    const std::int32_t before = at == m_kept.begin() ? 0 : std::prev(at)->move;
    const std::size_t estimate = strings.ImageBytesEstimate();
    const auto share = static_cast<std::size_t>(m_nStringsBytesPerEntry);
    if (static_cast<std::size_t>(nMove - before) * share < estimate ||
        m_nKeptBytes + estimate > m_moves.size() * share)
        return;
    KeptStrings k{nMove, strings.SaveImage()};
    m_nKeptBytes += k.image.size() * sizeof(std::uint16_t);
    m_kept.insert(at, std::move(k));
}

void CReplayPositions::SetSpacing(std::int32_t nGridEntries, std::int32_t nStringsBytesPerEntry)
{
    Forget();
    m_nSpacing = std::max(nGridEntries, 1);
    m_nStringsBytesPerEntry = std::max(nStringsBytesPerEntry, 0);
}

std::size_t CReplayPositions::Bytes() const
{
    std::size_t bytes = m_grids.capacity() * sizeof(Grid) + m_kept.capacity() * sizeof(KeptStrings);
    for (const KeptStrings& k : m_kept)
        bytes += k.image.capacity() * sizeof(std::uint16_t);
    return bytes;
}
