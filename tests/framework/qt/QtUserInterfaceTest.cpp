#include "framework/qt/QtUserInterface.h"
#include "framework/qtcore/PathText.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <QDir>
#include <QIcon>
#include <QPixmap>
#include <QResizeEvent>
#include <QScreen>

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QListView>

#include <cstdio>
#include <functional>
#include <string>
#include <tuple>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs fnInspect on the message box once it is open, then closes it with the
// button of role closeWith. A second timer closes any box left, so nothing blocks.
void WhenBoxOpens(std::function<void(QMessageBox*)> fnInspect, QMessageBox::StandardButton closeWith)
{
    // Must be queued before the call that opens the box, since that call does not return until the
    // box closes. The captures are copies because this function has returned, and its parameters
    // are gone, by the time the lambda runs.
    QTimer::singleShot(0, [fnInspect, closeWith] {
        auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A failed ASSERT leaves only this lambda, not the test, which goes on to its own
        // expectations.
        ASSERT_NE(pBox, nullptr);
        fnInspect(pBox);
        // button() gives null for a button the box does not have. NoButton matches none, so
        // passing it means the box is rejected after the inspection.
        if (QAbstractButton* pButton = pBox->button(closeWith))
            pButton->click();
        else
            pBox->reject();
    });
    // Captures nothing, because it can fire long after the test that queued it has ended. It goes
    // through the top-level windows so that a box is found even when another modal widget is in
    // front of it.
    QTimer::singleShot(5000, [] {
        for (QWidget* pWidget : QApplication::topLevelWidgets())
            if (auto* pBox = qobject_cast<QMessageBox*>(pWidget); pBox && pBox->isVisible())
                pBox->reject();
    });
}

TEST(QtUserInterface, MessageIsModalWithOkOnlyExclamationAndCaption)
{
    CQtUserInterface ui;
    // If ShowMessage returned without running an event loop, the expectations in the callback
    // would be skipped silently; the flag turns that into a failure.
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
    // The timers are single-shot, so each round queues its own before asking.
    for (auto [button, answer] : {std::pair{QMessageBox::Yes, PromptAnswer::Yes},
                                  std::pair{QMessageBox::No, PromptAnswer::No},
                                  std::pair{QMessageBox::Cancel, PromptAnswer::Cancel}}) {
        WhenBoxOpens([](QMessageBox* pBox) { EXPECT_EQ(pBox->windowTitle(), QStringLiteral("Karvo")); }, button);
        EXPECT_EQ(ui.AskYesNoCancel("将改动保存到 a.krv？"), answer);
    }
}

TEST(QtUserInterface, SavePromptButtonsAreOursAndEscOrTheCloseBoxCancel)
{
    CQtUserInterface ui;
    WhenBoxOpens(
        [](QMessageBox* pBox) {
            EXPECT_EQ(pBox->button(QMessageBox::Yes)->text(), QStringLiteral("是(&Y)"));
            EXPECT_EQ(pBox->button(QMessageBox::No)->text(), QStringLiteral("否(&N)"));
            EXPECT_EQ(pBox->button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
            // Enter therefore answers Yes. The cast brings both sides to the same pointer type.
            EXPECT_EQ(static_cast<QAbstractButton*>(pBox->defaultButton()), pBox->button(QMessageBox::Yes));
            QTest::keyClick(pBox, Qt::Key_Escape);
        },
        QMessageBox::NoButton);
    EXPECT_EQ(ui.AskYesNoCancel("将改动保存到 无标题？"), PromptAnswer::Cancel);

    // close() sends a close event, the path the title bar's close box takes, so this covers the
    // mouse where the first prompt covered the key.
    WhenBoxOpens([](QMessageBox* pBox) { pBox->close(); }, QMessageBox::NoButton);
    EXPECT_EQ(ui.AskYesNoCancel("将改动保存到 无标题？"), PromptAnswer::Cancel);

    // The mnemonics are Alt+Y and Alt+N.
    WhenBoxOpens(
        [](QMessageBox* pBox) {
            // Qt derives the shortcut from the ampersand in the label: "是(&Y)" gives Alt+Y. A
            // label without it would leave the button with no shortcut.
            EXPECT_EQ(pBox->button(QMessageBox::Yes)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Y));
            EXPECT_EQ(pBox->button(QMessageBox::No)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_N));
        },
        QMessageBox::No);
    EXPECT_EQ(ui.AskYesNoCancel("将改动保存到 无标题？"), PromptAnswer::No);
}

