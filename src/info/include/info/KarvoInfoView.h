#pragma once

#include "framework/qt/View.h"

#include <QStringList>

class CKarvoDoc;

// The text panel beside the board: counters, last move, the coming colours and
// the pass total. No input and no commands of its own.
class CKarvoInfoView : public CView
{
public:
    explicit CKarvoInfoView(QWidget* pParent = nullptr);

    CKarvoDoc* GetDocument() const;
    void OnDraw(QPainter* pDC) override;

    // The lines as the panel last drew them (what a screen reader reads).
    const QStringList& ShownLines() const { return m_shownLines; }

private:
    QStringList m_shownLines;
};
