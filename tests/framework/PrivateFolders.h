#pragma once

// Settings, data, cache and state folders of a test run's own, set before the
// application exists and removed at the end: Qt's file dialogs note the folders
// they visit in the user's configuration, registration writes the user's data
// folder, and a test run must leave the user's files as they were.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class CPrivateFolders
{
public:
    CPrivateFolders()
    {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "karvo-test-home-XXXXXX").string();
        if (!::mkdtemp(strTemplate.data())) {
            std::perror("karvo tests: no private folders");
            std::exit(2);
        }
        m_root = strTemplate;
        for (const char* szVar : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
            const std::filesystem::path folder = m_root / szVar;
            std::filesystem::create_directory(folder);
            setenv(szVar, folder.c_str(), 1);
        }
    }
    ~CPrivateFolders()
    {
        std::error_code ignored;
        if (!m_root.empty())
            std::filesystem::remove_all(m_root, ignored);
    }
    CPrivateFolders(const CPrivateFolders&) = delete;
    CPrivateFolders& operator=(const CPrivateFolders&) = delete;

private:
    std::filesystem::path m_root;
};
