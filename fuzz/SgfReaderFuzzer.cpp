// libFuzzer entry: any bytes as an SGF file.
#include "SgfReadCheck.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    const std::string err = CheckSgfInput(pData, nSize);
    if (!err.empty()) {
        std::fprintf(stderr, "SGF check failed: %s\n", err.c_str());
        std::abort();
    }
    return 0;
}
