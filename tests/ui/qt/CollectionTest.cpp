// The SRO link collection in the Qt window against the fake registry on 127.0.0.1 (TLS): the
// real wait cursor and buttons while a request waits and clicks arrive, the window's messages
// while a handshake or a name lookup is slow, and closing the real window mid-request.
#include "tests/support/FakeRegistry.h"
#include "tests/support/SlowHostLookup.h"
#include "tests/ui/qt/FormFixture.h"
#include "tests/ui/qt/TestMain.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

using testsupport::FakeRegistry;
using testsupport::ScriptedAnswer;
using ui::MainWindow;

namespace {

constexpr char Greeting[] = "Спасибо, что пользуетесь парсером от сервиса Verdanix!";

// A window on a fake registry of `sroCount` SROs named "s1", "s2"...
struct CollectionFixture {
    // Adds s1 to sroCount before showing the window, so the registry is complete when it first
    // appears. A sroCount of 0 adds no SRO.
    explicit CollectionFixture(int sroCount)
    {
        for (int i = 1; i <= sroCount; ++i) {
            registry.AddSro("s" + std::to_string(i));
        }
        fixture.Show();
    }

    MainWindow& Window() { return fixture.Window(); }

    QString Link(const QString& sroId) const
    {
        return QStringLiteral("https://") + QString::fromStdString(registry.HostAndPort()) +
               QStringLiteral("/sro/") + sroId + QStringLiteral("/member/list");
    }
    QStringList Links(int first, int last) const
    {
        QStringList links;
        // Both ends are included: Links(1, 100) gives 100 links, s1 to s100, in that order.
        for (int i = first; i <= last; ++i) {
            links.append(Link(QStringLiteral("s%1").arg(i)));
        }
        return links;
    }

    // The log after the greeting and its empty line.
    QStringList CollectionLog()
    {
        QStringList lines = fixture.Window().LogText().split(QLatin1Char('\n'));
        // mid(2) gives an empty list when the log has two lines or fewer.
        return lines.mid(2);
    }

    std::vector<testsupport::RecordedRequest> SroListRequests()
    {
        return registry.Server().RequestsTo(FakeRegistry::SroListPath());
    }

    FakeRegistry registry;
    // This member is built after registry because members are built in declaration order, so
    // HostAndPort() already holds the registry's address here.
    ui::test::FormFixture fixture{QString::fromStdString(registry.HostAndPort())};
};

// What the window did with its messages while `stalled` held during a collection.
struct MessagesWhileStalled {
    int timerTicks = 0;
    bool postedTaken = false;
};

// Collects the links of a one-SRO registry with a timer ticking and a message posted from its
// first tick, and counts what ran while `stalled` held.
MessagesWhileStalled CollectWhile(CollectionFixture& collection,
                                  const std::function<bool()>& stalled)
{
    MainWindow& form = collection.Window();
    MessagesWhileStalled seen;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &form, [&] {
        // Ticks while nothing is stalled are ignored, so timerTicks counts only the messages
        // handled during the stall.
        if (!stalled()) {
            return;
        }
        // The post is made once, from the first stalled tick. Being queued, it runs only when the
        // event loop next turns, so postedTaken is true only if that happens while still stalled.
        if (++seen.timerTicks == 1) {
            QMetaObject::invokeMethod(
                &form, [&] { seen.postedTaken = stalled(); }, Qt::QueuedConnection);
        }
    });
    // With 100 ms ticks, a 3 s stall allows about 30 ticks, and the callers' minimums of 10 and 5
    // leave room for a slow start.
    ticker.start(100);
    // The counts are read after the click returns, so anything counted was handled while the
    // collection ran inside it.
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    ticker.stop();
    return seen;
}

} // namespace

class CollectionTest : public QObject {
    Q_OBJECT

private slots:
    void runIsRefusedDuringCollection();
    void windowHandlesMessagesWhileTheHandshakeIsHeld();
    void windowHandlesMessagesWhileTheNameLookupIsSlow();
    void closingWhileTheHandshakeIsHeld();
    void closingDuringCollection();
};

void CollectionTest::runIsRefusedDuringCollection()
{
    CollectionFixture collection(1);
    // A single SRO list answer, held back 700 ms, so the 100 ms timer below fires while page 1 is
    // still waiting.
    collection.registry.FailNext(
        FakeRegistry::SroListPath(), 1,
        {Delayed(ScriptedAnswer::Json(R"({"data":{"countPages":1,"data":[{"id":"s1"}]}})"),
                 std::chrono::milliseconds(700))});
    MainWindow& form = collection.Window();

    // These start opposite to the expected values, so a timer that never fires fails the checks.
    bool startEnabled = true;
    bool button1Enabled = true;
    Qt::CursorShape cursor = Qt::ArrowCursor;
    QString logDuring;
    // Runs inside the client's hook while page 1 waits for its answer.
    QTimer::singleShot(100, &form, [&] {
        startEnabled = form.StartButton->isEnabled();
        button1Enabled = form.Button1->isEnabled();
        if (const QCursor* shown = QGuiApplication::overrideCursor()) {
            cursor = shown->shape();
        }
        // Both presses come while the collection is under way. The single recorded request and the
        // two-line log show that they started nothing.
        form.Form().StartButtonClick();
        form.Form().Button1Click();
        logDuring = form.LogText();
    });
    QTest::mouseClick(form.Button1, Qt::LeftButton);

    QVERIFY(!startEnabled);
    QVERIFY(!button1Enabled);
    QCOMPARE(cursor, Qt::WaitCursor);
    QVERIFY(logDuring.endsWith(QStringLiteral("Загружаем страницу 1")));
    // A zero timeout only checks that no worker is left once the click has returned.
    QVERIFY(form.Form().WaitForWorker(std::chrono::milliseconds(0)));
    QCOMPARE(collection.registry.Server().Requests().size(), std::size_t{1});
    QCOMPARE(collection.CollectionLog(),
             QStringList({"Загружаем страницу 1", "Все ссылки на СРО загружены: 1"}));
    QVERIFY(form.StartButton->isEnabled());
}

