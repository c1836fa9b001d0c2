#include "ui/qt/SleepInhibitor.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QVariant>

namespace ui {

namespace {

// logind answers at once; a bus that does not must not hold the window up.
constexpr int InhibitAnswerLimitMilliseconds = 500;

} // namespace

QDBusUnixFileDescriptor InhibitIdleSleep(const QDBusConnection& bus, const QString& who)
{
    if (!bus.isConnected()) {
        return {};
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    // What is blocked, by whom, why and how: "block" holds the sleep off, where "delay" would
    // only postpone it.
    call << QStringLiteral("sleep:idle") << who << QStringLiteral("Парсер СРО: идёт сбор данных")
         << QStringLiteral("block");
    const QDBusMessage reply = bus.call(call, QDBus::Block, InhibitAnswerLimitMilliseconds);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) {
        return {};
    }
    return qvariant_cast<QDBusUnixFileDescriptor>(reply.arguments().constFirst());
}

SleepInhibitor::SleepInhibitor()
    : SleepInhibitor([] {
          return InhibitIdleSleep(QDBusConnection::systemBus(),
                                  QCoreApplication::applicationName());
      })
{
}

SleepInhibitor::SleepInhibitor(Inhibit inhibit) : inhibit_(std::move(inhibit))
{
}

void SleepInhibitor::Hold(bool on)
{
    if (!on) {
        // Closing the descriptor lets go of the lock.
        lock_ = QDBusUnixFileDescriptor();
    } else if (!lock_.isValid()) {
        lock_ = inhibit_();
    }
}

} // namespace ui
