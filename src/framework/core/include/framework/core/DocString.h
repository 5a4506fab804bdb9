#pragma once

#include <string_view>

// The fields of the document template's string (the program's string 128),
// in their order.
enum class DocField
{
    WindowTitle,
    DocName,
    FileNewName,
    FilterName,     // the file dialogs' filter, "Qipu Files(*.krv)"
    FilterExt,      // the record files' extension, ".krv"
    RegFileTypeId,
    RegFileTypeName,
};

// One field of the document string; empty when the string has fewer fields.
std::string_view GetDocString(DocField field);
