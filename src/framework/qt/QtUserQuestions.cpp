// The question for a move number (Ctrl+G).
#include "framework/qt/QtUserInterface.h"
#include "framework/qt/QtText.h"

#include "framework/core/StandardTexts.h"
#include "framework/qt/MoveNumberDialog.h"
#include "resources/StringTable.h"

std::optional<int> CQtUserInterface::AskMoveNumber(int nCurrent, int nMax)
{
    CMoveNumberDialog dialog(LoadQString(Str::GoToMoveCaption),
                             FromUtf8(FormatString(Str::GoToMoveLabel, std::to_string(nMax))),
                             LoadQString(Str::ButtonOk), LoadQString(AfxStr::ButtonCancel), nCurrent, nMax, m_pOwner);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Number();
}
