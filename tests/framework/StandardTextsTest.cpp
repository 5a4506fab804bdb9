#include "framework/core/DocString.h"
#include "framework/core/PathNames.h"
#include "framework/core/StandardTexts.h"

#include "resources/StringTable.h"

#include <gtest/gtest.h>

#include <filesystem>

// The program's table and the framework's never claim the same identifier, so
// a lookup cannot depend on which is asked first.
TEST(StandardTexts, NoIdentifierInBothTables)
{
    int nFramework = 0;
    for (unsigned id = 0; id <= 0xFFFF; ++id) {
        if (FindStandardText(id).empty())
            continue;
        ++nFramework;
        EXPECT_TRUE(FindProgramString(id).empty()) << id;
    }
    EXPECT_GT(nFramework, 0);
}

TEST(StandardTexts, LoadStringFindsEitherTableAndFormatsTheArgument)
{
    EXPECT_EQ(LoadString(Str::MsgOccupied), "禁手!");              // the program's
    EXPECT_EQ(LoadString(AfxStr::Untitled), "无标题");              // the framework's
    EXPECT_EQ(LoadString(57602), "关闭活动文档\n关闭");              // a prompt of a standard command the program leaves out
    EXPECT_TRUE(LoadString(4242).empty());
    EXPECT_EQ(FormatString(AfxStr::FileNotFound, "/g/a.krv"), "没有找到 /g/a.krv。");
    EXPECT_EQ(FormatString(AfxStr::FileNotFound, "%1"), "没有找到 %1。");   // not expanded again
}

TEST(DocString, EachFieldInItsPlace)
{
    EXPECT_EQ(GetDocString(DocField::WindowTitle), "Karvo");
    EXPECT_EQ(GetDocString(DocField::DocName), "");
    EXPECT_EQ(GetDocString(DocField::FilterName), "Qipu Files(*.krv)");
    EXPECT_EQ(GetDocString(DocField::FilterExt), ".krv");
    EXPECT_EQ(GetDocString(DocField::RegFileTypeName), "Karvo Document");
}

TEST(PathNames, FullPathIsAbsoluteAndLexicallyNormal)
{
    const std::string cwd = std::filesystem::current_path().string();
    const struct
    {
        const char* in;
        std::string out;
    } cases[] = {
        {"/g/a.krv", "/g/a.krv"},
        {"/g//x/../a.krv", "/g/a.krv"},
        {"/g/./a.krv", "/g/a.krv"},
        {"/g/", "/g"},
        {"/", "/"},
        {"a.krv", cwd + "/a.krv"},
        {"../a.krv", std::filesystem::path(cwd).parent_path().string() + "/a.krv"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FullPathOf(c.in), c.out) << c.in;
}
