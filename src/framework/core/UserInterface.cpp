/*
 * Routes messages and questions to one replaceable interface object. The pointer to it is never
 * null: with none set, a silent object answers.
 */
#include "framework/core/UserInterface.h"

#include "framework/core/StandardTexts.h"

namespace {

class CSilentInterface final : public CUserInterface
{
public:
    void ShowMessage(const std::string&) override {}
    // Unattended, a question ends as if the user had stopped the action.
    PromptAnswer AskYesNoCancel(const std::string&) override { return PromptAnswer::Cancel; }
    std::optional<std::string> ChooseFileToOpen() override { return std::nullopt; }
    std::optional<std::string> ChooseFileToSave(const std::string&) override { return std::nullopt; }
};

CSilentInterface g_silent;
CUserInterface* g_pUI = &g_silent;

} // namespace

CUserInterface& UserInterface()
{
    return *g_pUI;
}

// Not owned: the caller keeps pUI alive while it is set. The silent object is returned as null, so
// passing the result back restores the earlier state.
CUserInterface* SetUserInterface(CUserInterface* pUI)
{
    CUserInterface* previous = g_pUI == &g_silent ? nullptr : g_pUI;
    g_pUI = pUI ? pUI : &g_silent;
    return previous;
}

void AfxMessageBox(const std::string& strText)
{
    UserInterface().ShowMessage(strText);
}

void AfxMessageBox(unsigned nStringId)
{
    UserInterface().ShowMessage(std::string(LoadString(nStringId)));
}
