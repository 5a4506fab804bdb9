// libFuzzer entry: any bytes as a game record file, then replay.
#include "RecordLoadCheck.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    const std::string err = LoadAndReplayRecord(pData, nSize);
    if (!err.empty()) {
        std::fprintf(stderr, "record check failed: %s\n", err.c_str());
        std::abort();
    }
    return 0;
}
