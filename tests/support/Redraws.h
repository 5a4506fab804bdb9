#pragma once

#include "framework/core/Document.h"

// What a view redraws for: the position or the record changed (the modified
// flag, the path and the title are not drawn).
inline bool RedrawsFor(DocChange changes)
{
    return Any(changes, DocChange::Position | DocChange::Record);
}
