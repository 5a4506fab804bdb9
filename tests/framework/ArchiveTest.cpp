#include "framework/core/StandardTexts.h"
#include "framework/core/Archive.h"
#include "framework/core/FileException.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <numeric>

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(Archive, ValuesAreLittleEndianWhateverTheHost)
{
    CMemoryStream out;
    {
        CArchive ar(out, CArchive::store);
        ar << std::uint16_t(0xFFFE) << std::uint32_t(0x00011170) << std::int32_t(-2);
        EXPECT_TRUE(out.Data().empty());   // buffered until flushed
        ar.Close();
    }
    EXPECT_EQ(out.Data(), (Bytes{0xFE, 0xFF, 0x70, 0x11, 0x01, 0x00, 0xFE, 0xFF, 0xFF, 0xFF}));

    CMemoryStream in(out.Data().data(), out.Data().size());
    CArchive ar(in, CArchive::load);
    std::uint16_t w = 0;
    std::uint32_t dw = 0;
    std::int32_t n = 0;
    ar >> w >> dw >> n;
    EXPECT_EQ(w, 0xFFFE);
    EXPECT_EQ(dw, 0x00011170u);
    EXPECT_EQ(n, -2);
    EXPECT_EQ(ar.BytesLeft(), 0u);
}

// Blocks larger than the buffer go to the stream as they are; whatever was
// buffered before them still comes first.
TEST(Archive, WritesOfAnySizeKeepTheirOrder)
{
    for (const std::size_t nBlock : {std::size_t{7}, std::size_t{8190}, std::size_t{8192}, std::size_t{20000}}) {
        Bytes block(nBlock);
        std::iota(block.begin(), block.end(), std::uint8_t{1});
        CMemoryStream out;
        CArchive ar(out, CArchive::store);
        ar << std::uint16_t(0xA1B2);
        ar.Write(block.data(), block.size());
        ar << std::uint32_t(0xC3D4E5F6);
        ar.Close();
        Bytes want{0xB2, 0xA1};
        want.insert(want.end(), block.begin(), block.end());
        want.insert(want.end(), {0xF6, 0xE5, 0xD4, 0xC3});
        EXPECT_EQ(out.Data(), want) << nBlock;
    }
}

TEST(Archive, AValueCutShortIsAnEndOfFileError)
{
    const Bytes three = {1, 2, 3};
    CMemoryStream in(three.data(), three.size());
    CArchive ar(in, CArchive::load);
    std::uint16_t w = 0;
    ar >> w;
    std::uint32_t dw = 0;
    try {
        ar >> dw;
        FAIL() << "no error";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        EXPECT_EQ(LoadString(e.MessageId()), "非预期的文件格式。");
    }
}

TEST(Archive, RawBytesCrossTheBufferAndStopAtTheEnd)
{
    Bytes data(20000);
    std::iota(data.begin(), data.end(), 0);
    CMemoryStream out;
    CArchive store(out, CArchive::store);
    store.Write(data.data(), 3);
    store.Write(data.data() + 3, data.size() - 3);
    store.Flush();
    ASSERT_EQ(out.Data(), data);

    CMemoryStream in(data.data(), data.size());
    CArchive ar(in, CArchive::load);
    Bytes got(data.size() + 100);
    std::size_t pos = 0;
    for (std::size_t chunk : {5u, 8192u, 1u, 9000u, 10000u}) {
        const std::size_t k = ar.Read(got.data() + pos, chunk);
        pos += k;
        EXPECT_EQ(ar.BytesLeft(), data.size() - pos);
    }
    EXPECT_EQ(pos, data.size());
    got.resize(pos);
    EXPECT_EQ(got, data);
}

TEST(FileException, EveryCauseHasItsTextWithTheFullPath)
{
    struct Case
    {
        int err;
        const char* text;
    } cases[] = {
        {ENOENT, "没有找到 /d/g.krv。"},
        {ENAMETOOLONG, "/d/g.krv 中包含无效的路径。"},
        {ENOTDIR, "/d/g.krv 中包含无效的路径。"},
        {EMFILE, "无法打开 /d/g.krv 因为太多文件已被打开。"},
        {ENFILE, "无法打开 /d/g.krv 因为太多文件已被打开。"},
        {EACCES, "对 /d/g.krv 的存取被拒绝。"},
        {EPERM, "对 /d/g.krv 的存取被拒绝。"},
        {EROFS, "对 /d/g.krv 的存取被拒绝。"},
        {EISDIR, "对 /d/g.krv 的存取被拒绝。"},
        {EBADF, "一个无效的文件柄与 /d/g.krv 相关联。"},
        {EMLINK, "该目录已满，无法创建 /d/g.krv。"},
        {EIO, "在存取 /d/g.krv 时一个硬件输入/输出错误被报告。"},
        {EBUSY, "在存取 /d/g.krv 时发生共享违例。"},
        {ENOLCK, "在存取 /d/g.krv 时发生锁违例。"},
        {ENOSPC, "在存取 /d/g.krv 时磁盘已满。"},
        {EDQUOT, "在存取 /d/g.krv 时磁盘已满。"},
        {EFBIG, "在存取 /d/g.krv 时磁盘已满。"},
        {EINVAL, "在对 /d/g.krv 进行访问时发生了一个不明错误。"},
        {ECONNRESET, "在对 /d/g.krv 进行访问时发生了一个不明错误。"},
    };
    for (const Case& c : cases) {
        const CFileException e = CFileException::FromErrno(c.err, "/d/g.krv");
        EXPECT_EQ(e.GetErrorMessage(), c.text) << c.err;
        EXPECT_EQ(e.m_lOsError, c.err);
    }
    // Hostile counts are not a format error but a failed load.
    EXPECT_EQ(LoadString(CArchiveException(CArchiveException::badCount).MessageId()), "打开文档失败。");
}

} // namespace
