#pragma once

// A fresh folder for a benchmark's files, beside the recovery copies' own
// ($XDG_STATE_HOME, else ~/.local/state): on the file system games and copies
// live on, not a memory one; /tmp when that cannot be made. Empty when no
// folder could be made at all.
#include "framework/core/JournalInstance.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

inline std::string FreshBenchFolder(const std::string& strName)
{
    const std::string state = JournalFolderFor("Karvo");
    std::string base = state.empty() ? std::string() : std::filesystem::path(state).parent_path().string();
    std::error_code ec;
    if (base.empty() || (!std::filesystem::create_directories(base, ec) && ec))
        base = "/tmp";
    std::string tmpl = base + "/karvo-" + strName + "-bench-XXXXXX";
    if (!::mkdtemp(tmpl.data()))
        return {};
    return tmpl;
}
