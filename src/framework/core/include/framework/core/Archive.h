#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Where an archive's bytes come from or go to. Read and Write throw
// CFileException on an error of the file underneath.
class CByteStream
{
public:
    virtual ~CByteStream() = default;
    // Up to n bytes; fewer only at the end of the data.
    virtual std::size_t Read(void* pBuf, std::size_t n) = 0;
    // All n bytes, or throws.
    virtual void Write(const void* pBuf, std::size_t n) = 0;
    // Bytes not read yet (what a reader may still expect to get).
    virtual std::uint64_t BytesLeft() const = 0;
};

// Bytes in memory: the source of the fuzz harness and the sink of tests.
class CMemoryStream final : public CByteStream
{
public:
    CMemoryStream() = default;
    CMemoryStream(const void* pData, std::size_t n);

    std::size_t Read(void* pBuf, std::size_t n) override;
    void Write(const void* pBuf, std::size_t n) override;
    std::uint64_t BytesLeft() const override { return m_data.size() - m_nPos; }

    const std::vector<std::uint8_t>& Data() const { return m_data; }
    // Hands the bytes over, leaving the stream empty.
    std::vector<std::uint8_t> TakeData()
    {
        m_nPos = 0;
        return std::move(m_data);
    }

private:
    std::vector<std::uint8_t> m_data;
    std::size_t m_nPos = 0;
};

// Little-endian values over a byte stream, one direction per archive. Buffered:
// a storing archive must be flushed (Flush or Close) before the stream is done.
class CArchive
{
public:
    enum Mode { load, store };

    CArchive(CByteStream& stream, Mode mode) : m_stream(stream), m_mode(mode) {}
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }

    CArchive& operator<<(std::uint16_t w);
    CArchive& operator<<(std::uint32_t dw);
    CArchive& operator<<(std::int32_t n);
    // A value cut short by the end of the data throws CArchiveException::endOfFile.
    CArchive& operator>>(std::uint16_t& w);
    CArchive& operator>>(std::uint32_t& dw);
    CArchive& operator>>(std::int32_t& n);

    // Raw bytes: up to n, fewer only at the end of the data.
    std::size_t Read(void* pBuf, std::size_t n);
    void Write(const void* pBuf, std::size_t n);
    // Bytes a loading archive may still deliver.
    std::uint64_t BytesLeft() const { return (m_nEnd - m_nPos) + m_stream.BytesLeft(); }

    void Flush();
    void Close() { Flush(); }

private:
    void ReadExactly(std::uint8_t* pBytes, std::size_t n);

    CByteStream& m_stream;
    Mode m_mode;
    std::array<std::uint8_t, 8192> m_buffer{};
    std::size_t m_nPos = 0;   // next byte to read, or bytes waiting to be written
    std::size_t m_nEnd = 0;   // end of the bytes read ahead
};

// Little-endian encoding, independent of the host.
constexpr std::uint32_t DecodeLE32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
constexpr void EncodeLE32(std::uint32_t v, std::uint8_t* p)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
    p[2] = std::uint8_t(v >> 16);
    p[3] = std::uint8_t(v >> 24);
}