// Runs fnInspect on the file dialog once it is open, then accepts strChoice in
// it (or cancels it when strChoice is empty).
void WhenFileDialogOpens(std::function<void(QFileDialog*)> fnInspect, QString strChoice = {})
{
    // Works as in WhenBoxOpens: queued first, run inside the dialog's event loop.
    QTimer::singleShot(0, [fnInspect, strChoice] {
        auto* pDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(pDialog, nullptr);
        fnInspect(pDialog);
        if (strChoice.isEmpty()) {
            pDialog->reject();
            return;
        }
        pDialog->selectFile(strChoice);
        // QFileDialog's accept() is protected while QDialog's is public and virtual. Calling
        // through the base still runs the file dialog's version, which adds the suffix and asks
        // before replacing a file.
        static_cast<QDialog*>(pDialog)->accept();
    });
    QTimer::singleShot(5000, [] {
        if (auto* pDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
            pDialog->reject();
    });
}

TEST(QtUserInterface, OpenDialogTitleAndFilters)
{
    CQtUserInterface ui;
    // No choice is passed, so the helper cancels the dialog and the call has to report no file.
    WhenFileDialogOpens([](QFileDialog* pDialog) {
        EXPECT_EQ(pDialog->windowTitle(), QStringLiteral("打开"));
        EXPECT_EQ(pDialog->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(pDialog->fileMode(), QFileDialog::ExistingFile);
        // Linux names need no dot, so "all files" is "*".
        EXPECT_EQ(pDialog->nameFilters(),
                  QStringList({QStringLiteral("Qipu Files(*.krv)"), QStringLiteral("所有文件 (*)")}));
        EXPECT_EQ(pDialog->selectedNameFilter(), QStringLiteral("Qipu Files(*.krv)"));
    });
    EXPECT_EQ(ui.ChooseFileToOpen(), std::nullopt);
}

TEST(QtUserInterface, SaveDialogTitleProposedNameExtensionAndReplaceQuestion)
{
    CQtUserInterface ui;
    // The name chosen below must not exist in this folder yet, or accept() would open the replace
    // question, which nothing in this test answers.
    const QString strFolder = QDir::tempPath();
    WhenFileDialogOpens(
        [](QFileDialog* pDialog) {
            EXPECT_EQ(pDialog->windowTitle(), QStringLiteral("保存为"));
            EXPECT_EQ(pDialog->acceptMode(), QFileDialog::AcceptSave);
            EXPECT_EQ(pDialog->defaultSuffix(), QStringLiteral("krv"));
            // With this option off, Qt itself asks before an existing file is replaced.
            EXPECT_FALSE(pDialog->testOption(QFileDialog::DontConfirmOverwrite));
            EXPECT_EQ(pDialog->nameFilters().size(), 2);
            // constFirst() needs a non-empty list, so the size is asserted before it is read.
            ASSERT_EQ(pDialog->selectedFiles().size(), 1);
            EXPECT_TRUE(pDialog->selectedFiles().constFirst().endsWith(QStringLiteral("/无标题.krv")));
        },
        strFolder + QStringLiteral("/karvo-dialog-test-game"));
    const std::optional<std::string> chosen = ui.ChooseFileToSave("无标题.krv");
    ASSERT_TRUE(chosen.has_value());
    // The choice was made without an extension, so the ".krv" here comes from the default suffix.
    EXPECT_EQ(*chosen, (strFolder + QStringLiteral("/karvo-dialog-test-game.krv")).toStdString());
}

} // namespace

namespace {

// The sizes a widget is given while this lives.
struct SizeLog : QObject
{
    QList<QSize> sizes;
    explicit SizeLog(QWidget* pWidget) { pWidget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Resize)
            sizes.append(static_cast<QResizeEvent*>(pEvent)->size());
        return false;
    }
};

// A window to own the boxes, somewhere off the screen's middle.
struct Owner
{
    QWidget window;
    Owner()
    {
        window.setGeometry(40, 30, 500, 400);
        window.show();
        // A box can be centred on the window only once its geometry is settled, hence the wait.
        // EXPECT is used because ASSERT contains a return that a constructor cannot have.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

} // namespace

TEST(QtUserInterface, BoxesSitInTheMiddleOfTheirOwnerAndShowTheirCaption)
{
    Owner owner;
    CQtUserInterface ui;
    ui.SetOwner(&owner.window);
    for (bool bPrompt : {false, true}) {
        QRect box;
        QList<QSize> resizes;
        WhenBoxOpens(
            [&box, &resizes](QMessageBox* pBox) {
                // On X11 a box is laid out again once it is shown, and QMessageBox
                // then fits itself to its text. The box must stay as placed, and
                // without so much as a passing resize: one sent while the window
                // manager places the box can leave it at the screen's edge.
                SizeLog log(pBox);
                QCoreApplication::postEvent(pBox, new QEvent(QEvent::LayoutRequest));
                QCoreApplication::sendPostedEvents(pBox, QEvent::LayoutRequest);
                box = pBox->frameGeometry();
                resizes = log.sizes;
            },
            QMessageBox::Cancel);
        if (bPrompt)
            ui.AskYesNoCancel("将改动保存到 a.krv？");
        else
            ui.ShowMessage("禁手!");
        ASSERT_FALSE(box.isEmpty()) << bPrompt;
        EXPECT_LE((box.center() - owner.window.frameGeometry().center()).manhattanLength(), 2) << bPrompt;
        EXPECT_GE(box.width(), 260) << bPrompt;   // room for "Karvo" beside the title bar's buttons
        EXPECT_TRUE(resizes.isEmpty()) << bPrompt << " resized to " << resizes.front().width();
    }
}

// Ctrl+G's question: whatever is typed stays as typed; a number out of range
// leaves OK unavailable and Return goes nowhere, so no other move is reached.
TEST(QtUserInterface, MoveNumberIsTakenAsTypedOrNotAtAll)
{
    Owner owner;
    CQtUserInterface ui;
    ui.SetOwner(&owner.window);
    struct Case
    {
        const char* pszTyped;
        QString shown;
        std::optional<int> answer;   // after Return
    };
    const Case cases[] = {
        {"70", QStringLiteral("70"), std::nullopt},   // two digits past the end, not move 7
        {"69", QStringLiteral("69"), std::nullopt},
        {"100", QStringLiteral("100"), std::nullopt},
        {"-5", QStringLiteral("-5"), std::nullopt},
        {"", QString(), std::nullopt},
        {"x1", QStringLiteral("1"), 1},                // not a digit: not taken
        {"0", QStringLiteral("0"), 0},
        {"68", QStringLiteral("68"), 68},
        {"007", QStringLiteral("007"), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszTyped);
        QString shown;
        bool bOk = false;
        bool bStayed = false;
        QRect box;
        QTimer::singleShot(0, [&] {
            auto* pDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(pDialog, nullptr);
            EXPECT_EQ(pDialog->windowTitle(), QStringLiteral("转到"));
            auto* pEdit = pDialog->findChild<QLineEdit*>();
            ASSERT_NE(pEdit, nullptr);
            EXPECT_EQ(pEdit->text(), QStringLiteral("12"));
            EXPECT_EQ(pEdit->selectedText(), QStringLiteral("12"));   // typing replaces it
            QTest::keyClicks(pEdit, QString::fromUtf8(c.pszTyped));
            if (!*c.pszTyped)
                QTest::keyClick(pEdit, Qt::Key_Backspace);
            shown = pEdit->text();
            bOk = pDialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled();
            box = pDialog->frameGeometry();
            QTest::keyClick(pEdit, Qt::Key_Return);
            bStayed = pDialog->isVisible();
            if (bStayed)
                pDialog->reject();
        });
        const std::optional<int> answer = ui.AskMoveNumber(12, 68);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(bOk, c.answer.has_value());
        EXPECT_EQ(bStayed, !c.answer.has_value());
        EXPECT_EQ(answer, c.answer);
        EXPECT_LE((box.center() - owner.window.frameGeometry().center()).manhattanLength(), 2);
    }
}

// Up and Down step the number within the range, from whatever the field holds.
TEST(QtUserInterface, MoveNumberStepsWithUpAndDownWithinTheRange)
{
    CQtUserInterface ui;
    for (auto [nCurrent, key, nPresses, nExpected] :
         {std::tuple{67, Qt::Key_Up, 3, 68}, std::tuple{1, Qt::Key_Down, 2, 0}, std::tuple{5, Qt::Key_Up, 1, 6}}) {
        QTimer::singleShot(0, [key = key, nPresses = nPresses] {
            auto* pDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(pDialog, nullptr);
            auto* pEdit = pDialog->findChild<QLineEdit*>();
            for (int i = 0; i < nPresses; ++i)
                QTest::keyClick(pEdit, key);
            QTest::keyClick(pEdit, Qt::Key_Return);
        });
        EXPECT_EQ(ui.AskMoveNumber(nCurrent, 68), nExpected) << nCurrent;
    }
}

TEST(QtUserInterface, ABoxNamingAVeryLongPathStillFitsTheScreen)
{
    Owner owner;
    CQtUserInterface ui;
    ui.SetOwner(&owner.window);
    // 1 + 3000 + 1 + 200 + 4 = 3206 characters without a single space, far more than one line of a
    // screen can hold.
    const std::string path = "/" + std::string(3000, 'x') + "/" + std::string(200, 'y') + ".krv";
    const QRect screen = owner.window.screen()->availableGeometry();
    QRect box;
    QString shown;
    WhenBoxOpens(
        [&](QMessageBox* pBox) {
            box = pBox->frameGeometry();
            shown = pBox->text();
        },
        QMessageBox::Ok);
    ui.ShowMessage("没有找到 " + path + "。");
    ASSERT_FALSE(box.isEmpty());
    EXPECT_TRUE(screen.contains(box)) << box.width() << " x " << box.height();
    // Only the two ends are compared, so the middle of the path may be shown in whatever form
    // fits.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("没有找到 /xxx")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("y.krv。")));
}

TEST(QtUserInterface, ABoxHasTheProgramsIconEvenBeforeAnyWindowHasOne)
{
    // The icon belongs to the whole application. It is cleared here so that one left by another
    // test cannot satisfy the check, and again at the end so that the red one does not stay.
    QApplication::setWindowIcon(QIcon());
    CQtUserInterface ui;
    int nLoads = 0;
    // The loader returns nothing; it sets the application's icon, which a window without one of
    // its own reports as its windowIcon().
    ui.SetIconLoader([&nLoads] {
        ++nLoads;
        QPixmap red(32, 32);
        red.fill(Qt::red);
        QApplication::setWindowIcon(QIcon(red));
    });
    bool bIcon = false;
    WhenBoxOpens([&bIcon](QMessageBox* pBox) { bIcon = !pBox->windowIcon().isNull(); }, QMessageBox::Ok);
    ui.ShowMessage("禁手!");
    EXPECT_TRUE(bIcon);
    EXPECT_EQ(nLoads, 1);
    QApplication::setWindowIcon(QIcon());
}

namespace {

// A folder of its own under the temporary folder, with two empty records: one
// with an ordinary name, one whose name holds bytes that are not UTF-8.
struct BadNameFolder
{
    // The process number keeps test programs running at the same time out of each other's folder.
    // Members are initialised in order, so strDir has to stay above the two paths built from it.
    std::string strDir = QDir::tempPath().toStdString() + "/karvo-dialog-names-" + std::to_string(getpid());
    std::string strGood = strDir + "/good.krv";
    // The bytes FF and FE occur nowhere in UTF-8, and 80 is a continuation byte with no lead byte
    // before it.
    std::string strBad = strDir + "/bad\xff\xfe\x80.krv";
    BadNameFolder()
    {
        ::mkdir(strDir.c_str(), 0700);
        for (const std::string& strPath : {strGood, strBad}) {
            if (FILE* pFile = std::fopen(strPath.c_str(), "w"))
                std::fclose(pFile);
        }
    }
    // rmdir removes only an empty folder, so both files go first.
    ~BadNameFolder()
    {
        ::unlink(strGood.c_str());
        ::unlink(strBad.c_str());
        ::rmdir(strDir.c_str());
    }
};

// The names the dialog's file list shows for strDir, once it has read the
// folder (it lists at least the ordinary file there).
QStringList ListedNames(QFileDialog* pDialog, const QString& strDir)
{
    pDialog->setDirectory(strDir);
    auto* pList = pDialog->findChild<QListView*>(QStringLiteral("listView"));
    // The placeholder makes the comparison in the test fail with a readable text instead of a null
    // dereference.
    if (!pList)
        return {QStringLiteral("<no list>")};
    const QDeadlineTimer deadline(10000);
    // Qt reads the folder in the background and delivers the rows through the event loop, which
    // qWait keeps running. The wait ends at the first row, or after ten seconds with an empty
    // list.
    while (pList->model()->rowCount(pList->rootIndex()) == 0 && !deadline.hasExpired())
        QTest::qWait(10);
    QStringList names;
    for (int i = 0; i < pList->model()->rowCount(pList->rootIndex()); ++i)
        names << pList->model()->index(i, 0, pList->rootIndex()).data().toString();
    return names;
}

} // namespace

// Qt's dialogs read folders through Qt's own decoding, which leaves out every
// name that is not UTF-8: such a file is not listed to be opened. A name we
// hand the dialog ourselves (Save As proposes the document's) comes back whole.
TEST(QtUserInterface, FileDialogsAndNamesThatAreNotUtf8)
{
    BadNameFolder folder;
    struct stat st {};
    // The constructor reports no failure, so the file is shown to exist before its absence from
    // the list is taken to mean anything.
    ASSERT_EQ(::stat(folder.strBad.c_str(), &st), 0);
    CQtUserInterface ui;
    QStringList listed;
    WhenFileDialogOpens(
        [&](QFileDialog* pDialog) { listed = ListedNames(pDialog, PathToQString(folder.strDir)); });
    EXPECT_EQ(ui.ChooseFileToOpen(), std::nullopt);
    EXPECT_EQ(listed, QStringList{QStringLiteral("good.krv")});

    // A new name comes back with its bytes and the extension; an existing
    // one is asked about as Qt asks about any other, and No keeps the dialog.
    struct Case
    {
        std::string strProposed;
        QMessageBox::StandardButton answer;   // NoButton: no question expected
        std::optional<std::string> chosen;
    };
    // A free name gains the extension without a question, and an existing one comes back unchanged
    // after Yes. After No the result is empty because the callback then cancels the dialog.
    const Case cases[] = {
        {folder.strDir + "/new\xff\xfe\x80", QMessageBox::NoButton, folder.strDir + "/new\xff\xfe\x80.krv"},
        {folder.strBad, QMessageBox::Yes, folder.strBad},
        {folder.strBad, QMessageBox::No, std::nullopt},
        {folder.strGood, QMessageBox::Yes, folder.strGood},
    };
    for (const Case& c : cases) {
        QString strQuestion;
        bool bDialogStayed = false;
        // The reference captures hold because this runs inside ChooseFileToSave, while the round's
        // locals are alive.
        QTimer::singleShot(0, [&] {
            auto* pDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(pDialog, nullptr);
            if (c.answer != QMessageBox::NoButton) {
                // Queued before accept(), which blocks in the replace question's own event loop;
                // queued afterwards, it would come too late to answer.
                QTimer::singleShot(0, [&] {
                    if (auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                        strQuestion = pBox->text();
                        pBox->button(c.answer)->click();
                    }
                });
            }
            static_cast<QDialog*>(pDialog)->accept();
            // accept() has returned, so any question has been answered. A dialog still visible was
            // refused with No and must be rejected, or ChooseFileToSave would go on waiting.
            bDialogStayed = pDialog->isVisible();
            if (bDialogStayed)
                pDialog->reject();
        });
        // Closes whichever modal widget is in front, be it the question or the dialog.
        QTimer::singleShot(5000, [] {
            if (QWidget* pModal = QApplication::activeModalWidget())
                pModal->close();
        });
        EXPECT_EQ(ui.ChooseFileToSave(c.strProposed), c.chosen) << c.strProposed;
        EXPECT_EQ(bDialogStayed, c.answer == QMessageBox::No) << c.strProposed;
        // The question names the file without its folder, so the expected text is built from the
        // last part of the path.
        const QString strName = PathForDisplay(QFileInfo(PathToQString(c.strProposed)).fileName());
        // Looking the text up through QFileDialog's own tr() keeps the comparison valid under an
        // installed translation.
        EXPECT_EQ(strQuestion, c.answer == QMessageBox::NoButton
                                   ? QString()
                                   : QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(strName))
            << c.strProposed;
    }
}
