#pragma once

#include <QKeyCombination>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

class CKarvoDoc;

// The command set as the window presents it. Each command is one row: its
// identifier, where its menu item sits, the item's text, its accelerator
// keys, its prompt and its tool tip. The frame builds its menus, buttons and
// keys from these rows and the tool bar's layout alone.

// The popups of the menu bar, from left to right.
enum class MenuPopup : std::uint8_t { None, File, Edit, View, Play, Replay, Setup, Capture, Help };

struct CCommandRow
{
    unsigned nID;
    MenuPopup menu;          // the popup of its item, which lists its rows in table order; None: no item
    bool bGroupStart;        // a separator above its item
    const char* pszLabel;    // the label, a tab, the key text shown at the right; & marks the mnemonic
    std::array<QKeyCombination, 2> keys;   // in the accelerator table's order; Qt::Key_unknown: none
    const char* pszPrompt;   // in the status bar while it is highlighted; "" for none
    const char* pszTooltip;  // on its button; "" for none
};

// One menu item; an identifier of 0 is a separator.
struct CMenuItem
{
    unsigned nID;
    const char* pszText;
};

struct CMenuPopup
{
    const char* pszTitle;
    std::span<const CMenuItem> items;
};

// Every command, one row each.
std::span<const CCommandRow> CommandRows();
// The row of nID; null when it has none.
const CCommandRow* FindCommandRow(unsigned nID);

// The menu bar as the rows place it, popups from left to right.
std::span<const CMenuPopup> MenuTree();
// The tool bar from left to right; 0 is a separator. Button k (counting buttons
// only, from 0) shows image k of the tool-bar bitmap.
std::span<const unsigned> ToolBarLayout();

// The document's part on the command route: what it can do decides the
// navigation commands (step back and go to start, step forward and go to end)
// and Save. No answer for any other command.
std::optional<bool> DocumentCommandEnabled(const CKarvoDoc& doc, unsigned nID);

// The command's prompt; empty when it has none.
QString CommandPrompt(unsigned nID);
// The command's tool tip; empty when it has none.
QString CommandTooltip(unsigned nID);
