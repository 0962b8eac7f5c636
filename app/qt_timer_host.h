#pragma once
// Numbered window timers on Qt: SetTimer(id, periodMs) arms or re-arms a
// periodic timer, KillTimer(id) stops it, and every firing calls the one
// handler with the timer's id. The play loop's timers (103 to 112) run here.

#include <QObject>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

class QtTimerHost : public QObject {
    Q_OBJECT
  public:
    using Handler = std::function<void(int timerId)>;
    explicit QtTimerHost(QObject* parent = nullptr) : QObject(parent) {}

    // The function every firing calls; replaces the previous one.
    void SetHandler(Handler handler) { handler_ = std::move(handler); }
    // Starts timer id with this period; a running one restarts with it.
    // A negative period is taken as 0 (fire at the next turn of the loop).
    void SetTimer(int timerId, int periodMs);
    // Stops timer id; nothing happens when it is not running.
    void KillTimer(int timerId);
    bool IsArmed(int timerId) const;
    // The period timer id runs at; -1 when it is not running.
    int PeriodMs(int timerId) const;

  private:
    Handler handler_;
    std::map<int, std::unique_ptr<QTimer>> timers_;
};
