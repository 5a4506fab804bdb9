#pragma once

#include "framework/core/UserInterface.h"

class QWidget;

// The interface the running program installs: Qt's modal dialogs, owned by
// the main window once it exists.
class CQtUserInterface final : public CUserInterface
{
public:
    void SetOwner(QWidget* pOwner) { m_pOwner = pOwner; }

    void ShowMessage(const std::string& strText) override;
    PromptAnswer AskYesNoCancel(const std::string& strText) override;
    PromptAnswer AskYesNo(const std::string& strText) override;
    std::optional<int> AskMoveNumber(int nCurrent, int nMax) override;
    std::optional<std::string> ChooseFileToOpen() override;
    std::optional<std::string> ChooseFileToSave(const std::string& strProposed) override;

private:
    QWidget* m_pOwner = nullptr;
};
