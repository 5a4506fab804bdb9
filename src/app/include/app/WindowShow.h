#pragma once

class CMainFrame;

// The main window shown maximised, whatever state the program was started in,
// and painted, board and all, before the event loop runs.
void ShowMaximisedAndPainted(CMainFrame& frame);

// Brings a shown main window forward (a second start, the shell's open);
// un-minimised, raised and active. Nothing for a hidden or missing one.
void BringToFront(CMainFrame* pFrame);
