#pragma once

// The temporary files of a save: their names, the lock that marks one as being
// written, and the removal of those that a save killed half-way left behind.
// Private to the framework's saving.
#include <string>

namespace TemporaryFiles {

// ".<target name>.<pid>-<nonce>.tmp", the target's name cut (at a character
// boundary) so that the whole fits the folder's name limit.
std::string NameFor(const std::string& strFolder, const std::string& strTargetName, unsigned long nNonce);

enum class LockResult {
    Locked,       // ours while the descriptor (or a copy of it) stays open
    Unsupported,  // the file system has no locks: written unmarked
    Taken,        // someone else holds it: a clean-up is removing the file
};
// Marks the open temporary file as being written.
LockResult Lock(int fd);

// Removes the leftover temporary files of the target's name in the folder:
// only regular files of this user that nobody holds locked, so never one that
// a running save still writes. Failures are ignored: the save goes on.
void RemoveLeftovers(const std::string& strFolder, const std::string& strTargetName);

} // namespace TemporaryFiles
