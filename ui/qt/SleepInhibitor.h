#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QString>

#include <functional>

namespace ui {

// Asks logind (org.freedesktop.login1.Manager.Inhibit) on `bus` for a lock that blocks the idle
// sleep, on behalf of the program `who`. An invalid descriptor when no logind answers in time.
QDBusUnixFileDescriptor InhibitIdleSleep(const QDBusConnection& bus, const QString& who);

// Keeps the system from its idle sleep while held. The lock is the file descriptor logind gives:
// held, the system stays awake (the screen may still turn off); closed, logind lets it sleep.
// Without logind the program goes on as before.
class SleepInhibitor {
public:
    // Takes a new lock; an invalid descriptor when none is given.
    using Inhibit = std::function<QDBusUnixFileDescriptor()>;

    // By default logind on the system bus, for the application's name.
    SleepInhibitor();
    explicit SleepInhibitor(Inhibit inhibit);

    void Hold(bool on);

private:
    Inhibit inhibit_;
    QDBusUnixFileDescriptor lock_;
};

} // namespace ui
