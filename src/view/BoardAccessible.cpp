#include "view/BoardAccessible.h"

#include "view/KarvoView.h"

#include "framework/qt/QtText.h"
#include "model/TurnSchedule.h"
#include "resources/StringTable.h"

#include <QAccessibleWidget>

#include <array>

namespace {

constexpr int kSide = kBoardLast - kBoardFirst + 1;

QString Num(std::int64_t n)
{
    return QString::number(n);
}

QString ContentName(StoneColor color)
{
    switch (color) {
    case Stone::Black: return FromUtf8(ColorOfMove(1).name);
    case Stone::White: return FromUtf8(ColorOfMove(2).name);
    case Stone::Third: return FromUtf8(ColorOfMove(kOpeningMoves + 3).name);   // "花"
    default: return LoadQString(Str::AccPointEmpty);
    }
}

BoardPoint PointOfIndex(int nIndex)
{
    return {kBoardFirst + nIndex / kSide, kBoardFirst + nIndex % kSide};
}

int IndexOfPoint(BoardPoint p)
{
    return (p.row - kBoardFirst) * kSide + (p.col - kBoardFirst);
}

class CBoardAccessible;

// A part of the board's table with no object and no children of its own.
class CBoardLeafAccessible : public QAccessibleInterface
{
public:
    explicit CBoardLeafAccessible(CBoardAccessible* pBoard) : m_pBoard(pBoard) {}
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    CBoardAccessible* m_pBoard;
};

// A row or column header: the panel's y of a row, its x of a column.
class CHeaderAccessible final : public CBoardLeafAccessible
{
public:
    CHeaderAccessible(CBoardAccessible* pBoard, bool bColumn, int nIndex)
        : CBoardLeafAccessible(pBoard), m_bColumn(bColumn), m_nIndex(nIndex) {}
    bool isValid() const override;
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return {};
        const CentreRelative c = ToCentreRelative({kBoardFirst + m_nIndex, kBoardFirst + m_nIndex});
        return Num(m_bColumn ? c.x : c.y);
    }
    QRect rect() const override;
    QAccessible::Role role() const override { return m_bColumn ? QAccessible::ColumnHeader : QAccessible::RowHeader; }
    QAccessible::State state() const override { return {}; }

private:
    bool m_bColumn;
    int m_nIndex;
};

// One point of the board: a cell of the table, named by its coordinates and content.
class CPointAccessible final : public CBoardLeafAccessible, public QAccessibleTableCellInterface
{
public:
    CPointAccessible(CBoardAccessible* pBoard, BoardPoint p) : CBoardLeafAccessible(pBoard), m_point(p) {}
    bool isValid() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int columnIndex() const override { return m_point.col - kBoardFirst; }
    int rowIndex() const override { return m_point.row - kBoardFirst; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

private:
    BoardPoint m_point;
};

// The board view: a table of its points.
class CBoardAccessible final : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit CBoardAccessible(CKarvoView* pView) : QAccessibleWidget(pView, QAccessible::Table) {}
    ~CBoardAccessible() override
    {
        // The points and headers are ours: registered with Qt, so removed there.
        for (QAccessible::Id& id : m_points)
            if (id)
                QAccessible::deleteAccessibleInterface(std::exchange(id, 0));
        for (QAccessible::Id& id : m_headers)
            if (id)
                QAccessible::deleteAccessibleInterface(std::exchange(id, 0));
    }

