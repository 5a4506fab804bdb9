#include "app/SessionEnd.h"

#include <QGuiApplication>
#include <QSessionManager>

#include <utility>

CSessionEnd::CSessionEnd(Handlers handlers, QObject* pParent)
    : QObject(pParent), m_handlers(std::move(handlers))
{
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        // allowsInteraction asks the session for leave to interact, which
        // must be given back with release once done.
        const bool bInteract = manager.allowsInteraction();
        if (!CommitData(bInteract))
            manager.cancel();
        if (bInteract)
            manager.release();
    });
}

bool CSessionEnd::CommitData(bool bAllowsInteraction)
{
    if (m_handlers.fnSaveSettings)
        m_handlers.fnSaveSettings();
    if (!bAllowsInteraction || !m_handlers.fnSaveModified)
        return true;
    return m_handlers.fnSaveModified();
}
