#include "framework/core/PathNames.h"

#include <filesystem>
#include <system_error>

std::string FullPathOf(const std::string& strPath)
{
    namespace fs = std::filesystem;
    fs::path path(strPath);
    if (path.is_relative()) {
        std::error_code ec;
        const fs::path cwd = fs::current_path(ec);
        if (!ec)
            path = cwd / path;
    }
    std::string full = path.lexically_normal().string();
    // A folder's trailing slash is not part of its name ("/" itself keeps it).
    if (full.size() > 1 && full.back() == '/')
        full.pop_back();
    return full;
}
