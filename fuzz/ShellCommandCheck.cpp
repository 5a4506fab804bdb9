#include "ShellCommandCheck.h"

#include "app/shell/ShellCommand.h"
#include "framework/qtcore/PathText.h"

#include <QByteArray>
#include <QList>
#include <QStringDecoder>

namespace {

std::optional<QString> DecodeLine(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString strText = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return strText;
}

std::string Describe(const CShellCommand& cmd)
{
    return FormatShellCommand(cmd).toStdString();
}

// The formatted command as the sender puts it on the wire, read as the receiver does.
std::string CheckFormatted(const CShellCommand& cmd)
{
    const QString strText = FormatShellCommand(cmd);
    const QByteArray line = strText.toUtf8();
    if (line.contains('\n'))
        return "the formatted command spans lines: " + line.toStdString();
    const std::optional<QString> received = DecodeLine(line);
    if (!received || *received != strText)
        return "the formatted command does not survive UTF-8";
    const std::optional<CShellCommand> again = ParseShellCommand(*received);
    if (!again)
        return "the formatted command is refused: " + line.toStdString();
    if (*again != cmd)
        return "the formatted command reads back as another: " + Describe(*again);
    if (FormatShellCommand(*again) != strText)
        return "formatting is not stable";
    return {};
}

} // namespace

std::string CheckShellMessage(const std::uint8_t* pData, std::size_t nSize)
{
    const QByteArray bytes(reinterpret_cast<const char*>(pData), static_cast<qsizetype>(nSize));
    if (bytes.contains('\n'))
        return {};   // the channel reads up to the first line break
    const std::optional<QString> text = DecodeLine(bytes);
    if (!text)
        return {};
    const std::optional<CShellCommand> cmd = ParseShellCommand(*text);
    if (!cmd)
        return {};
    if (!cmd->strFile.startsWith(QLatin1Char('/')))
        return "accepted a relative file";
    if (cmd->nKind == CShellCommand::PrintTo && cmd->strPrinter.isEmpty())
        return "accepted printto without a printer";
    if (cmd->nKind != CShellCommand::PrintTo
        && !(cmd->strPrinter.isEmpty() && cmd->strDriver.isEmpty() && cmd->strPort.isEmpty()))
        return "a printer on a command that has none";
    return CheckFormatted(*cmd);
}

std::string CheckShellCommandRoundTrip(const std::uint8_t* pData, std::size_t nSize)
{
    if (nSize == 0)
        return {};
    const QByteArray rest(reinterpret_cast<const char*>(pData + 1), static_cast<qsizetype>(nSize - 1));
    const QList<QByteArray> parts = rest.split('\0');
    // Any bytes, as a file name holds them: UTF-8 or not.
    auto part = [&parts](qsizetype i) {
        return i < parts.size() ? PathToQString(std::string_view(parts[i].constData(),
                                                                 static_cast<std::size_t>(parts[i].size())))
                                : QString();
    };
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (QStringToPath(part(i)) != parts[i].toStdString())
            return "a name's bytes do not survive as a string: " + parts[i].toStdString();
    }
    CShellCommand cmd;
    cmd.nKind = static_cast<CShellCommand::Kind>(pData[0] % 3);
    cmd.strFile = QLatin1Char('/') + part(0);
    if (cmd.nKind == CShellCommand::PrintTo) {
        cmd.strPrinter = part(1).isEmpty() ? QStringLiteral("lp") : part(1);
        cmd.strDriver = part(2);
        cmd.strPort = part(3);
    }
    return CheckFormatted(cmd);
}
