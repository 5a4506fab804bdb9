#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP, turned into a Qt signal in the event loop: the
// handler only writes the signal's number into a pipe, which the loop reads.
// So a kill or a closed terminal ends the program the way it always ends, with
// its settings written. A second signal of the kind while that is still going
// on ends the program at once. One object at a time; the earlier handlers come
// back when it goes.
class CTerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit CTerminationSignals(QObject* pParent = nullptr);
    ~CTerminationSignals() override;

    // False when the handlers could not be set up (another object has them).
    bool IsActive() const { return m_pNotifier != nullptr; }

signals:
    void terminationRequested(int nSignal);

private:
    void OnReadable();

    QSocketNotifier* m_pNotifier = nullptr;
};
