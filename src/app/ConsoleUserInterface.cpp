#include "app/ConsoleUserInterface.h"

#include "framework/core/StandardTexts.h"
#include "resources/StringTable.h"

void CConsoleUserInterface::ShowMessage(const std::string& strText)
{
    std::fprintf(m_pOut, "%s: %s\n", std::string(LoadString(Str::AppName)).c_str(), strText.c_str());
    std::fflush(m_pOut);
}

PromptAnswer CConsoleUserInterface::AskYesNoCancel(const std::string& strText)
{
    ShowMessage(strText);
    return PromptAnswer::Cancel;
}
