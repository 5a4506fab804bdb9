#include "PlayAgainstReference.h"
#include "DocTestAccess.h"

#include "RecordBytes.h"
#include "ReferenceComparison.h"

#include <algorithm>
#include <cstdio>

namespace {

// The work of one input, in joins: enough for a step back over several hundred
// entries, little enough for a thousand inputs a second under the sanitizers.
constexpr std::int64_t kMaxWork = 512;
constexpr std::int64_t kStringsPerWork = 16;    // the comparison after each operation
constexpr std::int64_t kCompactionWork = 32;    // one compaction, in joins
constexpr std::int64_t kReopenWork = 256;       // loading a file, besides its replay

enum Kind {
    kStoneLast = 5,
    kRemovalFirst = 6,
    kRemovalLast = 7,
    kPass = 8,
    kNullMoves = 9,
    kStepBack = 10,
    kStepForward = 11,
    kGoToStart = 12,
    kGoToEnd = 13,
    kCompaction = 14,
    kSearchOrReopen = 15,
};
constexpr std::uint8_t kReopen = 0xFF;
constexpr std::uint8_t kGoToStartOp = kGoToStart << 4;   // the cheapest operation

BoardPoint PointOf(std::uint8_t op, std::uint8_t b)
{
    return {1 + (b >> 4) + ((op >> 2) & 3), 1 + (b & 15) + (op & 3)};
}

// How much unused string storage may pile up before it is compacted.
std::int64_t CompactionSlack(int mode)
{
    if (mode == 0)
        return -(std::int64_t{1} << 40);   // before every join
    if (mode < 8)
        return mode - 1;                   // 0: once half the nodes are unused
    return 4096;                           // hardly ever, on records this size
}

// How densely replayed positions are kept: a grid every 1 to 8 entries, with
// strings beside each, never, or where a byte or two an entry pays for them.
void UseSpacing(CKarvoDoc& doc, int mode)
{
    static constexpr int kStringsShare[] = {1 << 12, 0, 1, 2};
    doc.SetReplaySpacing(1 + (mode & 7), kStringsShare[(mode >> 3) & 3]);
}

// Save, start afresh and open the saved record, as the user would; the
// reference starts afresh too but keeps what the document keeps.
std::string Reopen(CKarvoDoc& doc, CReferenceGame& ref)
{
    const std::vector<std::uint8_t> bytes = SaveRecord(doc);
    const std::size_t n = doc.Moves().size();
    if (bytes.size() != (n < 0xFFFF ? 2 : 6) + 8 * n)
        return "the saved record has " + std::to_string(bytes.size()) + " bytes";
    if (!LoadRecord(doc, bytes.data(), bytes.size()))
        return "the saved record was refused";
    CReferenceGame fresh;
    fresh.moves = std::move(ref.moves);
    fresh.lastColor = ref.lastColor;
    fresh.lastX = ref.lastX;
    fresh.lastY = ref.lastY;
    ref = std::move(fresh);
    doc.GoToEnd();
    ref.GoToEnd();
    return {};
}

// Where Ctrl+G goes for a go-to-start byte with a low nibble of mode (0: the start).
std::int32_t GoToMoveTarget(const CKarvoDoc& doc, int mode)
{
    return static_cast<std::int32_t>(std::int64_t{doc.MoveCount()} * mode / 16);
}

// Entries an operation joins to strings; the work it costs. Strings left to
// be built by navigation are built by a removal, a pass or a comparison of
// every search, at most from the start.
std::int64_t JoinsOf(const CKarvoDoc& doc, std::uint8_t op)
{
    const int kind = op >> 4;
    const int mode = op & 15;
    if (kind <= kStoneLast)
        return 1;
    const std::int64_t building = doc.Strings().IsDeferred() ? doc.CurrentMove() : 0;
    switch (kind) {
    case kRemovalFirst:
    case kRemovalLast:
        return building;
    case kPass:
        return 1 + building;
    case kSearchOrReopen:
        return mode < 15 ? building : doc.MoveCount();
    case kStepForward:
        return 1;
    case kNullMoves:
        return mode == 15 ? std::max(0, 60 - doc.CurrentMove()) : 1 + 2 * (mode % 3);
    case kStepBack:
        return doc.CurrentMove();
    case kGoToEnd:
        return doc.MoveCount() - doc.CurrentMove();
    case kGoToStart: {
        const std::int64_t target = GoToMoveTarget(doc, mode);
        return target > doc.CurrentMove() ? target - doc.CurrentMove() : target;
    }
    default:
        return 0;
    }
}

class Player
{
public:
    enum Outcome { kRan, kSkipped, kEnded };

    Player(CKarvoDoc& doc, CReferenceGame& ref) : m_doc(doc), m_ref(ref) {}

    // Runs one operation, or skips it when it would cost more work than is left.
    // Ends when the script ends inside the operation or no work is left at all.
    Outcome Run(std::uint8_t op, const std::uint8_t*& pNext, const std::uint8_t* pEnd);
    bool EverySearch() const { return m_bEverySearch; }
    const std::string& Error() const { return m_err; }

private:
    std::int64_t WorkOf(std::uint8_t op) const;
    void Play(std::uint8_t op, BoardPoint p);
    void NullMoves(int mode);
    void GoToMove(std::int32_t n);

