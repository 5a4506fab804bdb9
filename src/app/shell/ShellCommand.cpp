/*
 * Turns a shell command into one line of text, such as [open("/a/b.krv")], and back.
 * FormatShellCommand puts each argument through Quote; ParseShellCommand walks the text once with
 * a CCommandReader, whose Quoted undoes what Quote did, so the two must change together. Line
 * feeds are escaped in arguments, which matters because CShellChannel ends a message at the first
 * one. Parsing is all or nothing: a departure from the grammar yields no command.
 */
#include "app/shell/ShellCommand.h"

#include "framework/qtcore/PathText.h"

#include <QStringList>

namespace {

// File names may hold any character but NUL and "/": the other control
// characters travel as \xHH.
bool IsEscapedControl(uint nCode)
{
    // NUL is left out, so Quoted refuses \x00 as well as a raw NUL.
    return (nCode > 0 && nCode < 0x20) || nCode == 0x7f;
}

// Reads forward through a text it does not own, which must outlive it. A failed read may already
// have moved the position, so the caller has to give up rather than try something else.
class CCommandReader
{
public:
    explicit CCommandReader(QStringView text) : m_text(text) {}

    void SkipBlanks()
    {
        while (m_nPos < m_text.size()
               && (m_text[m_nPos] == QLatin1Char(' ') || m_text[m_nPos] == QLatin1Char('\t')))
            ++m_nPos;
    }

    bool Take(QLatin1Char c)
    {
        SkipBlanks();
        if (m_nPos < m_text.size() && m_text[m_nPos] == c) {
            ++m_nPos;
            return true;
        }
        return false;
    }

    QString Word()
    {
        SkipBlanks();
        const qsizetype nStart = m_nPos;
        // Only ASCII letters count, so "open2" gives "open" and the parser then fails on the
        // missing bracket. No letters at all gives an empty word, which matches no verb.
        while (m_nPos < m_text.size() && m_text[m_nPos].isLetter() && m_text[m_nPos].unicode() < 128)
            ++m_nPos;
        return m_text.mid(nStart, m_nPos - nStart).toString().toLower();
    }

    // An empty pair of quotes is a valid empty string; nullopt means the argument is missing or
    // malformed.
    std::optional<QString> Quoted()
    {
        if (!Take(QLatin1Char('"')))
            return std::nullopt;
        QString strOut;
        while (m_nPos < m_text.size()) {
            const QChar c = m_text[m_nPos++];
            if (c == QLatin1Char('"'))
                return strOut;
            // Quote escapes these, so a raw one cannot come from it.
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                return std::nullopt;
            if (c != QLatin1Char('\\')) {
                strOut += c;
                continue;
            }
            if (m_nPos == m_text.size())
                return std::nullopt;
            const QChar e = m_text[m_nPos++];
            if (e == QLatin1Char('"') || e == QLatin1Char('\\'))
                strOut += e;
            else if (e == QLatin1Char('n'))
                strOut += QLatin1Char('\n');
            else if (e == QLatin1Char('x')) {
                const int nHigh = HexDigit();
                // The second digit is read only after a good first one, so exactly two are needed.
                const int nLow = nHigh < 0 ? -1 : HexDigit();
                if (nLow < 0)
                    return std::nullopt;
                // \x1b gives 1 * 16 + 11 = 27, a control character, and is kept. \x41 gives 65, a
                // plain letter that needs no escape, and is refused below.
                const auto nByte = static_cast<unsigned char>(nHigh * 16 + nLow);
                // 80..FF: a byte of a file name that is not UTF-8.
                if (nByte >= 0x80)
                    strOut += QChar(EscapedByte(nByte));
                else if (IsEscapedControl(nByte))
                    strOut += QChar(nByte);
                else
                    return std::nullopt;
            } else
                return std::nullopt;
        }
        return std::nullopt;   // unterminated
    }

    // The value of the hex digit at the reading position, taken; -1 for none.
    int HexDigit()
    {
        if (m_nPos == m_text.size())
            return -1;
        const char16_t c = m_text[m_nPos].unicode();
        const int nValue = c >= u'0' && c <= u'9'   ? c - u'0'
                           : c >= u'a' && c <= u'f' ? c - u'a' + 10
                           : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                                    : -1;
        if (nValue >= 0)
            ++m_nPos;
        return nValue;
    }

