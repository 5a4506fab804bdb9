// The floor of the start-up benchmark: a bare Qt main window, maximised as the
// program's is, with a menu bar of the same titles (the same size, and the same
// fonts to find for them) and one painted widget, quitting once that has painted.
// It tells the benchmark when its frame has gone to the window system, as the
// program does: after the paint that made it, once Qt has flushed it.
#include "app/CommandTable.h"
#include "framework/core/FirstPaintSignal.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

class CPaintedWidget : public QWidget
{
    bool m_bPainted = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.drawText(20, 20, QStringLiteral("Karvo"));
        if (!m_bPainted) {
            m_bPainted = true;
            // Qt flushes the window's frame once every widget in it has painted.
            QTimer::singleShot(0, qApp, [] {
                SignalFirstPaint();
                QCoreApplication::quit();
            });
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform's note about size hints, as the program keeps its stream clear of it.
    static const QtMessageHandler s_fnDefault = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (!text.contains(QLatin1String("propagateSizeHints")))
            s_fnDefault(type, context, text);
    });
    QApplication app(argc, argv);
    QMainWindow window;
    for (const CMenuPopup& popup : MenuTree())
        window.menuBar()->addMenu(QString::fromUtf8(popup.pszTitle));
    window.setCentralWidget(new CPaintedWidget);
    window.showMaximized();
    return app.exec();
}
