#pragma once

#include <optional>
#include <string>

// Everything that would stop and wait for the user goes through here: message
// boxes, the save prompt, the file dialogs. The Qt application installs the real
// one; tests install a scripted one and read what would have been shown.
enum class PromptAnswer { Yes, No, Cancel };

class CUserInterface
{
public:
    virtual ~CUserInterface() = default;

    // Modal, OK only, exclamation icon, captioned with the program's name.
    virtual void ShowMessage(const std::string& strText) = 0;
    // "Save the changes?" with Yes, No and Cancel.
    virtual PromptAnswer AskYesNoCancel(const std::string& strText) = 0;
    // A question with Yes and No; Cancel when the box was closed without either
    // (or nobody can answer).
    virtual PromptAnswer AskYesNo(const std::string& /*strText*/) { return PromptAnswer::Cancel; }
    // A move number from 0 to nMax, nCurrent proposed; no value when cancelled.
    virtual std::optional<int> AskMoveNumber(int /*nCurrent*/, int /*nMax*/) { return std::nullopt; }
    // The open and save dialogs; no value when the user cancels.
    virtual std::optional<std::string> ChooseFileToOpen() = 0;
    virtual std::optional<std::string> ChooseFileToSave(const std::string& strProposed) = 0;
};

// The interface in use. Without one installed, messages are dropped, prompts
// answer Cancel and dialogs are cancelled: nothing ever blocks.
CUserInterface& UserInterface();
// Installs pUI (not owned); null restores the silent default. Returns the previous one.
CUserInterface* SetUserInterface(CUserInterface* pUI);

// The framework's message box.
void AfxMessageBox(const std::string& strText);
void AfxMessageBox(unsigned nStringId);
