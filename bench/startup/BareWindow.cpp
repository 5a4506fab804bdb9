// The floor of the start-up benchmark: a bare Qt main window with one painted
// widget, quitting once that widget has painted.
#include "framework/core/FirstPaintSignal.h"

#include <QApplication>
#include <QMainWindow>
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
            SignalFirstPaint();
        }
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new CPaintedWidget);
    window.showMaximized();
    return app.exec();
}
