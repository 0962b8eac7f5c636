/*
 * Each id gets one QTimer, made on its first SetTimer and kept from then on, so KillTimer only
 * stops it and a later SetTimer starts the same object again.
 */
#include "app/qt_timer_host.h"

#include <algorithm>

void QtTimerHost::SetTimer(int timerId, int periodMs) {
    auto& timer = timers_[timerId];
    if (!timer) {
        timer = std::make_unique<QTimer>(this);
        // Window timers keep their order of arming; a coarse timer could swap them.
        timer->setTimerType(Qt::PreciseTimer);
        // handler_ is read at each firing, so a handler set later also serves timers already
        // armed; with none set, the firing does nothing.
        connect(timer.get(), &QTimer::timeout, this, [this, timerId] {
            if (handler_) {
                handler_(timerId);
            }
        });
    }
    timer->start(std::max(0, periodMs));
}

void QtTimerHost::KillTimer(int timerId) {
    if (auto it = timers_.find(timerId); it != timers_.end()) {
        it->second->stop();
    }
}

bool QtTimerHost::IsArmed(int timerId) const {
    auto it = timers_.find(timerId);
    return it != timers_.end() && it->second->isActive();
}

int QtTimerHost::PeriodMs(int timerId) const {
    return IsArmed(timerId) ? timers_.at(timerId)->interval() : -1;
}
