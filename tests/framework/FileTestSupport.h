#pragma once

// Helpers for tests that open and save real files: a scripted user, a private
// temporary folder and byte-level file access.
#include "framework/core/Archive.h"
#include "framework/core/Document.h"
#include "framework/core/UserInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// Answers from queues (Cancel and no file when a queue runs dry) and remembers
// everything it was asked to show. Installed for its lifetime.
struct ScriptedUI : CUserInterface
{
    std::deque<PromptAnswer> answers;
    std::deque<std::optional<std::string>> openChoices;
    std::deque<std::optional<std::string>> saveChoices;
    std::deque<PromptAnswer> yesNoAnswers;           // Cancel (no answer) when dry
    std::deque<std::optional<int>> moveNumbers;      // cancelled when dry
    std::vector<std::string> questions;              // the Yes/No questions asked
    std::vector<std::pair<int, int>> moveRanges;     // proposed move and maximum of each ask
    std::vector<std::string> messages;
    std::vector<std::string> prompts;
    std::vector<std::string> proposedNames;

    ScriptedUI() { m_pPrevious = SetUserInterface(this); }
    ~ScriptedUI() override { SetUserInterface(m_pPrevious); }

    void ShowMessage(const std::string& s) override { messages.push_back(s); }
    PromptAnswer AskYesNoCancel(const std::string& s) override
    {
        prompts.push_back(s);
        return Pop(answers, PromptAnswer::Cancel);
    }
    PromptAnswer AskYesNo(const std::string& s) override
    {
        questions.push_back(s);
        return Pop(yesNoAnswers, PromptAnswer::Cancel);
    }
    std::optional<int> AskMoveNumber(int nCurrent, int nMax) override
    {
        moveRanges.emplace_back(nCurrent, nMax);
        return Pop(moveNumbers, std::nullopt);
    }
    std::optional<std::string> ChooseFileToOpen() override { return Pop(openChoices, std::nullopt); }
    std::optional<std::string> ChooseFileToSave(const std::string& proposed) override
    {
        proposedNames.push_back(proposed);
        return Pop(saveChoices, std::nullopt);
    }

private:
    template <class T, class D>
    static T Pop(std::deque<T>& q, D fallback)
    {
        if (q.empty())
            return T(fallback);
        T v = q.front();
        q.pop_front();
        return v;
    }
    CUserInterface* m_pPrevious = nullptr;
};

// A fresh folder, removed with everything in it at the end.
struct TempDir
{
    std::filesystem::path path;
    TempDir()
    {
        const char* base = std::getenv("TMPDIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/karvo-test-XXXXXX";
        if (!::mkdtemp(tmpl.data()))
            throw std::runtime_error("mkdtemp failed");
        path = tmpl;
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
    std::vector<std::string> Names() const;
};

// Names in a folder, sorted.
inline std::vector<std::string> NamesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

inline std::vector<std::string> TempDir::Names() const
{
    return NamesIn(path);
}

inline Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

// A document that is just its bytes.
struct BytesDoc : CDocument
{
    Bytes contents;
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar.Write(contents.data(), contents.size());
    }
};

inline Bytes Pattern(std::size_t n, std::uint8_t seed)
{
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(seed + i * 7 + (i >> 8));
    return b;
}
