#include "FileTestSupport.h"
#include "Redraws.h"

#include "framework/core/Archive.h"
#include "framework/core/Document.h"
#include "framework/core/DocumentManager.h"
#include "framework/core/FileException.h"

#include <gtest/gtest.h>

#include <new>

namespace {

using Events = std::vector<std::string>;

// A document whose contents are raw bytes, and which logs every step it is put through.
struct TracingDoc : CDocument
{
    Events* log = nullptr;
    Bytes contents;
    bool failLoad = false;   // as a file ending inside its count

    void DeleteContents() override
    {
        log->push_back("DeleteContents");
        contents.clear();
    }
    bool OnNewDocument() override
    {
        log->push_back("OnNewDocument");
        return CDocument::OnNewDocument();
    }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            log->push_back("Serialize store");
            ar.Write(contents.data(), contents.size());
            return;
        }
        log->push_back("Serialize load");
        if (failLoad)
            throw CArchiveException(CArchiveException::endOfFile);
        contents.resize(ar.BytesLeft());
        contents.resize(ar.Read(contents.data(), contents.size()));
    }
};

struct TracingView : CDocumentObserver
{
    Events* log = nullptr;
    bool outOfMemory = false;   // as a replay that cannot get the memory it needs
    void OnDocumentChanged(DocChange changes) override
    {
        if (RedrawsFor(changes))
            log->push_back("OnUpdate");
    }
    void OnInitialUpdate() override
    {
        log->push_back("OnInitialUpdate");
        if (outOfMemory)
            throw std::bad_alloc();
    }
};

struct Manager : CDocumentManager
{
    using CDocumentManager::CDocumentManager;
    Events* log = nullptr;
    void AddToRecentFileList(const std::string& p) override { log->push_back("recent+ " + p); }
    void RemoveFromRecentFileList(const std::string& p) override { log->push_back("recent- " + p); }
    void ActivateMainWindow() override { log->push_back("activate"); }
};

struct Lifecycle : ::testing::Test
{
    TempDir dir;
    ScriptedUI ui;
    Events log;
    TracingDoc doc;
    TracingView view;
    Manager mgr{doc, ".krv"};

    Lifecycle()
    {
        doc.log = view.log = mgr.log = &log;
        doc.AddObserver(&view);
        EXPECT_TRUE(mgr.OnFileNew());
        log.clear();
    }
    // An open game with unsaved changes.
    void OpenModified(const std::string& path, const Bytes& bytes)
    {
        WriteBytes(path, bytes);
        ASSERT_EQ(mgr.OpenDocumentFile(path), OpenResult::Opened);
        doc.contents.push_back(0x55);
        doc.SetModifiedFlag();
        log.clear();
    }
};

TEST_F(Lifecycle, NewGivesAnUntitledDocumentAndItsInitialUpdate)
{
    doc.SetPathName("/x/y.krv");
    EXPECT_TRUE(mgr.OnFileNew());
    EXPECT_EQ(log, (Events{"OnNewDocument", "DeleteContents", "OnInitialUpdate", "OnUpdate"}));
    EXPECT_EQ(doc.GetTitle(), "无标题");
    EXPECT_EQ(doc.GetPathName(), "");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(ui.prompts.empty());
}

TEST_F(Lifecycle, OpenReadsTheFileThenHandsOverToTheViews)
{
    const std::string path = dir / "game.krv";
    WriteBytes(path, {1, 2, 3});
    doc.SetModifiedFlag(false);
    EXPECT_EQ(mgr.OpenDocumentFile(path), OpenResult::Opened);
    EXPECT_EQ(log, (Events{"DeleteContents", "Serialize load", "recent+ " + path, "OnInitialUpdate", "OnUpdate"}));
    EXPECT_EQ(doc.contents, (Bytes{1, 2, 3}));
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_EQ(doc.GetTitle(), "game.krv");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Lifecycle, MemoryRunningOutInTheInitialUpdateIsAFailedOpen)
{
    const std::string path = dir / "huge.krv";
    WriteBytes(path, {1, 2, 3});
    view.outOfMemory = true;
    EXPECT_EQ(mgr.OpenDocumentFile(path), OpenResult::Failed);
    EXPECT_EQ(log, (Events{"DeleteContents", "Serialize load", "recent+ " + path, "OnInitialUpdate",
                           "DeleteContents", "OnNewDocument", "DeleteContents", "recent- " + path, "OnUpdate"}));
    EXPECT_EQ(ui.messages, std::vector<std::string>{"打开文档失败。"});
    EXPECT_TRUE(doc.contents.empty());
    EXPECT_EQ(doc.GetPathName(), "");
    EXPECT_EQ(doc.GetTitle(), "无标题");
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(Lifecycle, RelativeAndDottedNamesBecomeTheFullPath)
{
    const std::string path = dir / "game.krv";
    WriteBytes(path, {});
    std::filesystem::current_path(dir.path);
    EXPECT_EQ(mgr.OpenDocumentFile("./sub/../game.krv"), OpenResult::Opened);
    EXPECT_EQ(doc.GetPathName(), path);
}

TEST_F(Lifecycle, AnEmptyFileIsNotRead)
{
    const std::string path = dir / "empty.krv";
    WriteBytes(path, {});
    EXPECT_EQ(mgr.OpenDocumentFile(path), OpenResult::Opened);
    EXPECT_EQ(log, (Events{"DeleteContents", "recent+ " + path, "OnInitialUpdate", "OnUpdate"}));
    EXPECT_EQ(doc.GetTitle(), "empty.krv");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Lifecycle, CancelAtThePromptStopsTheOpenAndKeepsTheRecentEntry)
{
    OpenModified(dir / "mine.krv", {7});
    const std::string other = dir / "other.krv";
    WriteBytes(other, {1});
    ui.answers = {PromptAnswer::Cancel};
    EXPECT_EQ(mgr.OpenRecentFile(other), OpenResult::Cancelled);
    EXPECT_EQ(ui.prompts, (std::vector<std::string>{"将改动保存到 mine.krv？"}));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.contents, (Bytes{7, 0x55}));
}

