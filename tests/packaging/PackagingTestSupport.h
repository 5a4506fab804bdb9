#pragma once

// What the packaging tests share: where the staged install is, and running the
// system's tools on it.
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <set>

namespace PackagingTest {

// The desktop id and MIME type everything must agree on.
inline const QString kAppId = QStringLiteral("org.karvo.Karvo");
inline const QString kMimeType = QStringLiteral("application/x-karvo");
inline const int kIconSizes[] = {16, 32, 48, 64, 128, 256};

// A path under the staged install's prefix (/usr), such as "share/applications".
inline QString Staged(const QString& strPath)
{
    return QStringLiteral(KARVO_STAGE_DIR "/usr/") + strPath;
}

inline QByteArray ReadAll(const QString& strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteAll(const QString& strPath, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(strPath).absolutePath());
    QFile file(strPath);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Every file below strRoot (following no links), relative to it.
inline std::set<QString> FilesUnder(const QString& strRoot)
{
    std::set<QString> files;
    const QDir root(strRoot);
    QDirIterator it(strRoot, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.insert(root.relativeFilePath(it.next()));
    return files;
}

struct CToolRun
{
    bool bFinished = false;   // started and ended by itself within the time allowed
    int nExitCode = -1;
    QByteArray out;
    QByteArray err;
};

inline CToolRun RunTool(const QString& strProgram, const QStringList& args,
                        const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                        int nTimeoutMs = 120000)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(strProgram, args);
    CToolRun run;
    run.bFinished = process.waitForFinished(nTimeoutMs) && process.exitStatus() == QProcess::NormalExit;
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
    run.nExitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// A field of a control file, such as "Depends".
inline QString ControlField(const QByteArray& control, const QString& strName)
{
    for (const QString& strLine : QString::fromUtf8(control).split('\n'))
        if (strLine.startsWith(strName + ": "))
            return strLine.mid(strName.size() + 2).trimmed();
    return {};
}

// The package names of a Depends field, every alternative, without versions
// or architectures: "a (>= 1), b:any | c" gives a, b and c.
inline std::set<QString> PackagesNamed(const QString& strDepends)
{
    std::set<QString> names;
    for (const QString& strAlternatives : strDepends.split(',', Qt::SkipEmptyParts))
        for (const QString& strOne : strAlternatives.split('|', Qt::SkipEmptyParts))
            names.insert(strOne.trimmed().section(' ', 0, 0).section(':', 0, 0));
    return names;
}

// The .deb of the build, made by CPack into strDir: its path, or empty with
// what went wrong in strError.
inline QString MakeDeb(const QString& strCpack, const QString& strDir, QString& strError)
{
    const CToolRun pack = RunTool(strCpack, {"-G", "DEB", "--config", KARVO_BUILD_DIR "/CPackConfig.cmake",
                                             "-B", strDir});
    const QStringList debs = QDir(strDir).entryList({"*.deb"}, QDir::Files);
    if (!pack.bFinished || pack.nExitCode != 0 || debs.size() != 1) {
        strError = QString::fromUtf8(pack.out + pack.err) + " made: " + debs.join(' ');
        return {};
    }
    return QDir(strDir).filePath(debs.front());
}

} // namespace PackagingTest

// Skips the test, saying why, when a system tool is not installed.
#define KARVO_FIND_TOOL_OR_SKIP(var, name)                              \
    const QString var = QStandardPaths::findExecutable(name);          \
    if (var.isEmpty())                                                  \
        GTEST_SKIP() << name << " is not installed"
