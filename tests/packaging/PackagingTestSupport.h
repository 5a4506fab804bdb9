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

} // namespace PackagingTest

// Skips the test, saying why, when a system tool is not installed.
#define KARVO_FIND_TOOL_OR_SKIP(var, name)                              \
    const QString var = QStandardPaths::findExecutable(name);          \
    if (var.isEmpty())                                                  \
        GTEST_SKIP() << name << " is not installed"
