#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Reads bytes as a command line (the first byte picks which paths exist, the
// rest is NUL-separated arguments) and checks what must hold for any of them:
// the same list always reads the same way, only its own "/" arguments are
// looked up on disk, every name it keeps is one of its arguments in order, the
// command agrees with the names, and a "--" that ends nothing changes nothing.
// Returns what went wrong, or empty.
std::string CheckCommandLine(const std::uint8_t* pData, std::size_t nSize);
