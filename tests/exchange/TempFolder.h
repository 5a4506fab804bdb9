#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

// A private folder for one test's files, removed with everything in it.
class CTempFolder
{
public:
    explicit CTempFolder(const char* prefix)
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (mkdtemp(tmpl.data()))
            m_path = tmpl;
    }
    ~CTempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};
