#include "framework/core/Document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every notice in order, and the initial updates among them as "initial".
struct Recorder : CDocumentObserver
{
    std::vector<DocChange> notices;
    std::vector<std::string>* log = nullptr;
    std::string name;
    void OnDocumentChanged(DocChange changes) override
    {
        notices.push_back(changes);
        if (log)
            log->push_back(name + " changed");
    }
    void OnInitialUpdate() override
    {
        if (log)
            log->push_back(name + " initial");
    }
};

struct TracingDoc : CDocument
{
    int deletes = 0;
    void DeleteContents() override
    {
        ++deletes;
        UpdateAllViews(DocChange::Position | DocChange::Record);   // as the game's does
    }
};

using Notices = std::vector<DocChange>;

TEST(Document, EveryObserverHearsOnceOfEachChangeWithItsKind)
{
    CDocument doc;
    Recorder a, b;
    doc.AddObserver(&a);
    doc.AddObserver(&b);
    doc.AddObserver(&a);   // added once only
    doc.UpdateAllViews();
    doc.SetModifiedFlag(true);
    doc.SetModifiedFlag(true);   // no change, no notice
    doc.SetPathName("/games/one.krv");
    doc.SetTitle("one.krv");   // the same title: no notice
    doc.ClearPathName();
    doc.ClearPathName();
    EXPECT_EQ(a.notices, (Notices{DocChange::Position, DocChange::Modified, DocChange::PathTitle, DocChange::PathTitle}));
    EXPECT_EQ(b.notices, a.notices);
    doc.RemoveObserver(&b);
    doc.UpdateAllViews(DocChange::Record);
    EXPECT_EQ(a.notices.size(), 5U);
    EXPECT_EQ(b.notices.size(), 4U);
}

TEST(Document, ObserverMayDetachItselfOrAnotherWhileBeingTold)
{
    CDocument doc;
    struct Leaving : CDocumentObserver
    {
        CDocument* doc = nullptr;
        CDocumentObserver* other = nullptr;
        void OnDocumentChanged(DocChange) override
        {
            doc->RemoveObserver(this);
            doc->RemoveObserver(other);
        }
    } leaving;
    Recorder gone, after;
    leaving.doc = &doc;
    leaving.other = &gone;
    doc.AddObserver(&leaving);
    doc.AddObserver(&gone);
    doc.AddObserver(&after);
    doc.UpdateAllViews();
    EXPECT_TRUE(gone.notices.empty());   // left before its turn: not told
    EXPECT_EQ(after.notices.size(), 1U);
    EXPECT_EQ(doc.GetObservers(), std::vector<CDocumentObserver*>{&after});
}

TEST(Document, BatchGathersNestedNoticesIntoOne)
{
    CDocument doc;
    Recorder a;
    doc.AddObserver(&a);
    {
        const CDocument::CChangeBatch outer(doc);
        doc.UpdateAllViews(DocChange::Position);
        {
            const CDocument::CChangeBatch inner(doc);
            doc.SetModifiedFlag(true);
        }
        EXPECT_TRUE(a.notices.empty());   // told when the outermost batch ends
        doc.UpdateAllViews(DocChange::Record);
    }
    EXPECT_EQ(a.notices, (Notices{DocChange::Position | DocChange::Modified | DocChange::Record}));
    {
        const CDocument::CChangeBatch nothing(doc);
    }
    EXPECT_EQ(a.notices.size(), 1U);   // a batch without changes tells no one
}

TEST(Document, BatchLeftByAnExceptionStillTellsWhatChanged)
{
    CDocument doc;
    Recorder a;
    doc.AddObserver(&a);
    try {
        const CDocument::CChangeBatch batch(doc);
        doc.UpdateAllViews(DocChange::Record);
        throw std::runtime_error("part way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(a.notices, (Notices{DocChange::Record}));
}

TEST(Document, NewDocumentDeletesContentsAndClearsPathAndFlagInOneNotice)
{
    TracingDoc doc;
    doc.SetPathName("/games/opening one.krv");
    EXPECT_EQ(doc.GetTitle(), "opening one.krv");
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.IsModified());
    Recorder a;
    doc.AddObserver(&a);
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.deletes, 1);
    EXPECT_TRUE(doc.GetPathName().empty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(a.notices, (Notices{DocChange::All}));
}

TEST(Document, InitialUpdateReachesEveryObserverThenOneNoticeOfEverything)
{
    CDocument doc;
    std::vector<std::string> log;
    Recorder a, b;
    a.log = b.log = &log;
    a.name = "a";
    b.name = "b";
    doc.AddObserver(&a);
    doc.AddObserver(&b);
    doc.SendInitialUpdate();
    EXPECT_EQ(log, (std::vector<std::string>{"a initial", "b initial", "a changed", "b changed"}));
    EXPECT_EQ(a.notices, (Notices{DocChange::All}));
}

} // namespace
