// The Qt window keeps the system awake during a run with logind's idle-sleep lock: the lock's
// descriptor is held from START to the run's end or the window's close, the call to logind
// carries what it blocks, who and why, and without logind the run goes on without a lock.
#include "tests/support/FakeRegistry.h"
#include "tests/ui/qt/FormFixture.h"
#include "tests/ui/qt/TestMain.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QThread>

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

using ui::SleepInhibitor;

namespace {

constexpr int RunLimitMilliseconds = 20000;

// A pipe whose write end is handed out as a lock: the read end tells whether anyone still holds
// it.
class LockPipe {
public:
    LockPipe() { QVERIFY(::pipe(ends_) == 0); }
    ~LockPipe()
    {
        for (const int end : ends_) {
            if (end >= 0) {
                ::close(end);
            }
        }
    }

    // A descriptor of its own for the holder; the pipe keeps none once Hand() has been called.
    QDBusUnixFileDescriptor Hand()
    {
        QDBusUnixFileDescriptor lock(ends_[1]);
        ::close(ends_[1]);
        ends_[1] = -1;
        return lock;
    }

    // True while some descriptor of the write end is open.
    bool Held() const
    {
        pollfd read{ends_[0], POLLIN, 0};
        return ::poll(&read, 1, 0) == 0;
    }

private:
    int ends_[2] = {-1, -1};
};

// logind's Manager: answers Inhibit with the write end of a pipe, or never, and keeps what it
// was asked.
class FakeLogind : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    bool answers = true;
    QStringList arguments;
    LockPipe pipe;
    // The pipe's write end, to know it again in the caller's hands.
    ino_t lockInode = 0;

public slots:
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why,
                                    const QString& mode)
    {
        arguments = {what, who, why, mode};
        if (!answers) {
            setDelayedReply(true);
            return {};
        }
        QDBusUnixFileDescriptor lock = pipe.Hand();
        struct stat status {};
        ::fstat(lock.fileDescriptor(), &status);
        lockInode = status.st_ino;
        return lock;
    }
};

// A D-Bus daemon of the test's own on a socket in a temporary folder, with a connection for
// the program and, when asked, a fake logind serving from a thread of its own.
class PrivateBus {
public:
    explicit PrivateBus(bool withLogind)
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty()) {
            return;
        }
        daemon_.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                               QStringLiteral("--print-address")});
        if (!daemon_.waitForReadyRead(10000)) {
            return;
        }
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        logind.moveToThread(&serviceThread_);
        serviceThread_.start();
        QDBusConnection service = QDBusConnection::connectToBus(address_, ServiceName);
        if (withLogind) {
            logindRegistered_ = service.registerService(QStringLiteral("org.freedesktop.login1")) &&
                                service.registerObject(QStringLiteral("/org/freedesktop/login1"),
                                                       &logind, QDBusConnection::ExportAllSlots);
        }
    }
    ~PrivateBus()
    {
        QDBusConnection::disconnectFromBus(ProgramName);
        QDBusConnection::disconnectFromBus(ServiceName);
        serviceThread_.quit();
        serviceThread_.wait();
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }

    bool Running() const { return !address_.isEmpty(); }
    bool LogindRegistered() const { return logindRegistered_; }
    QDBusConnection Program() const { return QDBusConnection::connectToBus(address_, ProgramName); }

    FakeLogind logind;

private:
    static inline const QString ServiceName = QStringLiteral("logind");
    static inline const QString ProgramName = QStringLiteral("program");

    QProcess daemon_;
    QString address_;
    QThread serviceThread_;
    bool logindRegistered_ = false;
};

} // namespace

class SleepInhibitorTest : public QObject {
    Q_OBJECT

private slots:
    void lockHeldFromStartToTheRunsEnd_data();
    void lockHeldFromStartToTheRunsEnd();
    void callToLogind();
    void withoutLogindNoLock_data();
    void withoutLogindNoLock();
};

void SleepInhibitorTest::lockHeldFromStartToTheRunsEnd_data()
{
    QTest::addColumn<QString>("during");
    QTest::newRow("run ends") << QString();
    QTest::newRow("paused, then stopped") << QStringLiteral("pause");
    QTest::newRow("window closed during the run") << QStringLiteral("close");
}

