/*
 * Sets up a MainWindow for the tests, with a temporary folder as its program folder, the given
 * registry host and a sleep inhibitor that never takes a lock. OpenedUrls catches https and file
 * URLs opened through QDesktopServices and keeps them instead of launching them. The file helpers
 * read and write inside that same folder.
 */
#include "tests/ui/qt/FormFixture.h"

#include "ui/SystemRunClock.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QTest>

namespace ui::test {

OpenedUrls::OpenedUrls()
{
    for (const char* scheme : {"https", "file"}) {
        // QDesktopServices calls the handler by its method name, so Open has to stay invokable
        // under the name "Open".
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
    }
}

OpenedUrls::~OpenedUrls()
{
    for (const char* scheme : {"https", "file"}) {
        // Removing the handlers here means a later openUrl never reaches an OpenedUrls that has
        // been destroyed.
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
}

QList<QUrl> OpenedUrls::Urls() const
{
    // Open and Urls take the same mutex, and Urls returns a copy made while the lock is held.
    const QMutexLocker lock(&mutex_);
    return urls_;
}

void OpenedUrls::Open(const QUrl& url)
{
    const QMutexLocker lock(&mutex_);
    urls_.append(url);
}

FormFixture::FormFixture(const QString& registryHost)
{
    MainFormSettings settings;
    settings.programFolder = Folder().toStdU16String();
    settings.executableFolder = settings.programFolder;
    settings.registryHost = registryHost.toStdU16String();
    settings.tlsLibraryFound = [] { return true; };
    settings.clock = SystemRunClock();
    window_ = std::make_unique<MainWindow>(std::move(settings));
    // A run of a test never asks the machine's own logind for its lock.
    window_->UseSleepInhibitor(SleepInhibitor([] { return QDBusUnixFileDescriptor(); }));
}

QString FormFixture::Folder() const
{
    // The trailing slash lets callers append a bare file name, as WriteFile and ReadFile do.
    return directory_.path() + QLatin1Char('/');
}

void FormFixture::Show()
{
    window_->show();
    // A failed QVERIFY here returns only from Show, but the test is still marked as failed.
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void FormFixture::WriteFile(const QString& name, const QByteArray& bytes) const
{
    QFile file(Folder() + name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray FormFixture::ReadFile(const QString& name) const
{
    QFile file(Folder() + name);
    // A missing or unreadable file gives an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList FormFixture::Files(const QString& pattern) const
{
    // Returns bare file names with no folder, so callers prepend Folder() to open them.
    return QDir(directory_.path()).entryList({pattern}, QDir::Files);
}

} // namespace ui::test
