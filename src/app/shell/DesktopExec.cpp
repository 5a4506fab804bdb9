#include "app/shell/DesktopExec.h"

QString DesktopExecArgument(const QString& strArg, bool bAlwaysQuote)
{
    static const QString kReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool bQuote = bAlwaysQuote || strArg.isEmpty();
    for (QChar c : strArg)
        bQuote = bQuote || kReserved.contains(c);
    QString strOut;
    if (bQuote)
        strOut += QLatin1Char('"');
    for (QChar c : strArg) {
        if (c == QLatin1Char('%'))
            strOut += QLatin1Char('%');
        else if (bQuote && (c == QLatin1Char('"') || c == QLatin1Char('`')
                            || c == QLatin1Char('$') || c == QLatin1Char('\\')))
            strOut += QLatin1Char('\\');
        strOut += c;
    }
    if (bQuote)
        strOut += QLatin1Char('"');
    return strOut;
}

QString DesktopStringValue(const QString& strValue)
{
    QString strOut;
    for (qsizetype i = 0; i < strValue.size(); ++i) {
        const QChar c = strValue[i];
        if (c == QLatin1Char('\\'))
            strOut += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            strOut += QLatin1String("\\n");
        else if (c == QLatin1Char('\t'))
            strOut += QLatin1String("\\t");
        else if (c == QLatin1Char('\r'))
            strOut += QLatin1String("\\r");
        else if (c == QLatin1Char(' ') && i == 0)
            strOut += QLatin1String("\\s");
        else
            strOut += c;
    }
    return strOut;
}

namespace {

// The string level undone: \s, \n, \t, \r and a doubled backslash.
std::optional<QString> UnescapeStringValue(const QString& strValue)
{
    QString strOut;
    for (qsizetype i = 0; i < strValue.size(); ++i) {
        const QChar c = strValue[i];
        if (c != QLatin1Char('\\')) {
            strOut += c;
            continue;
        }
        if (++i == strValue.size())
            return std::nullopt;
        switch (strValue[i].unicode()) {
        case 's': strOut += QLatin1Char(' '); break;
        case 'n': strOut += QLatin1Char('\n'); break;
        case 't': strOut += QLatin1Char('\t'); break;
        case 'r': strOut += QLatin1Char('\r'); break;
        case '\\': strOut += QLatin1Char('\\'); break;
        default: return std::nullopt;
        }
    }
    return strOut;
}

} // namespace

std::optional<QString> DesktopExecProgram(const QString& strExecValue)
{
    const std::optional<QString> line = UnescapeStringValue(strExecValue);
    if (!line)
        return std::nullopt;
    QString strArg;
    qsizetype i = 0;
    const QString& s = *line;
    if (i < s.size() && s[i] == QLatin1Char('"')) {
        for (++i; i < s.size() && s[i] != QLatin1Char('"'); ++i) {
            if (s[i] == QLatin1Char('\\')) {
                if (++i == s.size())
                    return std::nullopt;
            }
            strArg += s[i];
        }
        if (i == s.size())
            return std::nullopt;   // no closing quote
        ++i;
    } else {
        for (; i < s.size() && s[i] != QLatin1Char(' ') && s[i] != QLatin1Char('\t'); ++i)
            strArg += s[i];
    }
    if (i < s.size() && s[i] != QLatin1Char(' ') && s[i] != QLatin1Char('\t'))
        return std::nullopt;
    strArg.replace(QLatin1String("%%"), QLatin1String("%"));
    if (strArg.isEmpty())
        return std::nullopt;
    return strArg;
}
