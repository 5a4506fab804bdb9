#pragma once

#include <QKeyCombination>
#include <QString>

#include <optional>
#include <span>

class CKarvoDoc;

// The command set as the window presents it: the menu tree, the tool bar's
// buttons and the accelerator keys, all by command identifier. The frame builds
// its menus, buttons and keys from these tables alone; each command's prompt
// and tool tip come from its string.

// One menu item; an identifier of 0 is a separator.
struct CMenuItem
{
    unsigned nID;
    const char* pszText;   // the label, a tab, the key text shown at the right; & marks the mnemonic
};

struct CMenuPopup
{
    const char* pszTitle;
    std::span<const CMenuItem> items;
};

struct CAccelerator
{
    QKeyCombination keys;
    unsigned nID;
};

// The menu bar, popups from left to right.
std::span<const CMenuPopup> MenuTree();
// The tool bar from left to right; 0 is a separator. Button k (counting buttons
// only, from 0) shows image k of the tool-bar bitmap.
std::span<const unsigned> ToolBarLayout();
// The accelerator keys, in table order.
std::span<const CAccelerator> AcceleratorTable();

// The document's part on the command route: what it can do decides the
// navigation commands (step back and go to start, step forward and go to end)
// and Save. No answer for any other command.
std::optional<bool> DocumentCommandEnabled(const CKarvoDoc& doc, unsigned nID);

// The text shown in the status bar while the command is highlighted or the
// pointer rests on its button: its string up to the line break. Empty when the
// command has no string.
QString CommandPrompt(unsigned nID);
// The button's tool tip: the string after the line break; empty when none.
QString CommandTooltip(unsigned nID);
