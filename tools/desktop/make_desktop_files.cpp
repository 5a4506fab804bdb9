// Writes the desktop files of an install into a share folder: exactly what the
// per-user registration writes for the program named, and PNG renderings of
// its scalable icons in the usual hicolor sizes.
#include "app/shell/ShellRegistration.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

namespace {

const int kIconSizes[] = {16, 32, 48, 64, 128, 256};

// Creates missing parent folders, then writes through QSaveFile, which puts the new content in
// place only at commit(). If a write fails, a file already at the path keeps its old content.
bool WriteFile(const QString& strPath, const QByteArray& content)
{
    QSaveFile file(strPath);
    if (!QDir().mkpath(QFileInfo(strPath).absolutePath()) || !file.open(QIODevice::WriteOnly)
        || file.write(content) != content.size() || !file.commit()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(strPath));
        return false;
    }
    return true;
}

bool WriteRenderings(const QDir& share, const QString& strContext, const QString& strName,
                     const QByteArray& svg)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "%s: not a valid SVG picture\n", qPrintable(strName));
        return false;
    }
    for (int nSize : kIconSizes) {
        QImage image(nSize, nSize, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels and the SVG may leave parts unpainted, so the
        // image is cleared first.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter, QRectF(0, 0, nSize, nSize));
        painter.end();
        // The first arg() fills both %1 and the second call fills %2 and %3: 48, "apps" and "name"
        // give icons/hicolor/48x48/apps/name.png.
        const QString strPath = share.filePath(
            QStringLiteral("icons/hicolor/%1x%1/%2/%3.png").arg(nSize).arg(strContext, strName));
        if (!QDir().mkpath(QFileInfo(strPath).absolutePath()) || !image.save(strPath, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(strPath));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SHARE-FOLDER PROGRAM\n", argv[0]);
        return 2;
    }
    // Runs during the build: no display is needed or wanted.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt picks its platform plugin in this constructor, so QT_QPA_PLATFORM has to be set before
    // it.
    QGuiApplication app(argc, argv);

    const QDir share(QString::fromLocal8Bit(argv[1]));
    const CShellRegistration registration(share.absolutePath(), QString::fromLocal8Bit(argv[2]));
    // Captures the context folder and the base name. Neither may contain a slash, so an SVG in a
    // deeper folder gets no PNG renderings.
    static const QRegularExpression kScalable(
        QStringLiteral("^icons/hicolor/scalable/([^/]+)/([^/]+)\\.svg$"));
    // The first failure ends the run with status 1, and files already written stay in the folder.
    // Status 2 is kept for wrong arguments.
    for (const CRegistrationFile& file : registration.Files()) {
        if (!WriteFile(share.filePath(file.strPath), file.content))
            return 1;
        const QRegularExpressionMatch match = kScalable.match(file.strPath);
        // The renderings come from the content in memory; the SVG just written is not read back.
        if (match.hasMatch()
            && !WriteRenderings(share, match.captured(1), match.captured(2), file.content))
            return 1;
    }
    return 0;
}