TEST_F(Lifecycle, AFailedOpenOfAMissingFileKeepsUnsavedMoves)
{
    OpenModified(dir / "mine.krv", {7});
    ui.answers = {PromptAnswer::No};
    const std::string missing = dir / "gone.krv";
    EXPECT_EQ(mgr.OpenRecentFile(missing), OpenResult::Failed);
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"没有找到 " + missing + "。"}));
    EXPECT_EQ(log, (Events{"recent- " + missing}));
    EXPECT_EQ(doc.contents, (Bytes{7, 0x55}));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), dir / "mine.krv");
}

TEST_F(Lifecycle, AMissingFolderIsABadPathAndAMissingFileIsNotFound)
{
    WriteBytes(dir / "plain", {1});
    struct Case
    {
        std::string path;
        std::string text;
    } cases[] = {
        {dir / "gone.krv", "没有找到 " + dir / "gone.krv" + "。"},
        {dir / "no-such-folder/game.krv", dir / "no-such-folder/game.krv" + " 中包含无效的路径。"},
        {dir / "no/such/folders/game.krv", dir / "no/such/folders/game.krv" + " 中包含无效的路径。"},
        {dir / "plain/game.krv", dir / "plain/game.krv" + " 中包含无效的路径。"},
    };
    for (const Case& c : cases) {
        ui.messages.clear();
        EXPECT_EQ(mgr.OpenDocumentFile(c.path), OpenResult::Failed) << c.path;
        EXPECT_EQ(ui.messages, (std::vector<std::string>{c.text}));
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(Lifecycle, AFailedReadLeavesANewDocumentAndRedrawsTheViews)
{
    OpenModified(dir / "mine.krv", {7});
    const std::string bad = dir / "bad.krv";
    WriteBytes(bad, {1});
    ui.answers = {PromptAnswer::No};
    doc.failLoad = true;
    EXPECT_EQ(mgr.OpenDocumentFile(bad), OpenResult::Failed);
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"非预期的文件格式。"}));
    EXPECT_EQ(log, (Events{"DeleteContents", "Serialize load", "DeleteContents", "OnNewDocument",
                           "DeleteContents", "OnUpdate"}));
    EXPECT_EQ(doc.GetTitle(), "无标题");
    EXPECT_EQ(doc.GetPathName(), "");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(doc.contents.empty());
}

TEST_F(Lifecycle, FoldersAndPipesAreRefusedWithoutReadingOrWaiting)
{
    const std::string pipe = dir / "pipe.krv";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(mgr.OpenDocumentFile(pipe), OpenResult::Failed);
    EXPECT_EQ(mgr.OpenDocumentFile(dir.path.string()), OpenResult::Failed);
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"在对 " + pipe + " 进行访问时发生了一个不明错误。",
                                                     "对 " + dir.path.string() + " 的存取被拒绝。"}));
    EXPECT_TRUE(log.empty());
}

TEST_F(Lifecycle, TheFileAlreadyOpenIsNotReadAgain)
{
    const std::string path = dir / "mine.krv";
    OpenModified(path, {7});
    std::filesystem::create_symlink(path, dir / "link.krv");
    for (const std::string& name : {path, dir / "./mine.krv", dir / "link.krv"}) {
        EXPECT_EQ(mgr.OpenDocumentFile(name), OpenResult::AlreadyOpen) << name;
    }
    EXPECT_EQ(log, (Events{"activate", "activate", "activate"}));
    EXPECT_TRUE(ui.prompts.empty());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.contents, (Bytes{7, 0x55}));
}

