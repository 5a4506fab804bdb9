#pragma once

#include <string>

// The path made absolute (from the working folder) and lexically normal: no
// "." or ".." parts, no doubled slashes. Nothing is looked up on disk.
std::string FullPathOf(const std::string& strPath);

// The last part of a path, and the folder before it ("." for a bare name).
inline std::string FileNameOf(const std::string& strPath)
{
    const auto slash = strPath.find_last_of('/');
    return slash == std::string::npos ? strPath : strPath.substr(slash + 1);
}

inline std::string FolderOf(const std::string& strPath)
{
    const auto slash = strPath.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : strPath.substr(0, slash);
}