    bool AtEnd()
    {
        SkipBlanks();
        return m_nPos == m_text.size();
    }

private:
    QStringView m_text;
    qsizetype m_nPos = 0;
};

QString Quote(const QString& strArg)
{
    QString strOut = QStringLiteral("\"");
    for (qsizetype i = 0; i < strArg.size(); ++i) {
        const QChar c = strArg[i];
        // A byte that is not UTF-8 travels as \xHH too; the low half of a
        // surrogate pair is a character's, not a byte's.
        const bool bPairLow = i > 0 && c.isLowSurrogate() && strArg[i - 1].isHighSurrogate();
        const int nByte = bPairLow ? -1 : ByteOfEscape(c.unicode());
        // Only the backslash is added here; the character itself follows from the last branch
        // below, so a"b becomes a\"b.
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            strOut += QLatin1Char('\\');
        // The newline must be tested before the other controls, or it would leave as \x0a. The
        // others are padded to two digits, 7 as \x07, because the reader takes exactly two.
        if (c == QLatin1Char('\n'))
            strOut += QLatin1String("\\n");
        else if (IsEscapedControl(c.unicode()))
            strOut += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else if (nByte >= 0)
            strOut += QStringLiteral("\\x%1").arg(nByte, 2, 16, QLatin1Char('0'));
        else
            strOut += c;
    }
    return strOut + QLatin1Char('"');
}

} // namespace

std::optional<CShellCommand> ParseShellCommand(QStringView text)
{
    CCommandReader reader(text);
    if (!reader.Take(QLatin1Char('[')))
        return std::nullopt;
    const QString strVerb = reader.Word();
    CShellCommand cmd;
    // The number of arguments is exact: one too few fails at the comma, one too many at the
    // closing bracket.
    int nArgs = 1;
    if (strVerb == QLatin1String("open"))
        cmd.nKind = CShellCommand::Open;
    else if (strVerb == QLatin1String("print"))
        cmd.nKind = CShellCommand::Print;
    else if (strVerb == QLatin1String("printto")) {
        cmd.nKind = CShellCommand::PrintTo;
        nArgs = 4;
    } else
        return std::nullopt;
    if (!reader.Take(QLatin1Char('(')))
        return std::nullopt;
    QStringList args;
    for (int i = 0; i < nArgs; ++i) {
        if (i > 0 && !reader.Take(QLatin1Char(',')))
            return std::nullopt;
        std::optional<QString> arg = reader.Quoted();
        if (!arg)
            return std::nullopt;
        args.append(*arg);
    }
    // Blanks may follow the last bracket, but nothing else, so a second command in the same text
    // makes the whole text fail.
    if (!reader.Take(QLatin1Char(')')) || !reader.Take(QLatin1Char(']')) || !reader.AtEnd())
        return std::nullopt;
    // The receiver has its own working folder: only absolute paths mean the same there.
    cmd.strFile = args[0];
    if (!cmd.strFile.startsWith(QLatin1Char('/')))
        return std::nullopt;
    if (cmd.nKind == CShellCommand::PrintTo) {
        cmd.strPrinter = args[1];
        cmd.strDriver = args[2];
        cmd.strPort = args[3];
        // A printer name is required, while the driver and port may be empty.
        if (cmd.strPrinter.isEmpty())
            return std::nullopt;
    }
    return cmd;
}

// Does not check the command: a relative file name is formatted all the same, and
// ParseShellCommand then refuses the text.
QString FormatShellCommand(const CShellCommand& cmd)
{
    switch (cmd.nKind) {
    case CShellCommand::Open:
        return QStringLiteral("[open(%1)]").arg(Quote(cmd.strFile));
    case CShellCommand::Print:
        return QStringLiteral("[print(%1)]").arg(Quote(cmd.strFile));
    case CShellCommand::PrintTo:
        // All four go in with one call, so a "%2" within a file name stays as it is. Chained calls
        // would replace it with the next argument.
        return QStringLiteral("[printto(%1,%2,%3,%4)]")
            .arg(Quote(cmd.strFile), Quote(cmd.strPrinter), Quote(cmd.strDriver),
                 Quote(cmd.strPort));
    }
    // Reached only by a kind outside the three above; the empty text does not parse.
    return {};
}