    CKarvoView* View() const { return static_cast<CKarvoView*>(widget()); }
    const CKarvoDoc* Doc() const { return View()->GetDocument(); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return LoadQString(Str::AccBoardName);
        if (t == QAccessible::Description) {
            if (!Doc())
                return {};
            // The count, while it shows, is read with the position it counts.
            const auto& count = View()->ShownCount();
            return BoardDescription(*Doc()) + (count ? QStringLiteral("；") + CKarvoView::CountTotalsText(*count) : QString());
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = true;
        return s;
    }
    int childCount() const override { return Doc() ? kSide * kSide : 0; }
    QAccessibleInterface* child(int nIndex) const override
    {
        if (nIndex < 0 || nIndex >= childCount())
            return nullptr;
        return Point(PointOfIndex(nIndex));
    }
    int indexOfChild(const QAccessibleInterface* pChild) const override
    {
        if (const auto* pCell = const_cast<QAccessibleInterface*>(pChild)->tableCellInterface())
            if (pCell->table() == this)
                return pCell->rowIndex() * kSide + pCell->columnIndex();
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint at = View()->mapFromGlobal(QPoint(x, y));
        if (!Doc() || !View()->rect().contains(at))
            return nullptr;
        const std::optional<BoardPoint> p = View()->HitTestBoard(at);
        return p ? Point(*p) : nullptr;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        if (!Doc() || row < 0 || row >= kSide || column < 0 || column >= kSide)
            return nullptr;
        return Point({kBoardFirst + row, kBoardFirst + column});
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override { return Header(true, column)->text(QAccessible::Name); }
    QString rowDescription(int row) const override { return Header(false, row)->text(QAccessible::Name); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return Doc() ? kSide : 0; }
    int rowCount() const override { return Doc() ? kSide : 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    QAccessibleInterface* Point(BoardPoint p) const
    {
        QAccessible::Id& id = m_points[static_cast<std::size_t>(IndexOfPoint(p))];
        if (!id)
            id = QAccessible::registerAccessibleInterface(new CPointAccessible(const_cast<CBoardAccessible*>(this), p));
        return QAccessible::accessibleInterface(id);
    }
    QAccessibleInterface* Header(bool bColumn, int nIndex) const
    {
        QAccessible::Id& id = m_headers[static_cast<std::size_t>((bColumn ? 0 : kSide) + std::clamp(nIndex, 0, kSide - 1))];
        if (!id)
            id = QAccessible::registerAccessibleInterface(
                new CHeaderAccessible(const_cast<CBoardAccessible*>(this), bColumn, std::clamp(nIndex, 0, kSide - 1)));
        return QAccessible::accessibleInterface(id);
    }
    // The screen rectangle of a point's stone square.
    QRect SquareOf(BoardPoint p) const
    {
        const CBoardGeometry& geometry = kBoardGeometry;
        const CPixelPoint origin = geometry.StoneOrigin(p);
        const int side = 2 * geometry.Half();
        return {View()->mapToGlobal(QPoint(origin.x, origin.y)), QSize(side, side)};
    }

private:
    mutable std::array<QAccessible::Id, kSide * kSide> m_points{};
    mutable std::array<QAccessible::Id, 2 * kSide> m_headers{};
};

bool CHeaderAccessible::isValid() const { return m_pBoard->isValid(); }
QAccessibleInterface* CBoardLeafAccessible::parent() const { return m_pBoard; }
QRect CHeaderAccessible::rect() const
{
    if (!m_pBoard->Doc())
        return {};
    // Beside the board's edge: above a column, left of a row.
    const QRect square = m_pBoard->SquareOf(m_bColumn ? BoardPoint{kBoardFirst, kBoardFirst + m_nIndex}
                                                      : BoardPoint{kBoardFirst + m_nIndex, kBoardFirst});
    return m_bColumn ? square.translated(0, -square.height()) : square.translated(-square.width(), 0);
}

bool CPointAccessible::isValid() const { return m_pBoard->isValid() && m_pBoard->Doc(); }
QAccessibleInterface* CPointAccessible::table() const { return m_pBoard; }
QString CPointAccessible::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name || !m_pBoard->Doc())
        return {};
    return PointName(*m_pBoard->Doc(), m_point);
}
QRect CPointAccessible::rect() const { return m_pBoard->Doc() ? m_pBoard->SquareOf(m_point) : QRect(); }
QAccessible::State CPointAccessible::state() const
{
    QAccessible::State s;
    s.focusable = true;
    const CBoardCursor& cursor = m_pBoard->View()->Cursor();
    s.focused = m_pBoard->View()->hasFocus() && cursor.IsDrawn() && cursor.Point() == m_point;
    return s;
}
QList<QAccessibleInterface*> CPointAccessible::columnHeaderCells() const
{
    return {m_pBoard->Header(true, columnIndex())};
}
QList<QAccessibleInterface*> CPointAccessible::rowHeaderCells() const
{
    return {m_pBoard->Header(false, rowIndex())};
}

QAccessibleInterface* BoardFactory(const QString& strClassName, QObject* pObject)
{
    Q_UNUSED(strClassName);
    if (auto* pView = dynamic_cast<CKarvoView*>(pObject))
        return new CBoardAccessible(pView);
    return nullptr;
}

} // namespace

QString BoardDescription(const CKarvoDoc& doc)
{
    const std::int32_t n = doc.CurrentMove();
    const QString strMove = LoadQString(Str::InfoMove).arg(n);
    const QString strNext = FromUtf8(ColorOfMove(std::int64_t{n} + 1).name);
    if (n <= 0)
        return LoadQString(Str::AccBoardStart).arg(strMove, strNext);
    QString strLast = FromUtf8(doc.LastColor());
    if (n <= doc.MoveCount() && doc.Moves()[static_cast<std::size_t>(n - 1)] == PassPoint)
        strLast += LoadQString(Str::InfoPassed).arg(n);
    else
        strLast += Num(n) + QLatin1Char('.') + Num(doc.LastX()) + Num(doc.LastY());
    return LoadQString(Str::AccBoardDescription).arg(strMove, strLast, strNext);
}

QString PointName(const CKarvoDoc& doc, BoardPoint p)
{
    const CentreRelative c = ToCentreRelative(p);
    return LoadQString(Str::AccPointName).arg(Num(c.x), Num(c.y), ContentName(doc.CellAt(p)));
}

void InstallBoardAccessibility()
{
    static const bool s_bInstalled = [] {
        QAccessible::installFactory(BoardFactory);
        return true;
    }();
    Q_UNUSED(s_bInstalled);
}

void NotifyBoardChanged(CKarvoView* pView)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(pView, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

void NotifyCursorMoved(CKarvoView* pView)
{
    if (!QAccessible::isActive() || !pView->GetDocument() || !pView->Cursor().IsDrawn())
        return;
    QAccessibleEvent event(pView, QAccessible::Focus);
    event.setChild(IndexOfPoint(pView->Cursor().Point()));
    QAccessible::updateAccessibility(&event);
}
