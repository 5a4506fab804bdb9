#pragma once

#include "framework/core/UserInterface.h"

#include <cstdio>

// The user interface of a start without a screen (printing from the command
// line): messages go to the standard error stream with the program's name,
// prompts answer Cancel and dialogs are cancelled, so nothing waits for a
// window nobody can see.
class CConsoleUserInterface : public CUserInterface
{
public:
    explicit CConsoleUserInterface(std::FILE* pOut = stderr) : m_pOut(pOut) {}

    void ShowMessage(const std::string& strText) override;
    PromptAnswer AskYesNoCancel(const std::string& strText) override;
    std::optional<std::string> ChooseFileToOpen() override { return std::nullopt; }
    std::optional<std::string> ChooseFileToSave(const std::string&) override { return std::nullopt; }

private:
    std::FILE* m_pOut;
};
