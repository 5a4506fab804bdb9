#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Loads bytes as a game record file, replays the record and checks what must
// hold for any input: bounded record, no cell or field beyond the grid touched,
// and a saved copy that reads back the same. Returns what went wrong, or empty.
std::string LoadAndReplayRecord(const std::uint8_t* pData, std::size_t nSize);
