// Strings deferred and rebuilt: the image a replayed position keeps of its
// strings, and the deferred build.
#include "model/StoneStrings.h"

#include <algorithm>
#include <utility>

void CStoneStrings::Defer(IBuilder* pBuilder)
{
    Clear();
    m_pBuilder = pBuilder;
}

void CStoneStrings::BuildDeferred()
{
    IBuilder* pBuilder = m_pBuilder;
    m_pBuilder = nullptr;   // the builder's own calls find the strings built
    pBuilder->Build(*this);
}

void CStoneStrings::SwapStrings(CStoneStrings& other)
{
    Build();
    other.Build();
    m_nodes.swap(other.m_nodes);
    m_places.swap(other.m_places);
    m_freeNodes.swap(other.m_freeNodes);
    m_cellSets.swap(other.m_cellSets);
    m_freeCellSets.swap(other.m_freeCellSets);
    std::swap(m_slots, other.m_slots);
    std::swap(m_slotCount, other.m_slotCount);
    std::swap(m_heaps, other.m_heaps);
    m_keyRuns.swap(other.m_keyRuns);
    m_freeKeyRuns.swap(other.m_freeKeyRuns);
    m_runOf.swap(other.m_runOf);
    std::swap(m_nKeyRanges, other.m_nKeyRanges);
    std::swap(m_lastKeyHolder, other.m_lastKeyHolder);
    std::swap(m_nCount, other.m_nCount);
    std::swap(m_nPassStrings, other.m_nPassStrings);
    std::swap(m_bPassInNodes, other.m_bPassInNodes);
    std::swap(m_nLiveNodes, other.m_nLiveNodes);
    std::swap(m_nGarbage, other.m_nGarbage);
    std::swap(m_nextKey, other.m_nextKey);
    std::swap(m_keyLimit, other.m_keyLimit);
    std::swap(m_mark, other.m_mark);
    std::swap(m_removals, other.m_removals);
}

CStoneStrings::Image CStoneStrings::SaveImage() const
{
    Built();
    Image image;
    // Counted pass strings first, as Order() gives them; loading counts them again.
    if (m_nPassStrings > 0) {
        const auto count = static_cast<std::uint32_t>(m_nPassStrings);
        image.insert(image.end(), {static_cast<std::uint16_t>(kRunMark | kPassCell), static_cast<std::uint16_t>(count),
                                   static_cast<std::uint16_t>(count >> 16)});
    }
    // A run with gaps as its stretches, each in its place: loading joins them
    // into one run again.
    for (const Stretch& s : StretchesInListOrder()) {
        const Node& n = m_nodes[static_cast<std::size_t>(s.node)];
        if (s.count > 1) {
            image.insert(image.end(), {static_cast<std::uint16_t>(kRunMark | n.cells[0]), static_cast<std::uint16_t>(s.count),
                                       static_cast<std::uint16_t>(s.count >> 16)});
            continue;
        }
        image.push_back(static_cast<std::uint16_t>(n.cellCount));
        if (n.cellSet == kNoCellSet) {
            for (int i = 0; i < n.cellCount; ++i)
                image.push_back(static_cast<std::uint16_t>(n.cells[i]));
        } else {
            m_cellSets[n.cellSet].ForEach([&](int cell) { image.push_back(static_cast<std::uint16_t>(cell)); });
        }
    }
    return image;
}
