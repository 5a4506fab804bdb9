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
//
// The folder is used only when it, and the state folder it is in, belong to
// the running user and nobody else may write to them; every file in it is
// reached through the folder's descriptor and never through a link, and files
// of another user are left alone. What Karvo makes there is its user's alone
// whatever the umask: the folder 0700, the files 0600.
class CJournalInstance
{
public:
    // A new name in the folder (which is made when missing), locked. No value
    // when the folder cannot be made or written, or is not private.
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
    // Whether anything stands at the journal's name.
    bool HasJournal() const;
    // The journal's bytes; no value when it cannot be read.
    std::optional<std::vector<std::uint8_t>> ReadJournal() const;
    // Removes the journal (gone already is fine); false when it stays.
    bool RemoveJournal() const;
    // The journal and the lock removed, the claim ended.
    void Discard();
    // The journal renamed aside (to "<name>.krvj.unreadable"), never deleted; the claim ended.
    void SetAside();

    // A new, empty file for the journal's next contents (0600), not yet under
    // its name; -1 with errno when it cannot be made.
    int OpenReplacement();
    // The replacement, written and on disk, takes the journal's name (a link
    // found there is replaced, its target left as it was).
    bool PutReplacementInPlace();
    // The replacement given up.
    void DropReplacement() noexcept;
    // Whether the journal's name leads to the file open at fd.
    bool IsJournal(int fd) const;

private:
    CJournalInstance(int fdFolder, std::string strFolder, std::string strName, int fdLock);
    static std::optional<CJournalInstance> Claim(int fdFolder, const std::string& strFolder, const std::string& strName);
    void End(bool bRemoveLock) noexcept;
    std::string FileName(const char* pszSuffix) const { return m_strName + pszSuffix; }

    int m_fdFolder = -1;
    std::string m_strFolder;
    std::string m_strName;
    std::string m_strJournal;
    int m_fdLock = -1;
    struct timespec m_modified {};   // the journal's, for the order of offers
};
