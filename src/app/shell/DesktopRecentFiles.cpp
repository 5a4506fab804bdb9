#include "app/shell/DesktopRecentFiles.h"

#include "app/shell/DesktopExec.h"
#include "app/shell/PackagingData.h"
#include "app/shell/ShellRegistration.h"
#include "framework/qtcore/PathText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <dlfcn.h>
#include <sys/stat.h>

namespace {

// GLib's bookmark file, looked up at run time: the library is in the process
// already (Qt's event loop runs on it), and the program needs no headers of it.
struct GError
{
    unsigned domain;
    int code;
    char* message;
};
struct GBookmarkFile;

struct CGLibBookmarks
{
    GBookmarkFile* (*pfnNew)();
    void (*pfnFree)(GBookmarkFile*);
    int (*pfnLoad)(GBookmarkFile*, const char*, GError**);
    int (*pfnSave)(GBookmarkFile*, const char*, GError**);
    void (*pfnSetMimeType)(GBookmarkFile*, const char*, const char*);
    void (*pfnAddApplication)(GBookmarkFile*, const char*, const char*, const char*);
    char* (*pfnFilenameToUri)(const char*, const char*, GError**);
    void (*pfnFree_)(void*);
    void (*pfnErrorFree)(GError*);

    bool Complete() const
    {
        return pfnNew && pfnFree && pfnLoad && pfnSave && pfnSetMimeType && pfnAddApplication && pfnFilenameToUri
               && pfnFree_ && pfnErrorFree;
    }
};

template <typename Fn>
void Resolve(void* pLib, const char* szName, Fn& fn)
{
    fn = reinterpret_cast<Fn>(dlsym(pLib, szName));
}

const CGLibBookmarks* GLibBookmarks()
{
    static const CGLibBookmarks* s_pGLib = [] () -> const CGLibBookmarks* {
        void* pLib = dlopen("libglib-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!pLib)
            return nullptr;
        static CGLibBookmarks glib{};
        Resolve(pLib, "g_bookmark_file_new", glib.pfnNew);
        Resolve(pLib, "g_bookmark_file_free", glib.pfnFree);
        Resolve(pLib, "g_bookmark_file_load_from_file", glib.pfnLoad);
        Resolve(pLib, "g_bookmark_file_to_file", glib.pfnSave);
        Resolve(pLib, "g_bookmark_file_set_mime_type", glib.pfnSetMimeType);
        Resolve(pLib, "g_bookmark_file_add_application", glib.pfnAddApplication);
        Resolve(pLib, "g_filename_to_uri", glib.pfnFilenameToUri);
        Resolve(pLib, "g_free", glib.pfnFree_);
        Resolve(pLib, "g_error_free", glib.pfnErrorFree);
        return glib.Complete() ? &glib : nullptr;
    }();
    return s_pGLib;
}

void FreeError(const CGLibBookmarks& glib, GError*& pError)
{
    if (pError)
        glib.pfnErrorFree(pError);
    pError = nullptr;
}

// The data folder may not be there yet on a fresh account; made as the
// desktop's base folders are, for the user alone.
bool MakeFolderOf(const QString& strPath)
{
    const QString strFolder = QFileInfo(strPath).absolutePath();
    if (QFileInfo(strFolder).isDir())
        return true;
    return QDir().mkpath(strFolder)
           && QFile::setPermissions(strFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

CRecentUse KarvoRecentUse()
{
    return {QString::fromLatin1(CShellRegistration::kMimeType), QString::fromLatin1(Packaging::kAppId),
            DesktopExecArgument(QCoreApplication::applicationFilePath(), true) + QStringLiteral(" %u")};
}

QString DesktopRecentFilesPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/recently-used.xbel");
}

RecentAddResult AddToDesktopRecentFiles(const std::string& strFilePath, const CRecentUse& use,
                                        const QString& strListPath)
{
    const CGLibBookmarks* pGLib = GLibBookmarks();
    if (!pGLib)
        return RecentAddResult::Unavailable;
    const std::string listPathBytes = QStringToPath(strListPath);
    const char* szListPath = listPathBytes.c_str();

    GError* pError = nullptr;
    char* szUri = pGLib->pfnFilenameToUri(strFilePath.c_str(), nullptr, &pError);
    if (!szUri) {
        FreeError(*pGLib, pError);
        return RecentAddResult::Failed;   // not an absolute path
    }

    GBookmarkFile* pBookmarks = pGLib->pfnNew();
    // A list that is there but does not load (a half-written or foreign file,
    // one we may not read) keeps what it holds: writing ours would drop it.
    struct stat st {};
    const bool bExists = lstat(szListPath, &st) == 0 || errno != ENOENT;
    RecentAddResult result = RecentAddResult::Added;
    if (bExists && !pGLib->pfnLoad(pBookmarks, szListPath, &pError)) {
        FreeError(*pGLib, pError);
        result = RecentAddResult::LeftAlone;
    } else if (!bExists && !MakeFolderOf(strListPath)) {
        result = RecentAddResult::Failed;
    } else {
        const QByteArray mime = use.strMimeType.toUtf8();
        const QByteArray name = use.strAppName.toUtf8();
        const QByteArray exec = use.strExec.toUtf8();
        pGLib->pfnSetMimeType(pBookmarks, szUri, mime.constData());
        // Adds the program to the entry, or counts one more use by it and dates it now.
        pGLib->pfnAddApplication(pBookmarks, szUri, name.constData(), exec.constData());
        // GLib writes a temporary file and renames it over the list.
        if (!pGLib->pfnSave(pBookmarks, szListPath, &pError)) {
            FreeError(*pGLib, pError);
            result = RecentAddResult::Failed;
        }
    }
    pGLib->pfnFree(pBookmarks);
    pGLib->pfnFree_(szUri);
    return result;
}
