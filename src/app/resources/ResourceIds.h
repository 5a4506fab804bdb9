#pragma once

// Resource identifiers: pictures, menus, dialogs and the document template.
namespace Res {
constexpr unsigned MainFrame = 128;   // menu, accelerators, tool bar, icon, document string
constexpr unsigned AboutBox = 100;
}
