#pragma once

#include <exception>
#include <string>

// A file could not be opened, created, read or written. Carries the cause, the
// system's error number and the full path, which the message names.
class CFileException : public std::exception
{
public:
    enum Cause {
        generic,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        directoryFull,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
    };

    CFileException(Cause cause, int nOsError, std::string strFileName);
    // From an errno value, the cause chosen by CauseFromErrno.
    static CFileException FromErrno(int nErrno, std::string strFileName);
    // The same for an error got at that path, which is looked at: a file not
    // found because its folder is missing is a bad path.
    static CFileException FromErrnoAt(int nErrno, std::string strFileName);
    static Cause CauseFromErrno(int nErrno);

    Cause m_cause;
    int m_lOsError;
    std::string m_strFileName;

    // String table identifier of the text for this cause.
    unsigned MessageId() const;
    // The text for the user, with the path filled in.
    std::string GetErrorMessage() const;
    const char* what() const noexcept override { return "file error"; }
};

// The data of a file is not what a reader expects.
class CArchiveException : public std::exception
{
public:
    enum Cause {
        endOfFile,   // the file ends inside a value that must be there
        badCount,    // a count beyond the longest record the program takes
    };

    explicit CArchiveException(Cause cause) : m_cause(cause) {}
    Cause m_cause;

    unsigned MessageId() const;
    const char* what() const noexcept override { return "archive error"; }
};
