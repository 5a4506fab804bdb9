#include "framework/qt/QtUserInterface.h"
#include "framework/qt/QtText.h"

#include "framework/core/DocString.h"
#include "framework/core/StandardTexts.h"
#include "framework/qt/MessageBox.h"
#include "framework/qtcore/PathText.h"
#include "resources/StringTable.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

namespace {

QString Caption()
{
    return LoadQString(Str::AppName);
}

// The record filter, then all files; on Linux "*.*" would miss names without a dot.
QString FileFilter()
{
    QString all = LoadQString(AfxStr::AllFilesFilter);
    all.replace(QStringLiteral("(*.*)"), QStringLiteral("(*)"));
    return FromUtf8(GetDocString(DocField::FilterName)) + QStringLiteral(";;") + all;
}

// Qt looks for the chosen file under its own spelling of the name, which
// misses a file whose name is not UTF-8, and so would replace it without
// asking. Such a file is asked about here, as Qt asks about the others.
class CFileDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QStringList files = selectedFiles();
        if (acceptMode() == AcceptSave && !testOption(DontConfirmOverwrite) && !files.isEmpty()
            && !QFileInfo::exists(files.constFirst()) && ExistsAsFile(QStringToPath(files.constFirst()))) {
            const QString strText = tr("%1 already exists.\nDo you want to replace it?")
                                        .arg(PathForDisplay(QFileInfo(files.constFirst()).fileName()));
            if (QMessageBox::warning(this, windowTitle(), strText, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) != QMessageBox::Yes)
                return;
        }
        QFileDialog::accept();
    }

private:
    static bool ExistsAsFile(const std::string& strPath)
    {
        struct stat st {};
        return ::stat(strPath.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
    }
};

std::optional<std::string> RunFileDialog(QWidget* pOwner, QFileDialog::AcceptMode mode,
                                         const std::string& strProposed)
{
    const bool bSave = mode == QFileDialog::AcceptSave;
    CFileDialog dialog(pOwner, LoadQString(bSave ? AfxStr::SaveFileTitle : AfxStr::OpenFileTitle));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(bSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(FileFilter());
    dialog.setDefaultSuffix(FromUtf8(GetDocString(DocField::FilterExt)).mid(1));   // ".krv" without its dot
    if (!strProposed.empty())
        dialog.selectFile(PathToQString(strProposed));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QStringToPath(dialog.selectedFiles().constFirst());
}

} // namespace

void CQtUserInterface::EnsureWindowIcon() const
{
    if (m_fnEnsureIcon)
        m_fnEnsureIcon();
}

void CQtUserInterface::ShowMessage(const std::string& strText)
{
    EnsureWindowIcon();
    CMessageBox box(QMessageBox::Warning, Caption(), QString::fromStdString(strText), QMessageBox::Ok, m_pOwner);
    box.exec();
}

namespace {

// A question in the program's box, with the framework's Yes and No (and
// Cancel when asked); Yes is the default.
PromptAnswer Ask(const std::string& strText, QMessageBox::StandardButtons buttons, QWidget* pOwner)
{
    CMessageBox box(QMessageBox::Question, Caption(), QString::fromStdString(strText),
                    buttons | QMessageBox::Yes | QMessageBox::No, pOwner);
    box.button(QMessageBox::Yes)->setText(LoadQString(AfxStr::ButtonYes));
    box.button(QMessageBox::No)->setText(LoadQString(AfxStr::ButtonNo));
    box.setDefaultButton(QMessageBox::Yes);
    if (buttons & QMessageBox::Cancel) {
        box.button(QMessageBox::Cancel)->setText(LoadQString(AfxStr::ButtonCancel));
        // Esc and the close box both mean Cancel.
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        // Esc and the close box answer neither: nothing is decided.
        QAbstractButton* pNeither = box.addButton(QMessageBox::Cancel);
        pNeither->hide();
        box.setEscapeButton(pNeither);
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    default:
        return PromptAnswer::Cancel;
    }
}

} // namespace

PromptAnswer CQtUserInterface::AskYesNoCancel(const std::string& strText)
{
    EnsureWindowIcon();
    return Ask(strText, QMessageBox::Cancel, m_pOwner);
}

PromptAnswer CQtUserInterface::AskYesNo(const std::string& strText)
{
    EnsureWindowIcon();
    return Ask(strText, QMessageBox::NoButton, m_pOwner);
}

std::optional<std::string> CQtUserInterface::ChooseFileToOpen()
{
    return RunFileDialog(m_pOwner, QFileDialog::AcceptOpen, {});
}

std::optional<std::string> CQtUserInterface::ChooseFileToSave(const std::string& strProposed)
{
    return RunFileDialog(m_pOwner, QFileDialog::AcceptSave, strProposed);
}
