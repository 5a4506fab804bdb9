#pragma once

class QString;
class QWidget;

// Puts a dialog about to be shown in the middle of its owner's window,
// decorations included: the dialog is taken to get a frame like its owner's.
// Without an owner (or one not shown) it goes in the middle of the screen.
void CenterOnOwner(QWidget* pDialog, const QWidget* pOwner);

// The text with every word too wide for nMaxWidth pixels (a long path, say)
// shortened in its middle, so that the box showing it fits the screen.
QString FitWordsToWidth(const QString& strText, const QWidget* pWidget, int nMaxWidth);
