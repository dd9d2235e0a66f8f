#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (a session ending without asking, `kill`, Ctrl+C) into an
// ordinary request to close, so the close query saves the lists and settings first. The
// handler only writes a byte into a pipe; the request arrives in the event loop.
class TTerminationSignals final : public QObject {
    Q_OBJECT
public:
    explicit TTerminationSignals(QObject* parent = nullptr);
    ~TTerminationSignals() override;

    // A request has arrived. It stays so: whoever connects late asks this first.
    bool Pending() const { return FPending; }

signals:
    void Requested();

private:
    QSocketNotifier* FNotifier = nullptr;
    bool FPending = false;
};
