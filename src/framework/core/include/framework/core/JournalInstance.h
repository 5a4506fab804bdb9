#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

// The folder of a program's journals: $XDG_STATE_HOME/<name> when that is an
// absolute path, else ~/.local/state/<name>; empty when neither is known.
std::string JournalFolderFor(const std::string& strProgramName);

// One running program's claim in the journal folder: a name of its own and a
// lock held while the claim lives, so that no other start takes its journal.
// The journal is "<name>.krvj" and the lock "<name>.lock" beside it; a killed
// program's lock ends with it, and its journal is left to be claimed.
class CJournalInstance
{
public:
    // A new name in the folder (which is made when missing), locked. No value
    // when the folder cannot be made or written.
    static std::optional<CJournalInstance> Create(const std::string& strFolder);
    // The journals of programs that are gone, newest first, each claimed. Lock
    // files left without a journal are removed on the way.
    static std::vector<CJournalInstance> ClaimOrphans(const std::string& strFolder);

    CJournalInstance(CJournalInstance&& other) noexcept;
    CJournalInstance& operator=(CJournalInstance&& other) noexcept;
    CJournalInstance(const CJournalInstance&) = delete;
    CJournalInstance& operator=(const CJournalInstance&) = delete;
    // Lets the lock go and leaves both files: the state a killed program leaves.
    ~CJournalInstance();

    const std::string& JournalPath() const { return m_strJournal; }
    // The journal's bytes; no value when it cannot be read.
    std::optional<std::vector<std::uint8_t>> ReadJournal() const;
    // Removes the journal (gone already is fine); false when it stays.
    bool RemoveJournal() const;
    // The journal and the lock removed, the claim ended.
    void Discard();
    // The journal renamed aside (to "<name>.krvj.unreadable"), never deleted; the claim ended.
    void SetAside();

private:
    CJournalInstance(std::string strFolder, std::string strName, int fdLock);
    static std::optional<CJournalInstance> Claim(const std::string& strFolder, const std::string& strName);
    void End(bool bRemoveLock) noexcept;

    std::string m_strFolder;
    std::string m_strName;
    std::string m_strJournal;
    int m_fdLock = -1;
    struct timespec m_modified {};   // the journal's, for the order of offers
};
