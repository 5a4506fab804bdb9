#pragma once

#include "framework/core/StandardTexts.h"

#include <QString>

#include <string_view>

// Our UTF-8 texts as Qt strings.
inline QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A string-table entry as a Qt string.
inline QString LoadQString(unsigned nID)
{
    return FromUtf8(LoadString(nID));
}
