#pragma once

#include <QString>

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

bool IsImageName(const QString& strName);
// Writes the view's picture to strPath as PNG; a failure shows its file error.
bool SaveViewImage(CView& view, const QString& strPath);
