#pragma once

#include "framework/qt/CmdTarget.h"
#include "framework/qt/QtUserInterface.h"
#include "model/KarvoDoc.h"

#include <memory>

class CMainFrame;

// The application: the one document and the main window showing it.
class CKarvoApp : public CCmdTarget
{
public:
    CKarvoApp();
    ~CKarvoApp() override;

    // Creates the window on a new game and shows it; false when that fails.
    bool InitInstance();

    CKarvoDoc& GetDocument() { return m_doc; }
    CMainFrame* GetMainFrame() const { return m_pMainFrame.get(); }

private:
    CQtUserInterface m_ui;
    CKarvoDoc m_doc;                           // outlives the frame and its views
    std::unique_ptr<CMainFrame> m_pMainFrame;
};
