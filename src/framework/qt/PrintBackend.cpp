#include "framework/qt/PrintBackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QStringList>

#include <cstdio>

namespace {

QString& ModulePath()
{
    static QString s_strPath;
    return s_strPath;
}

CPrintBackend* Load()
{
    QStringList candidates;
    if (!ModulePath().isEmpty()) {
        candidates << ModulePath();
    } else {
        const QDir programDir(QCoreApplication::applicationDirPath());
        candidates << programDir.filePath(QStringLiteral(KARVO_PRINT_MODULE_NAME))
                   << QDir::cleanPath(programDir.filePath(QStringLiteral(KARVO_PRINT_MODULE_FROM_PROGRAM)));
    }
    QString strErrors;
    for (const QString& strFile : candidates) {
        if (!QFile::exists(strFile))
            continue;
        // Kept loaded for the rest of the run (the backend is the module's own
        // object), and held here so that it is never taken for a leak.
        static QLibrary s_library;
        s_library.setFileName(strFile);
        s_library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        using Entry = CPrintBackend* (*)();
        if (const auto fnEntry = reinterpret_cast<Entry>(s_library.resolve(KARVO_PRINT_BACKEND_ENTRY)))
            if (CPrintBackend* pBackend = fnEntry())
                return pBackend;
        strErrors += QLatin1Char(' ') + s_library.errorString();
    }
    std::fprintf(stderr, "karvo: cannot load the print module%s\n",
                 strErrors.isEmpty() ? " (not found)" : qPrintable(strErrors));
    return nullptr;
}

} // namespace

CPrintBackend* PrintBackend()
{
    static CPrintBackend* const s_pBackend = Load();
    return s_pBackend;
}

void SetPrintModulePath(const QString& strPath)
{
    ModulePath() = strPath;
}
