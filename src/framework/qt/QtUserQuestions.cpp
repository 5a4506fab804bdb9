// The two questions beyond the save prompt: a plain Yes or No, and a move number.
#include "framework/qt/MessageBox.h"
#include "framework/qt/QtUserInterface.h"
#include "framework/qt/QtText.h"

#include "framework/core/StandardTexts.h"
#include "resources/StringTable.h"

#include <QAbstractButton>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

PromptAnswer CQtUserInterface::AskYesNo(const std::string& strText)
{
    EnsureWindowIcon();
    CMessageBox box(QMessageBox::Question, LoadQString(Str::AppName), QString::fromStdString(strText),
                    QMessageBox::Yes | QMessageBox::No, m_pOwner);
    box.button(QMessageBox::Yes)->setText(LoadQString(AfxStr::ButtonYes));
    box.button(QMessageBox::No)->setText(LoadQString(AfxStr::ButtonNo));
    box.setDefaultButton(QMessageBox::Yes);
    // Esc and the close box answer neither: nothing is decided.
    QAbstractButton* pNeither = box.addButton(QMessageBox::Cancel);
    pNeither->hide();
    box.setEscapeButton(pNeither);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    default:
        return PromptAnswer::Cancel;
    }
}

std::optional<int> CQtUserInterface::AskMoveNumber(int nCurrent, int nMax)
{
    QInputDialog dialog(m_pOwner);
    dialog.setWindowTitle(LoadQString(Str::GoToMoveCaption));
    dialog.setLabelText(FromUtf8(FormatString(Str::GoToMoveLabel, std::to_string(nMax))));
    dialog.setInputMode(QInputDialog::IntInput);
    dialog.setIntRange(0, nMax);
    dialog.setIntValue(nCurrent);
    dialog.setOkButtonText(LoadQString(Str::ButtonOk));
    dialog.setCancelButtonText(LoadQString(AfxStr::ButtonCancel));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.intValue();
}
