#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Reads bytes as one line arriving on the shell channel (UTF-8, as the channel
// decodes it) and checks what must hold for any accepted command: an absolute
// file, a printer for printto, and a formatted form that is one line and reads
// back as the same command. Returns what went wrong, or empty.
std::string CheckShellMessage(const std::uint8_t* pData, std::size_t nSize);

// Builds a command from bytes (the kind from the first byte, the texts from the
// NUL-separated rest, taken as file name bytes) and checks that each part's
// bytes come back from its string and that its formatted form, sent as one
// line, reads back as the same command. Returns what went wrong, or empty.
std::string CheckShellCommandRoundTrip(const std::uint8_t* pData, std::size_t nSize);
