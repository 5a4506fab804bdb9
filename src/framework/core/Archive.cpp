#include "framework/core/Archive.h"

#include "framework/core/FileException.h"

#include <algorithm>
#include <cstring>

CMemoryStream::CMemoryStream(const void* pData, std::size_t n)
    : m_data(static_cast<const std::uint8_t*>(pData), static_cast<const std::uint8_t*>(pData) + n)
{
}

std::size_t CMemoryStream::Read(void* pBuf, std::size_t n)
{
    n = std::min(n, m_data.size() - m_nPos);
    if (n != 0)
        std::memcpy(pBuf, m_data.data() + m_nPos, n);
    m_nPos += n;
    return n;
}

void CMemoryStream::Write(const void* pBuf, std::size_t n)
{
    const auto* p = static_cast<const std::uint8_t*>(pBuf);
    m_data.insert(m_data.end(), p, p + n);
}

CArchive& CArchive::operator<<(std::uint16_t w)
{
    const std::uint8_t bytes[2] = {std::uint8_t(w), std::uint8_t(w >> 8)};
    Write(bytes, sizeof bytes);
    return *this;
}

CArchive& CArchive::operator<<(std::uint32_t dw)
{
    std::uint8_t bytes[4];
    EncodeLE32(dw, bytes);
    Write(bytes, sizeof bytes);
    return *this;
}

CArchive& CArchive::operator<<(std::int32_t n)
{
    return *this << static_cast<std::uint32_t>(n);
}

CArchive& CArchive::operator>>(std::uint16_t& w)
{
    std::uint8_t bytes[2];
    ReadExactly(bytes, sizeof bytes);
    w = std::uint16_t(bytes[0] | bytes[1] << 8);
    return *this;
}

CArchive& CArchive::operator>>(std::uint32_t& dw)
{
    std::uint8_t bytes[4];
    ReadExactly(bytes, sizeof bytes);
    dw = DecodeLE32(bytes);
    return *this;
}

CArchive& CArchive::operator>>(std::int32_t& n)
{
    std::uint32_t dw = 0;
    *this >> dw;
    n = static_cast<std::int32_t>(dw);
    return *this;
}

void CArchive::ReadExactly(std::uint8_t* pBytes, std::size_t n)
{
    if (Read(pBytes, n) != n)
        throw CArchiveException(CArchiveException::endOfFile);
}

std::size_t CArchive::Read(void* pBuf, std::size_t n)
{
    auto* out = static_cast<std::uint8_t*>(pBuf);
    std::size_t done = 0;
    while (done < n) {
        if (m_nPos == m_nEnd) {
            // Large reads go straight to the caller, small ones through the buffer.
            const std::size_t want = n - done;
            if (want >= m_buffer.size()) {
                const std::size_t got = m_stream.Read(out + done, want);
                done += got;
                if (got < want)
                    break;
                continue;
            }
            m_nPos = 0;
            m_nEnd = m_stream.Read(m_buffer.data(), m_buffer.size());
            if (m_nEnd == 0)
                break;
        }
        const std::size_t k = std::min(n - done, m_nEnd - m_nPos);
        std::memcpy(out + done, m_buffer.data() + m_nPos, k);
        m_nPos += k;
        done += k;
    }
    return done;
}

void CArchive::Write(const void* pBuf, std::size_t n)
{
    const auto* in = static_cast<const std::uint8_t*>(pBuf);
    // A block at least the buffer's size goes to the stream as it is, in one call.
    if (n >= m_buffer.size()) {
        Flush();
        m_stream.Write(in, n);
        return;
    }
    while (n != 0) {
        if (m_nPos == m_buffer.size())
            Flush();
        const std::size_t k = std::min(n, m_buffer.size() - m_nPos);
        std::memcpy(m_buffer.data() + m_nPos, in, k);
        m_nPos += k;
        in += k;
        n -= k;
    }
}

void CArchive::Flush()
{
    if (m_mode == store && m_nPos != 0) {
        const std::size_t n = m_nPos;
        m_nPos = 0;
        m_stream.Write(m_buffer.data(), n);
    }
}
