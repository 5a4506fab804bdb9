#pragma once

// The menus as a screen reader meets them: each item named by its label
// alone (no mnemonic, no key text), the key it shows given as its shortcut.
void InstallMenuAccessibility();
