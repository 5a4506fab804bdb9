#include "framework/qt/QtUserInterface.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs fnInspect on the message box once it is open, then closes it with the
// button of role closeWith. A second timer closes any box left, so nothing blocks.
void WhenBoxOpens(std::function<void(QMessageBox*)> fnInspect, QMessageBox::StandardButton closeWith)
{
    QTimer::singleShot(0, [fnInspect, closeWith] {
        auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(pBox, nullptr);
        fnInspect(pBox);
        if (QAbstractButton* pButton = pBox->button(closeWith))
            pButton->click();
        else
            pBox->reject();
    });
    QTimer::singleShot(5000, [] {
        for (QWidget* pWidget : QApplication::topLevelWidgets())
            if (auto* pBox = qobject_cast<QMessageBox*>(pWidget); pBox && pBox->isVisible())
                pBox->reject();
    });
}

TEST(QtUserInterface, MessageIsModalWithOkOnlyExclamationAndCaption)
{
    CQtUserInterface ui;
    bool bSeen = false;
    WhenBoxOpens(
        [&bSeen](QMessageBox* pBox) {
            bSeen = true;
            EXPECT_EQ(pBox->windowTitle(), QStringLiteral("Karvo"));
            EXPECT_EQ(pBox->text(), QStringLiteral("禁手!"));
            EXPECT_EQ(pBox->icon(), QMessageBox::Warning);
            EXPECT_EQ(pBox->standardButtons(), QMessageBox::Ok);
            EXPECT_TRUE(pBox->isModal());
        },
        QMessageBox::Ok);
    ui.ShowMessage("禁手!");
    EXPECT_TRUE(bSeen);
}

TEST(QtUserInterface, SavePromptAnswersWithTheButtonPressed)
{
    CQtUserInterface ui;
    for (auto [button, answer] : {std::pair{QMessageBox::Yes, PromptAnswer::Yes},
                                  std::pair{QMessageBox::No, PromptAnswer::No},
                                  std::pair{QMessageBox::Cancel, PromptAnswer::Cancel}}) {
        WhenBoxOpens([](QMessageBox* pBox) { EXPECT_EQ(pBox->windowTitle(), QStringLiteral("Karvo")); }, button);
        EXPECT_EQ(ui.AskYesNoCancel("将改动保存到 a.krv？"), answer);
    }
}

} // namespace
