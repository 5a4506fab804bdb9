// libFuzzer entry: any bytes as a recovery journal. What reads as a content
// is a content a journal can hold: written whole, it reads back the same, and
// a change appended to the bytes read applies as a change does.
#include "framework/core/JournalFile.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* pszWhat)
{
    std::fprintf(stderr, "journal check failed: %s\n", pszWhat);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    std::optional<CJournalContent> content = DecodeJournal(pData, nSize);
    if (!content)
        return 0;
    content->bWholeDocument = false;   // an earlier journal is written anew in the present form
    if (DecodeJournal(JournalBytesOf(*content)) != content)
        Fail("the content written whole reads back otherwise");
    // Whatever followed the last whole block, a block of its own after the
    // whole content applies.
    const std::uint64_t nCut = content->body.size() / 2;
    const std::uint8_t added[3] = {1, 2, 3};
    std::vector<std::uint8_t> bytes = JournalBytesOf(*content);
    const std::vector<std::uint8_t> block = JournalChangeBytes(nCut, added, sizeof added, nCut + sizeof added);
    bytes.insert(bytes.end(), block.begin(), block.end());
    CJournalContent want = *content;
    want.body.resize(nCut);
    want.body.insert(want.body.end(), added, added + sizeof added);
    if (DecodeJournal(bytes) != want)
        Fail("an appended change does not apply");
    return 0;
}
