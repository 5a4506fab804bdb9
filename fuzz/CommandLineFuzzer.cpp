// libFuzzer entry: any bytes as the program's command line.
#include "CommandLineCheck.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    const std::string err = CheckCommandLine(pData, nSize);
    if (!err.empty()) {
        std::fprintf(stderr, "command line check failed: %s\n", err.c_str());
        std::abort();
    }
    return 0;
}
