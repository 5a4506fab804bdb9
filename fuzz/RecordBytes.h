#pragma once

#include "model/KarvoDoc.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Bytes into the document as opening a file does (0 bytes are not read and give an
// empty record); false when the loader refuses them.
bool LoadRecord(CKarvoDoc& doc, const void* pData, std::size_t nSize);

// The document's record file, as saving writes it.
std::vector<std::uint8_t> SaveRecord(CKarvoDoc& doc);
