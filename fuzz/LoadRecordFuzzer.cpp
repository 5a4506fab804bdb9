// libFuzzer entry: any bytes as a game record file, then the bytes after its
// entries as play against the reference.
#include "RecordLoadCheck.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    const std::string err = LoadAndPlayRecord(pData, nSize, kFuzzedMissingEntries);
    if (!err.empty()) {
        std::fprintf(stderr, "record check failed: %s\n", err.c_str());
        std::abort();
    }
    return 0;
}
