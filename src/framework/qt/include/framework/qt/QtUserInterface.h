#pragma once

#include "framework/core/UserInterface.h"

#include <functional>

class QWidget;

// The interface the running program installs: Qt's modal dialogs, owned by
// the main window once it exists.
class CQtUserInterface final : public CUserInterface
{
public:
    void SetOwner(QWidget* pOwner) { m_pOwner = pOwner; }
    // Run before a box shows, so that it has the program's icon even before
    // the main window's first paint (when the icon is loaded otherwise).
    void SetIconLoader(std::function<void()> fnEnsureIcon) { m_fnEnsureIcon = std::move(fnEnsureIcon); }

    void ShowMessage(const std::string& strText) override;
    PromptAnswer AskYesNoCancel(const std::string& strText) override;
    PromptAnswer AskYesNo(const std::string& strText) override;
    std::optional<int> AskMoveNumber(int nCurrent, int nMax) override;
    std::optional<std::string> ChooseFileToOpen() override;
    std::optional<std::string> ChooseFileToSave(const std::string& strProposed) override;

private:
    void EnsureWindowIcon() const;

    QWidget* m_pOwner = nullptr;
    std::function<void()> m_fnEnsureIcon;
};