    CKarvoDoc& m_doc;
    CReferenceGame& m_ref;
    std::int64_t m_nWork = 0;
    bool m_bCompactEveryJoin = false;
    bool m_bEverySearch = false;
    std::string m_err;
};

// A compaction before every join costs as much as a few dozen joins; the comparison
// after an operation walks every string. Strings not built yet are not counted
// (which would build them): there are no more of them than moves.
std::int64_t Player::WorkOf(std::uint8_t op) const
{
    const CStoneStrings& strings = m_doc.Strings();
    const std::int64_t nStrings = strings.IsDeferred() ? m_doc.CurrentMove() : strings.Count();
    return 1 + nStrings / kStringsPerWork +
           JoinsOf(m_doc, op) * (m_bCompactEveryJoin ? kCompactionWork : 1) + (op == kReopen ? kReopenWork : 0);
}

Player::Outcome Player::Run(std::uint8_t op, const std::uint8_t*& pNext, const std::uint8_t* pEnd)
{
    const bool bAtPoint = (op >> 4) <= kRemovalLast;
    if (bAtPoint && pNext == pEnd)
        return kEnded;
    const BoardPoint p = bAtPoint ? PointOf(op, *pNext++) : BoardPoint{};
    if ((op >> 4) <= kStoneLast && m_doc.CellAt(p) != Stone::Empty)
        return kSkipped;   // the board refuses an occupied point before the game sees it
    const std::int64_t nWork = WorkOf(op);
    if (m_nWork + nWork > kMaxWork)
        return m_nWork + WorkOf(kGoToStartOp) > kMaxWork ? kEnded : kSkipped;
    m_nWork += nWork;
    Play(op, p);
    return kRan;
}

void Player::Play(std::uint8_t op, BoardPoint p)
{
    const int kind = op >> 4;
    const int mode = op & 15;
    m_bEverySearch = false;
    if (kind <= kStoneLast) {
        m_doc.PlayStone(p.row, p.col);
        m_ref.PlayStone(p.row, p.col);
        return;
    }
    switch (kind) {
    case kRemovalFirst:
    case kRemovalLast:
        m_doc.RemoveStringAt(p);
        m_ref.Remove(p);
        break;
    case kPass:
        m_doc.PlayPass();
        m_ref.PlayPass();
        break;
    case kNullMoves:
        NullMoves(mode);
        break;
    case kStepBack:
        m_doc.StepBack();
        m_ref.StepBack();
        break;
    case kStepForward:
        m_doc.StepForward();
        m_ref.StepForward();
        break;
    case kGoToStart:
        if (mode == 0) {
            m_doc.GoToStart();
            m_ref.GoToStart();
            break;
        }
        GoToMove(GoToMoveTarget(m_doc, mode));
        break;
    case kGoToEnd:
        m_doc.GoToEnd();
        m_ref.GoToEnd();
        break;
    case kCompaction:
        m_bCompactEveryJoin = mode == 0;
        CKarvoDocTestAccess::Strings(m_doc).SetCompactionSlack(CompactionSlack(mode));
        CKarvoDocTestAccess::Strings(m_doc).SetListLimit(std::size_t{1} << (mode >> 2));
        UseSpacing(m_doc, mode);
        break;
    default:
        if (op == kReopen)
            m_err = Reopen(m_doc, m_ref);
        else
            m_bEverySearch = true;
        break;
    }
}

void Player::NullMoves(int mode)
{
    if (mode == 15) {
        m_doc.PlayNullToMove60();
        while (m_ref.currentMove < 60)
            m_ref.PlayNull();
        return;
    }
    const int k = 1 + 2 * (mode % 3);
    m_doc.PlayNullMoves(k);
    for (int i = 0; i < k; ++i)
        m_ref.PlayNull();
}

// The reference steps there one move at a time, as Ctrl+G promises to match.
void Player::GoToMove(std::int32_t n)
{
    m_doc.GoToMove(n);
    while (m_ref.currentMove > n)
        m_ref.StepBack();
    while (m_ref.currentMove < n)
        m_ref.StepForward();
}

std::string At(int step, std::uint8_t op, const std::string& err)
{
    char where[48];
    std::snprintf(where, sizeof where, "operation %d (%02X): ", step, op);
    return where + err;
}

} // namespace

std::string PlayAgainstReference(CKarvoDoc& doc, const std::uint8_t* pScript, std::size_t nSize)
{
    CReferenceGame ref;
    ref.moves = doc.Moves();
    UseSpacing(doc, static_cast<int>(doc.MoveCount() % 32));
    doc.GoToEnd();
    ref.GoToEnd();
    if (std::string err = DifferenceFromReference(doc, ref, true); !err.empty())
        return "after opening: " + err;

    Player player(doc, ref);
    const std::uint8_t* pNext = pScript;
    const std::uint8_t* pEnd = pScript + nSize;
    for (int step = 0; pNext != pEnd; ++step) {
        const std::uint8_t op = *pNext++;
        const Player::Outcome outcome = player.Run(op, pNext, pEnd);
        if (outcome == Player::kEnded)
            break;
        if (outcome == Player::kSkipped)
            continue;
        if (!player.Error().empty())
            return At(step, op, player.Error());
        if (std::string err = DifferenceFromReference(doc, ref, player.EverySearch()); !err.empty())
            return At(step, op, err);
    }
    if (std::string err = DifferenceFromReference(doc, ref, true); !err.empty())
        return "at the end: " + err;
    return {};
}
