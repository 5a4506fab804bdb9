#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Any bytes through the SGF reader: it refuses them or gives a record, and a
// record it gives goes out as Karvo's SGF and comes back the same. Returns
// what went wrong, or an empty string.
std::string CheckSgfInput(const std::uint8_t* pData, std::size_t nSize);
