#pragma once

#include <QString>

#include <string>
#include <string_view>

// File names are bytes; Qt holds them as text. These two carry a name across
// without losing a byte: valid UTF-8 becomes its characters, and each byte
// that is not part of valid UTF-8 becomes the lone surrogate U+DC00 + byte
// (U+DC80..U+DCFF), which no valid name decodes to. Every conversion between
// a path and a QString goes through them.
QString PathToQString(std::string_view bytes);
// The bytes back; a lone surrogate outside U+DC80..U+DCFF (typed, never
// decoded) becomes U+FFFD.
std::string QStringToPath(QStringView text);

// The name as a person reads it: each byte that is not UTF-8 shows as U+FFFD.
QString PathForDisplay(const QString& strPath);

// The stand-in for a byte that is not part of valid UTF-8, and back (-1 for
// any other character).
constexpr char16_t kFirstEscapedByte = 0xDC80;
constexpr char16_t kLastEscapedByte = 0xDCFF;
inline char16_t EscapedByte(unsigned char byte)
{
    return static_cast<char16_t>(0xDC00 + byte);
}
inline int ByteOfEscape(char16_t c)
{
    return c >= kFirstEscapedByte && c <= kLastEscapedByte ? c - 0xDC00 : -1;
}
