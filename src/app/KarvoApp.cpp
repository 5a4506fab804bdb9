#include "app/KarvoApp.h"

#include "app/MainFrame.h"
#include "app/resources/StringTable.h"
#include "framework/core/UserInterface.h"

#include <QApplication>

CKarvoApp::CKarvoApp() = default;

CKarvoApp::~CKarvoApp()
{
    m_pMainFrame.reset();
    SetUserInterface(nullptr);
}

bool CKarvoApp::InitInstance()
{
    const std::string_view name = LoadString(Str::AppName);
    QApplication::setApplicationName(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0.1"));

    m_pMainFrame = std::make_unique<CMainFrame>(m_doc, this);
    m_ui.SetOwner(m_pMainFrame.get());
    SetUserInterface(&m_ui);

    if (!m_doc.OnNewDocument()) {
        AfxMessageBox(Str::FailedToCreateDoc);
        return false;
    }
    m_doc.SendInitialUpdate();
    m_pMainFrame->showMaximized();
    return true;
}
