#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QMimeData;
class QWidget;

// Watches the main window for the two things the frame leaves to the
// application: closing (which asks to save first) and game records dropped
// on it (opened as File Open opens them).
class CFrameEvents final : public QObject
{
public:
    struct Handlers
    {
        std::function<bool()> fnCanClose;                 // the save prompt; false keeps the window
        std::function<void()> fnClosing;                  // the window is going
        std::function<void(const QString&)> fnOpenFile;   // a dropped record
    };

    // Installs itself on pFrame and makes it accept drops.
    CFrameEvents(QWidget* pFrame, Handlers handlers);

    // The game record among dropped data: the first local file ending in ".krv".
    static QString DroppedRecord(const QMimeData* pData);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    QWidget* m_pFrame;
    Handlers m_handlers;
};
