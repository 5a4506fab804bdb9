// The question for a move number (Ctrl+G).
#include "framework/qt/QtUserInterface.h"
#include "framework/qt/QtText.h"

#include "framework/core/StandardTexts.h"
#include "resources/StringTable.h"

#include <QInputDialog>
#include <QPushButton>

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
