#include "app/FrameEvents.h"
#include "framework/qt/QtText.h"
#include "framework/core/DocString.h"
#include "framework/qtcore/PathText.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <utility>

CFrameEvents::CFrameEvents(QWidget* pFrame, Handlers handlers)
    : QObject(pFrame), m_pFrame(pFrame), m_handlers(std::move(handlers))
{
    pFrame->setAcceptDrops(true);
    pFrame->installEventFilter(this);
}

namespace {

// What toLocalFile() gives, but from the URL's own bytes: toLocalFile()
// decodes them as UTF-8 and loses those of a name that is not.
QString LocalFileOf(const QUrl& url)
{
    if (!url.isLocalFile())
        return {};
    QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    const QString strHost = url.host();
    if (!strHost.isEmpty() && strHost.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
        bytes.prepend("//" + strHost.toUtf8());
    return PathToQString(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace

QString CFrameEvents::DroppedRecord(const QMimeData* pData)
{
    if (!pData || !pData->hasUrls())
        return {};
    for (const QUrl& url : pData->urls()) {
        const QString strPath = LocalFileOf(url);
        // Game records, and SGF files, which open as unsaved games.
        if (!strPath.isEmpty()
            && (strPath.endsWith(FromUtf8(GetDocString(DocField::FilterExt)), Qt::CaseInsensitive)
                || strPath.endsWith(QLatin1String(".sgf"), Qt::CaseInsensitive)))
            return strPath;
    }
    return {};
}

bool CFrameEvents::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched != m_pFrame)
        return false;
    switch (pEvent->type()) {
    case QEvent::Close: {
        auto* pClose = static_cast<QCloseEvent*>(pEvent);
        if (m_handlers.fnCanClose && !m_handlers.fnCanClose()) {
            pClose->ignore();
            return true;
        }
        if (m_handlers.fnClosing)
            m_handlers.fnClosing();
        return false;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Copy only, whatever the source proposes: a source told "moved"
        // deletes its file after the drop.
        auto* pDrag = static_cast<QDragMoveEvent*>(pEvent);
        if (DroppedRecord(pDrag->mimeData()).isEmpty() || !(pDrag->possibleActions() & Qt::CopyAction)) {
            pDrag->ignore();
        } else {
            pDrag->setDropAction(Qt::CopyAction);
            pDrag->accept();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* pDrop = static_cast<QDropEvent*>(pEvent);
        const QString strPath = DroppedRecord(pDrop->mimeData());
        if (strPath.isEmpty() || !(pDrop->possibleActions() & Qt::CopyAction))
            return false;
        pDrop->setDropAction(Qt::CopyAction);
        pDrop->accept();
        // After the drop has ended, so that the save prompt does not hold up
        // the program the file came from.
        if (m_handlers.fnOpenFile)
            QTimer::singleShot(0, this, [this, strPath] { m_handlers.fnOpenFile(strPath); });
        return true;
    }
    default:
        return false;
    }
}
