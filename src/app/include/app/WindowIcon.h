#pragma once

// Gives every window of the program its icon, drawn from the packaged SVG.
// Once: later calls do nothing. Drawing it loads Qt's SVG plugin, so start-up
// leaves it until after the first paint; a message box before that loads it
// itself.
void LoadWindowIcon();
