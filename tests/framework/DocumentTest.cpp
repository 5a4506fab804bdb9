#include "framework/core/Document.h"

#include <gtest/gtest.h>

namespace {

struct CountingView : CDocumentView
{
    int updates = 0;
    CDocumentView* lastSender = nullptr;
    long lastHint = -1;
    void OnUpdate(CDocumentView* pSender, long lHint) override
    {
        ++updates;
        lastSender = pSender;
        lastHint = lHint;
    }
};

struct TracingDoc : CDocument
{
    int deletes = 0;
    void DeleteContents() override { ++deletes; }
};

TEST(Document, UpdateAllViewsTellsEveryViewButTheSender)
{
    CDocument doc;
    CountingView a, b;
    doc.AddView(&a);
    doc.AddView(&b);
    doc.AddView(&a);   // added once only
    doc.UpdateAllViews();
    EXPECT_EQ(a.updates, 1);
    EXPECT_EQ(b.updates, 1);
    doc.UpdateAllViews(&a, 7);
    EXPECT_EQ(a.updates, 1);
    EXPECT_EQ(b.updates, 2);
    EXPECT_EQ(b.lastSender, &a);
    EXPECT_EQ(b.lastHint, 7);
    doc.RemoveView(&b);
    doc.UpdateAllViews();
    EXPECT_EQ(b.updates, 2);
    EXPECT_EQ(a.updates, 2);
}

TEST(Document, ViewMayDetachWhileBeingTold)
{
    CDocument doc;
    struct Leaving : CDocumentView
    {
        CDocument* doc = nullptr;
        void OnUpdate(CDocumentView*, long) override { doc->RemoveView(this); }
    } leaving;
    leaving.doc = &doc;
    CountingView after;
    doc.AddView(&leaving);
    doc.AddView(&after);
    doc.UpdateAllViews();
    EXPECT_EQ(after.updates, 1);
    EXPECT_EQ(doc.GetViews().size(), 1U);
}

TEST(Document, NewDocumentDeletesContentsAndClearsPathAndFlag)
{
    TracingDoc doc;
    doc.SetPathName("/games/opening one.krv");
    EXPECT_EQ(doc.GetTitle(), "opening one.krv");
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.deletes, 1);
    EXPECT_TRUE(doc.GetPathName().empty());
    EXPECT_FALSE(doc.IsModified());
}

} // namespace

namespace {

TEST(Document, InitialUpdateReachesEveryView)
{
    CDocument doc;
    CountingView a, b;
    doc.AddView(&a);
    doc.AddView(&b);
    doc.SendInitialUpdate();
    EXPECT_EQ(a.updates, 1);
    EXPECT_EQ(b.updates, 1);
    EXPECT_EQ(a.lastSender, nullptr);
}

} // namespace
