/*
 * Checks that messages and prompts go through one replaceable interface shared by the whole
 * process, and that text numbers turn into strings. A recorder is installed, messages are raised
 * through the free function, and the default is restored before the recorded texts are compared.
 */
#include "framework/core/StandardTexts.h"
#include "framework/core/UserInterface.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct RecordingUI : CUserInterface
{
    std::vector<std::string> shown;
    void ShowMessage(const std::string& s) override { shown.push_back(s); }
    PromptAnswer AskYesNoCancel(const std::string&) override { return PromptAnswer::No; }
    std::optional<std::string> ChooseFileToOpen() override { return std::nullopt; }
    std::optional<std::string> ChooseFileToSave(const std::string&) override { return std::nullopt; }
};

TEST(UserInterface, MessagesGoToTheInstalledInterfaceAndNowhereWithout)
{
    AfxMessageBox("dropped");   // the default shows nothing and does not block
    EXPECT_EQ(UserInterface().AskYesNoCancel("?"), PromptAnswer::Cancel);
    RecordingUI ui;
    EXPECT_EQ(SetUserInterface(&ui), nullptr);
    AfxMessageBox(AfxStr::FailedToOpenDoc);
    AfxMessageBox("禁手!");
    // Taken out before ui leaves scope, or the installed pointer would outlive its object.
    EXPECT_EQ(SetUserInterface(nullptr), &ui);
    EXPECT_EQ(ui.shown, (std::vector<std::string>{"打开文档失败。", "禁手!"}));
}

TEST(StringTable, LookupAndFormatting)
{
    EXPECT_EQ(LoadString(AfxStr::Untitled), "无标题");
    EXPECT_TRUE(LoadString(1).empty());
    EXPECT_EQ(FormatString(AfxStr::AskToSave, "a%1b.krv"), "将改动保存到 a%1b.krv？");   // no second pass
}

} // namespace
