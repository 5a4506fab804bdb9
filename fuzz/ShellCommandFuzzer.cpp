// libFuzzer entry: any bytes as a line on the shell channel, and as the parts
// of a command to send on it.
#include "ShellCommandCheck.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    for (const std::string& err : {CheckShellMessage(pData, nSize), CheckShellCommandRoundTrip(pData, nSize)}) {
        if (!err.empty()) {
            std::fprintf(stderr, "shell command check failed: %s\n", err.c_str());
            std::abort();
        }
    }
    return 0;
}
