#include "app/InfoOptions.h"

#include "app/shell/CommandLineHelp.h"
#include "resources/Version.h"

#include <QString>
#include <QStringList>

#include <cstdio>

std::optional<int> AnswerInfoOptions(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QByteArray text;
    switch (FindInfoRequest(args)) {
    case InfoRequest::None:
        return std::nullopt;
    case InfoRequest::Help:
        text = UsageText().toUtf8();
        break;
    case InfoRequest::Version:
        text = QByteArray("Karvo ") + VersionInfo::kVersionString + '\n';
        break;
    }
    const bool bWritten = std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout)
                              == static_cast<std::size_t>(text.size())
                          && std::fflush(stdout) == 0;
    // A closed or full standard output is an error, not a silent success.
    return bWritten ? 0 : 1;
}
