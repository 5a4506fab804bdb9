#pragma once

// Resource identifiers: pictures, menus, dialogs and the document template.
namespace Res {
constexpr unsigned MainFrame = 128;   // menu, accelerators, tool bar, icon, document string
constexpr unsigned AboutBox = 100;

// Pictures of the board view.
constexpr unsigned BmpWhite = 131;        // white stone, 30 x 30
constexpr unsigned BmpBlack = 133;        // black stone, 30 x 30
constexpr unsigned BmpThird = 134;        // third-colour stone, 30 x 30
constexpr unsigned BmpBoard = 135;        // the board, 620 x 620
constexpr unsigned BmpMask = 136;         // stone mask, 1 bit, 30 x 30
constexpr unsigned BmpBackground = 139;   // white background, 650 x 650
}
