#pragma once

#include "framework/core/UserInterface.h"

#include <string>
#include <utility>
#include <vector>

// Installed for a test's lifetime: collects the messages that would have been
// shown, answers prompts with No and cancels the file dialogs.
class CMessageSink final : public CUserInterface
{
public:
    CMessageSink() { m_pPrevious = SetUserInterface(this); }
    ~CMessageSink() override { SetUserInterface(m_pPrevious); }
    CMessageSink(const CMessageSink&) = delete;
    CMessageSink& operator=(const CMessageSink&) = delete;

    void ShowMessage(const std::string& strText) override { m_shown.push_back(strText); }
    PromptAnswer AskYesNoCancel(const std::string&) override { return PromptAnswer::No; }
    std::optional<std::string> ChooseFileToOpen() override { return std::nullopt; }
    std::optional<std::string> ChooseFileToSave(const std::string&) override { return std::nullopt; }

    // The messages since the last call.
    std::vector<std::string> Take() { return std::exchange(m_shown, {}); }

private:
    CUserInterface* m_pPrevious = nullptr;
    std::vector<std::string> m_shown;
};