void CollectionTest::windowHandlesMessagesWhileTheHandshakeIsHeld()
{
    CollectionFixture collection(1);
    testsupport::RegistryServer& server = collection.registry.Server();
    // The first handshake is held for 3 s. The stall predicate below takes an empty request list
    // to mean the handshake is still held.
    server.HoldHandshakes(1, std::chrono::seconds(3));

    const MessagesWhileStalled seen =
        CollectWhile(collection, [&] { return server.Requests().empty(); });

    QVERIFY(seen.timerTicks >= 10);
    QVERIFY(seen.postedTaken);
    QCOMPARE(collection.CollectionLog(),
             QStringList({"Загружаем страницу 1", "Все ссылки на СРО загружены: 1"}));
    // The memo holds exactly the one collected link.
    QCOMPARE(collection.Window().UrlsMemo->toPlainText(), collection.Link(QStringLiteral("s1")));
}

void CollectionTest::windowHandlesMessagesWhileTheNameLookupIsSlow()
{
    CollectionFixture collection(1);
    // Name lookups take 2 s while slowLookup lives, and Looking() serves as the stall predicate.
    const testsupport::SlowHostLookup slowLookup(std::chrono::seconds(2));

    const MessagesWhileStalled seen =
        CollectWhile(collection, [&] { return slowLookup.Looking(); });

    // Five 100 ms ticks need only half a second of the 2 s lookup.
    QVERIFY(seen.timerTicks >= 5);
    QVERIFY(seen.postedTaken);
    QCOMPARE(collection.CollectionLog(),
             QStringList({"Загружаем страницу 1", "Все ссылки на СРО загружены: 1"}));
    // The slow lookup delayed the list request but did not repeat it.
    QCOMPARE(collection.SroListRequests().size(), std::size_t{1});
}

void CollectionTest::closingWhileTheHandshakeIsHeld()
{
    CollectionFixture collection(1);
    testsupport::RegistryServer& server = collection.registry.Server();
    server.HoldHandshakes(1, std::chrono::milliseconds(1500));
    MainWindow& form = collection.Window();
    // The close comes at 300 ms, well inside the 1.5 s hold.
    QTimer::singleShot(300, &form, [&] { form.close(); });
    QTest::mouseClick(form.Button1, Qt::LeftButton);

    QVERIFY(!form.isVisible());
    // The request went on to its answer, and the collection ended there.
    QCOMPARE(collection.SroListRequests().size(), std::size_t{1});
    // There is no completion line and the memo is empty, so an answer that arrives after the close
    // is not used.
    QCOMPARE(collection.CollectionLog(), QStringList({"Загружаем страницу 1"}));
    QCOMPARE(form.UrlsMemo->toPlainText(), QString());
}

void CollectionTest::closingDuringCollection()
{
    // 250 SROs, and page 2 alone carries 100 of them.
    CollectionFixture collection(250);
    // Page 2 answers late; the window closes while it waits.
    std::string page2 = R"({"data":{"countPages":3,"data":[)";
    for (int i = 101; i <= 200; ++i) {
        // Items run from s101 to s200, with a comma before each but the first: i = 101 gives
        // {"id":"s101"} and i = 102 gives ,{"id":"s102"}.
        page2 += (i > 101 ? R"(,{"id":"s)" : R"({"id":"s)") + std::to_string(i) + "\"}";
    }
    page2 += "]}}";
    collection.registry.FailNext(
        FakeRegistry::SroListPath(), 2,
        {Delayed(ScriptedAnswer::Json(page2), std::chrono::milliseconds(800))});
    MainWindow& form = collection.Window();

    QTimer closer;
    int polls = 0;
    connect(&closer, &QTimer::timeout, &form, [&] {
        // The window closes once the second list request is recorded, or after 200 polls of 20 ms,
        // about 4 s, so the test cannot hang.
        if (collection.SroListRequests().size() >= 2 || ++polls > 200) {
            closer.stop();
            form.close();
        }
    });
    closer.start(20);
    QTest::mouseClick(form.Button1, Qt::LeftButton);

    QVERIFY(!form.isVisible());
    QCOMPARE(collection.SroListRequests().size(), std::size_t{2});
    QCOMPARE(collection.CollectionLog(),
             QStringList({"Загружаем страницу 1", "Загружаем страницу 2"}));
    const QStringList pageOne = collection.Links(1, 100);
    // Page one's 100 links reached urls.txt with CRLF line ends, while the memo shows them with
    // plain newlines.
    QCOMPARE(collection.fixture.ReadFile(QStringLiteral("urls.txt")),
             pageOne.join(QStringLiteral("\r\n")).toUtf8());
    QCOMPARE(form.UrlsMemo->toPlainText(), pageOne.join(QLatin1Char('\n')));
    // No wait cursor is left behind after the close.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

SRO_UI_TEST_MAIN(CollectionTest)
#include "CollectionTest.moc"