TEST_F(Lifecycle, ThePromptDecidesWhetherNewGoesOn)
{
    const std::string path = dir / "mine.krv";
    struct Case
    {
        PromptAnswer answer;
        bool goesOn;
        Bytes onDisk;
    } cases[] = {
        {PromptAnswer::Cancel, false, {7}},
        {PromptAnswer::No, true, {7}},
        {PromptAnswer::Yes, true, {7, 0x55}},
    };
    for (const Case& c : cases) {
        OpenModified(path, {7});
        ui.answers = {c.answer};
        ui.prompts.clear();
        EXPECT_EQ(mgr.OnFileNew(), c.goesOn);
        EXPECT_EQ(ui.prompts, (std::vector<std::string>{"将改动保存到 mine.krv？"}));
        EXPECT_EQ(ReadBytes(path), c.onDisk);
        EXPECT_EQ(doc.GetTitle(), c.goesOn ? "无标题" : "mine.krv");
        EXPECT_EQ(doc.IsModified(), !c.goesOn);
        mgr.OnFileNew();   // leave nothing modified for the next case
        ui.answers = {PromptAnswer::No};
        mgr.OnFileNew();
    }
}

TEST_F(Lifecycle, AFailingSaveInsideThePromptStopsTheOpen)
{
    doc.contents = {9};
    doc.SetModifiedFlag();
    const std::string other = dir / "other.krv";
    WriteBytes(other, {1});
    ui.answers = {PromptAnswer::Yes};
    ui.saveChoices = {dir / "no-such-folder/game.krv"};
    EXPECT_EQ(mgr.OpenRecentFile(other), OpenResult::Cancelled);
    EXPECT_EQ(ui.prompts, (std::vector<std::string>{"将改动保存到 无标题？"}));
    EXPECT_EQ(ui.proposedNames, (std::vector<std::string>{"无标题.krv"}));
    EXPECT_EQ(ui.messages, (std::vector<std::string>{dir / "no-such-folder/game.krv" + " 中包含无效的路径。"}));
    EXPECT_TRUE(log.empty());   // nothing written or read, the entry stays in the list
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetTitle(), "无标题");
    EXPECT_EQ(doc.contents, (Bytes{9}));
}

TEST_F(Lifecycle, SaveAsTakesTheNewNameWithItsExtension)
{
    struct Case
    {
        std::string title;
        std::string proposed;
        std::string typed;
        std::string saved;
    } cases[] = {
        {"无标题", "无标题.krv", "first", "first.krv"},
        {"a b#c", "a.krv", "second.krv", "second.krv"},
        {"x;y%z", "x.krv", "third.txt", "third.txt"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(mgr.OnFileNew());
        doc.SetTitle(c.title);
        doc.contents = {4, 2};
        doc.SetModifiedFlag();
        ui.proposedNames.clear();
        ui.saveChoices = {dir / c.typed};
        log.clear();
        EXPECT_TRUE(mgr.OnFileSaveAs());
        EXPECT_EQ(ui.proposedNames, (std::vector<std::string>{c.proposed}));
        EXPECT_EQ(ReadBytes(dir / c.saved), (Bytes{4, 2}));
        EXPECT_EQ(doc.GetPathName(), dir / c.saved);
        EXPECT_EQ(doc.GetTitle(), c.saved);
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(log, (Events{"Serialize store", "recent+ " + dir / c.saved}));
    }
    // With a path, the dialog proposes it.
    ui.proposedNames.clear();
    EXPECT_FALSE(mgr.OnFileSaveAs());   // cancelled
    EXPECT_EQ(ui.proposedNames, (std::vector<std::string>{dir / "third.txt"}));
}

TEST_F(Lifecycle, SaveWritesInPlaceOrAsksWhenTheFileIsGone)
{
    const std::string path = dir / "mine.krv";
    OpenModified(path, {7});
    EXPECT_TRUE(mgr.OnFileSave());
    EXPECT_EQ(ReadBytes(path), (Bytes{7, 0x55}));
    EXPECT_TRUE(ui.proposedNames.empty());
    EXPECT_EQ(log, (Events{"Serialize store"}));   // no new entry in the recent list

    std::filesystem::remove(path);
    doc.SetModifiedFlag();
    EXPECT_FALSE(mgr.OnFileSave());   // dialog cancelled
    EXPECT_EQ(ui.proposedNames, (std::vector<std::string>{path}));
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(Lifecycle, AFailedSaveKeepsPathTitleAndModifiedFlag)
{
    const std::string path = dir / "mine.krv";
    OpenModified(path, {7});
    std::filesystem::create_directory(dir / "folder.krv");
    ui.saveChoices = {dir / "folder.krv"};
    EXPECT_FALSE(mgr.OnFileSaveAs());
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"对 " + dir / "folder.krv" + " 的存取被拒绝。"}));
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_EQ(doc.GetTitle(), "mine.krv");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(ReadBytes(path), (Bytes{7}));
}

TEST_F(Lifecycle, OpenFromTheDialogAndCancel)
{
    const std::string path = dir / "g.krv";
    WriteBytes(path, {5});
    ui.openChoices = {std::nullopt, path};
    EXPECT_EQ(mgr.OnFileOpen(), OpenResult::Cancelled);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(mgr.OnFileOpen(), OpenResult::Opened);
    EXPECT_EQ(doc.contents, (Bytes{5}));
}

TEST_F(Lifecycle, ClosingDeletesTheContents)
{
    doc.contents = {1};
    mgr.OnCloseDocument();
    EXPECT_EQ(log, (Events{"DeleteContents"}));
}

} // namespace
