#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

// How many missing entries the fuzzer lets a record claim. A record cut short by
// thousands costs its whole length in every replay and teaches nothing new; the
// record tests cover the loader's full allowance.
constexpr std::uint64_t kFuzzedMissingEntries = 64;

// Loads bytes as a game record file and checks the record against a plain reading
// of the format: refused exactly when the count cannot be held, otherwise the
// file's entries with zeros where the data ends, saved and read back the same.
// The bytes after the record's last entry, which the format ignores, are then a
// script played on the opened game against the reference (PlayAgainstReference.h).
// A count claiming more than nMaxMissing entries beyond the data is not loaded at
// all: the check passes at once. Returns what went wrong, or empty.
std::string LoadAndPlayRecord(const std::uint8_t* pData, std::size_t nSize,
                              std::uint64_t nMaxMissing = std::numeric_limits<std::uint64_t>::max());
