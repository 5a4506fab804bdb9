#pragma once

#include <QObject>

#include <functional>

// The end of the desktop session, through Qt's session manager: the settings
// are written in any case, and when the session lets the program ask, the save
// prompt comes up; cancelling it cancels the logout. Without leave to ask, the
// game stays as it is, for the recovery of the next start.
class CSessionEnd : public QObject
{
    Q_OBJECT

public:
    struct Handlers
    {
        std::function<bool()> fnSaveModified;   // the save prompt; false: cancelled
        std::function<void()> fnSaveSettings;
    };

    CSessionEnd(Handlers handlers, QObject* pParent = nullptr);

    // What the session's end does; false when the user cancelled it.
    bool CommitData(bool bAllowsInteraction);

private:
    Handlers m_handlers;
};
