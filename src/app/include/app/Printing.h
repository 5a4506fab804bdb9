#pragma once

#include <QString>

class CMainFrame;
class CView;
class QWidget;

// Print Setup: Qt's printer dialog, whose choice of printer and paper the
// following print jobs use. Without any printer it says so instead.
void OnFilePrintSetup(QWidget* pOwner);

// Prints pView's page without a dialog on strPrinter ("pt" and the shell's
// printto), or on the chosen printer when strPrinter is empty; the choice of
// Print Setup is left as it was. True when the page went out.
// A printer name ending in ".png" is the image file to write instead: the view as
// the screen shows it, for sharing a position.
bool PrintDirectOn(CView& view, const QString& strPrinter);

// The board of the main window printed as PrintDirectOn prints it. A frame
// that was never shown (printing from the command line) is laid out as the
// maximised window would be, so that the page shows the whole board, but is
// never put on the screen.
bool PrintBoardOn(CMainFrame& frame, const QString& strPrinter);

bool IsImageName(const QString& strName);
// Writes the view's picture to strPath as PNG; a failure shows its file error.
bool SaveViewImage(CView& view, const QString& strPath);