void SleepInhibitorTest::lockHeldFromStartToTheRunsEnd()
{
    QFETCH(QString, during);
    const std::vector<testsupport::FakeMember> members = testsupport::SampleMembers(3);
    testsupport::FakeRegistry registry;
    registry.AddSro("7", members);
    testsupport::ScriptedAnswer late =
        testsupport::ScriptedAnswer::Json(testsupport::MemberInfoJson(members[1]));
    late.delay = std::chrono::milliseconds(300);
    registry.Server().Answer(testsupport::FakeRegistry::MemberInfoPath(members[1].id), late);
    ui::test::FormFixture fixture(QString::fromStdString(registry.HostAndPort()));
    ui::MainWindow& form = fixture.Window();
    LockPipe lock;
    int calls = 0;
    form.UseSleepInhibitor(SleepInhibitor([&] {
        ++calls;
        return lock.Hand();
    }));
    fixture.Show();
    form.IntervalSpinEdit->setValue(0);
    form.UrlsMemo->setPlainText(QString::fromStdString(registry.SroLink("7")));

    QTest::mouseClick(form.StartButton, Qt::LeftButton);
    QCOMPARE(calls, 1);
    QVERIFY(lock.Held());
    const std::string delayed = testsupport::FakeRegistry::MemberInfoPath(members[1].id);
    const auto inDelayedRequest = [&] {
        for (const testsupport::RecordedRequest& request : registry.Server().Requests()) {
            if (request.Path() == delayed) {
                return true;
            }
        }
        return false;
    };
    if (during == QStringLiteral("pause")) {
        QTRY_VERIFY_WITH_TIMEOUT(inDelayedRequest(), RunLimitMilliseconds);
        QTest::mouseClick(form.PauseButton, Qt::LeftButton);
        // The paused run completes its request and waits; the lock stays.
        QTest::qWait(600);
        QVERIFY(!form.Form().WaitForWorker(std::chrono::milliseconds(0)));
        QVERIFY(lock.Held());
        QTest::mouseClick(form.StopButton, Qt::LeftButton);
    } else if (during == QStringLiteral("close")) {
        QTRY_VERIFY_WITH_TIMEOUT(inDelayedRequest(), RunLimitMilliseconds);
        QVERIFY(form.close());
        QVERIFY(!lock.Held());
    }
    QTRY_VERIFY_WITH_TIMEOUT(form.Form().WaitForWorker(std::chrono::milliseconds(0)),
                             RunLimitMilliseconds);
    QVERIFY(!lock.Held());
    QCOMPARE(calls, 1);
}

void SleepInhibitorTest::callToLogind()
{
    PrivateBus bus(true);
    if (!bus.Running()) {
        QSKIP("dbus-daemon is not installed");
    }
    QVERIFY(bus.LogindRegistered());

    const QDBusUnixFileDescriptor lock =
        ui::InhibitIdleSleep(bus.Program(), QStringLiteral("Парсер организаций"));
    QVERIFY(lock.isValid());
    struct stat status {};
    QCOMPARE(::fstat(lock.fileDescriptor(), &status), 0);
    QCOMPARE(status.st_ino, bus.logind.lockInode);
    QCOMPARE(
        bus.logind.arguments,
        (QStringList{QStringLiteral("sleep:idle"), QStringLiteral("Парсер организаций"),
                     QStringLiteral("Парсер СРО: идёт сбор данных"), QStringLiteral("block")}));
}

void SleepInhibitorTest::withoutLogindNoLock_data()
{
    QTest::addColumn<bool>("serviceThere");
    QTest::newRow("no logind on the bus") << false;
    QTest::newRow("logind never answers") << true;
}

void SleepInhibitorTest::withoutLogindNoLock()
{
    QFETCH(bool, serviceThere);
    PrivateBus bus(serviceThere);
    if (!bus.Running()) {
        QSKIP("dbus-daemon is not installed");
    }
    QCOMPARE(bus.LogindRegistered(), serviceThere);
    bus.logind.answers = false;

    // The call comes back, empty-handed; the caller goes on.
    QVERIFY(!ui::InhibitIdleSleep(bus.Program(), QStringLiteral("Парсер организаций")).isValid());
    QCOMPARE(bus.logind.arguments.size(), serviceThere ? 4 : 0);
}

SRO_UI_TEST_MAIN(SleepInhibitorTest)
#include "SleepInhibitorTest.moc"
