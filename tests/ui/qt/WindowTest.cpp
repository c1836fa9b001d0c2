// The Qt window's side of its own handlers: urls.txt through the real text field, key presses
// reaching the select-all shortcut, Esc doing nothing, the site button's click reaching the
// desktop, a close that the window refuses, the default error box, the question box, and the
// regional date and time it renders.
#include "crawl/Error.h"
#include "tests/ui/qt/FormFixture.h"
#include "tests/ui/qt/ModalBoxWatcher.h"
#include "tests/ui/qt/TestMain.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QTimer>

// Each slot that has a _data twin runs once per row the twin adds, and QFETCH in the slot reads
// that row's columns by their names.
class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void urlsFileRoundTrip_data();
    void urlsFileRoundTrip();
    void failedSaveKeepsWindowOpen();
    void selectAll_data();
    void selectAll();
    void escInATextFieldDoesNothing_data();
    void escInATextFieldDoesNothing();
    void openSiteButtonOpensSroList();
    void uncaughtErrorReachesDefaultErrorBox_data();
    void uncaughtErrorReachesDefaultErrorBox();
    void regionalDateAndTime_data();
    void regionalDateAndTime();
    void questionBoxAnswers_data();
    void questionBoxAnswers();
    void questionBoxWaitsForAButton();
};

void WindowTest::urlsFileRoundTrip_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("field");

    // The field loses the byte-order mark and turns CRLF into LF, yet after the close the file
    // must hold exactly these bytes again, mark and CRLF included.
    QTest::newRow("UTF-8 with mark")
        << QByteArray("\xEF\xBB\xBFhttps://a/sro/1/member/list\r\nhttps://\xD1\x81/sro/2")
        << QStringLiteral("https://a/sro/1/member/list\nhttps://с/sro/2");
    // Empty lines at the end are kept in the field, not trimmed, and are written back as CRLF
    // pairs.
    QTest::newRow("a break at the end") << QByteArray("a\r\n\r\n") << QStringLiteral("a\n\n");

    // What a plain-text export would change: a no-break space, a line separator, a tab, a
    // character beyond the basic plane; in every encoding that a file can have here.
    const QString unusual = QString::fromUtf16(u"https://a/\u00A0b\u2028c\td\U0001F600\r\nе");
    // Only CRLF pairs become LF in the field; the line separator, the no-break space and the tab
    // stay as they are.
    const QString unusualField =
        QString(unusual).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The same text is encoded once per row, so the rows differ only in encoding, byte order and
    // mark, while all of them expect one field text.
    const auto encoded = [&](QStringConverter::Encoding encoding, QStringConverter::Flags flags) {
        return QByteArray(QStringEncoder(encoding, flags).encode(unusual));
    };
    QTest::newRow("unusual characters, UTF-8")
        << encoded(QStringConverter::Utf8, QStringConverter::Flag::Default) << unusualField;
    QTest::newRow("unusual characters, UTF-8 with mark")
        << encoded(QStringConverter::Utf8, QStringConverter::Flag::WriteBom) << unusualField;
    QTest::newRow("unusual characters, UTF-16 LE")
        << encoded(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom) << unusualField;
    QTest::newRow("unusual characters, UTF-16 BE")
        << encoded(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom) << unusualField;
}

void WindowTest::urlsFileRoundTrip()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, field);

    ui::test::FormFixture fixture;
    // The file is written before Show, so the field's text can only have come from it.
    fixture.WriteFile(QStringLiteral("urls.txt"), file);
    fixture.Show();
    QCOMPARE(QString::fromStdU16String(fixture.Window().Text(ui::Control::UrlsMemo)), field);
    // close() returns true only when the window accepts the close, and accepting it saves the
    // field back to urls.txt.
    QVERIFY(fixture.Window().close());
    QCOMPARE(fixture.ReadFile(QStringLiteral("urls.txt")), file);
}

void WindowTest::failedSaveKeepsWindowOpen()
{
    ui::test::FormFixture fixture;
    fixture.Show();
    // A folder in the way of urls.txt makes the save fail.
    const QString blocker = fixture.Folder() + QStringLiteral("urls.txt");
    // A folder with the file's name cannot be written as a file, so the window's save must fail.
    QVERIFY(QDir().mkdir(blocker));
    {
        // The watcher lives only in this block, so it records just the boxes raised by the refused
        // close.
        ui::test::ModalBoxWatcher watcher;
        QVERIFY(!fixture.Window().close());
        QVERIFY(fixture.Window().isVisible());
        // Exactly one box: the failed save reports once and raises nothing else.
        QCOMPARE(watcher.Seen().size(), std::size_t{1});
        QCOMPARE(watcher.Seen().front().caption, QStringLiteral("Парсер registry.example.org"));
        QCOMPARE(watcher.Seen().front().icon, QMessageBox::Critical);
        // The message ends with a full stop, as the error text does once the error box adds it.
        QVERIFY(watcher.Seen().front().text.endsWith(QLatin1Char('.')));
    }
    // With the folder gone the same close succeeds and writes the field's starting text, the
    // site's member-list link, as the file.
    QVERIFY(QDir().rmdir(blocker));
    QVERIFY(fixture.Window().close());
    QCOMPARE(fixture.ReadFile(QStringLiteral("urls.txt")),
             QByteArray("https://registry.example.org/sro/322/member/list"));
}

void WindowTest::selectAll_data()
{
    QTest::addColumn<bool>("logView");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("selectsAll");

    // Each field gets five rows: Ctrl, alone or with Shift or Alt, selects all, while A alone or
    // Shift+A only types a letter.
    for (const bool logView : {false, true}) {
        const char* field = logView ? "log view" : "link list";
        QTest::addRow("%s: Ctrl+A", field)
            << logView << Qt::KeyboardModifiers(Qt::ControlModifier) << true;
        QTest::addRow("%s: Ctrl+Shift+A", field)
            << logView << (Qt::ControlModifier | Qt::ShiftModifier) << true;
        QTest::addRow("%s: Ctrl+Alt+A", field)
            << logView << (Qt::ControlModifier | Qt::AltModifier) << true;
        QTest::addRow("%s: A alone", field) << logView << Qt::KeyboardModifiers() << false;
        QTest::addRow("%s: Shift+A", field)
            << logView << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
    }
}

void WindowTest::selectAll()
{
    QFETCH(bool, logView);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, selectsAll);

    ui::test::FormFixture fixture;
    fixture.Show();
    QPlainTextEdit* field = logView ? fixture.Window().LogsMemo : fixture.Window().UrlsMemo;
    field->setPlainText(QStringLiteral("first line\nsecond line"));
    field->setFocus();
    // With Ctrl held the keyboard delivers the control character, as X11 does.
    const QString text = modifiers.testFlag(Qt::ControlModifier) ? QStringLiteral("\x01")
                         : modifiers.testFlag(Qt::ShiftModifier) ? QStringLiteral("A")
                                                                 : QStringLiteral("a");
    // Click sends both the press and the release of the key.
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_A, text, modifiers);
    const QString selected = field->textCursor().selectedText();
    // All is selected only when the selection is as long as the text: 22 characters here.
    // selectedText gives the break as U+2029, still one character. A typed letter replaces nothing
    // and leaves an empty selection, so the result is false.
    QCOMPARE(selected.size() == field->toPlainText().size(), selectsAll);
}

void WindowTest::escInATextFieldDoesNothing_data()
{
    QTest::addColumn<bool>("logView");
    QTest::newRow("link list") << false;
    QTest::newRow("log view") << true;
}

void WindowTest::escInATextFieldDoesNothing()
{
    QFETCH(bool, logView);

    ui::test::FormFixture fixture;
    fixture.Show();
    const ui::Control control = logView ? ui::Control::LogsMemo : ui::Control::UrlsMemo;
    // The same field is taken both as a control id, for reading its text, and as a widget, for
    // focus and keys.
    QPlainTextEdit* field = logView ? fixture.Window().LogsMemo : fixture.Window().UrlsMemo;
    field->setFocus();
    // The text is read before Esc, so any change the key makes would show.
    const std::u16string text = fixture.Window().Text(control);
    QTest::keyClick(field, Qt::Key_Escape);
    // Anything Esc queued, such as a close, runs here before the checks.
    QCoreApplication::processEvents();
    QVERIFY(fixture.Window().isVisible());
    // Closing the window writes urls.txt, so the file's absence shows that no close ran.
    QVERIFY2(fixture.Files(QStringLiteral("urls.txt")).isEmpty(), "FormClose ran");
    QVERIFY(fixture.Window().Text(control) == text);
}

void WindowTest::openSiteButtonOpensSroList()
{
    // The host given to the fixture appears both in the button's label and in the link it opens.
    ui::test::FormFixture fixture(QStringLiteral("127.0.0.1:8443"));
    fixture.Show();
    QCOMPARE(fixture.Window().OpenSiteButton->text(),
             QStringLiteral("1. Откройте сайт 127.0.0.1:8443"));
    QTest::mouseClick(fixture.Window().OpenSiteButton, Qt::LeftButton);
    // Exactly one link reaches the desktop: https, the given host and port, and the SRO list path.
    QCOMPARE(fixture.Opened(),
             QList<QUrl>{QUrl(QStringLiteral("https://127.0.0.1:8443/sro/list"))});
}

void WindowTest::uncaughtErrorReachesDefaultErrorBox_data()
{
    // Two routes: an exception thrown inside a handler wrapped by ShowingErrors, and one thrown
    // with no wrapper, which the application object catches.
    QTest::addColumn<bool>("fromHandlerOfOurs");
    QTest::newRow("handler of ours") << true;
    QTest::newRow("caught by the application object") << false;
}

void WindowTest::uncaughtErrorReachesDefaultErrorBox()
{
    QFETCH(bool, fromHandlerOfOurs);
    // The watcher exists before the throw, so it records the box in either route.
    ui::test::ModalBoxWatcher watcher;
    // The error text has no full stop; the box shows it with one added.
    const auto fail = [] { throw crawl::Error(u"Нет файла urls.txt"); };
    if (fromHandlerOfOurs) {
        QPushButton button;
        connect(&button, &QPushButton::clicked, ui::ShowingErrors(fail));
        button.show();
        // The click runs the wrapped handler at once, so the box has been recorded before the
        // checks below.
        QTest::mouseClick(&button, Qt::LeftButton);
    } else {
        // A zero timer throws from the event loop with no wrapper; QTRY_VERIFY keeps the loop
        // running until the box has been seen or its timeout passes.
        QTimer::singleShot(0, fail);
        QTRY_VERIFY(!watcher.Seen().empty());
    }
    QCOMPARE(watcher.Seen().size(), std::size_t{1});
    QCOMPARE(watcher.Seen().front().caption, QStringLiteral("Парсер registry.example.org"));
    QCOMPARE(watcher.Seen().front().text, QStringLiteral("Нет файла urls.txt."));
    QCOMPARE(watcher.Seen().front().icon, QMessageBox::Critical);
    QCOMPARE(watcher.Seen().front().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

void WindowTest::regionalDateAndTime_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("date");

    // 10 December 2026: Russian gives dd.MM.yyyy, while US English gives its short format with the
    // month first and a two-digit year.
    QTest::newRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia) << "10.12.2026";
    QTest::newRow("the locale's own short date")
        << QLocale(QLocale::English, QLocale::UnitedStates) << "12/10/26";
    // The C locale has no language, and it still gets the Russian date format.
    QTest::newRow("C, no language: as a Russian-language Windows") << QLocale::c() << "10.12.2026";
}

void WindowTest::regionalDateAndTime()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, date);

    // The default locale is saved before it is changed and restored after, so later rows and tests
    // start from the usual default.
    const QLocale previous;
    QLocale::setDefault(locale);
    ui::test::FormFixture fixture;
    // 9:05:07 must come back zero-padded as 09:05:07 in every locale row.
    const ui::LocalMoment moment{2026, 12, 10, 9, 5, 7, 0};
    QCOMPARE(QString::fromStdU16String(fixture.Window().ShortDate(moment)), date);
    QCOMPARE(QString::fromStdU16String(fixture.Window().LongTime(moment)),
             QStringLiteral("09:05:07"));
    QLocale::setDefault(previous);

    // Now() must fall between two local clock readings, milliseconds included, so it is the
    // current local moment.
    const QDateTime before = QDateTime::currentDateTime();
    const ui::LocalMoment now = fixture.Window().Now();
    const QDateTime after = QDateTime::currentDateTime();
    const QDateTime shown(QDate(now.year, now.month, now.day),
                          QTime(now.hour, now.minute, now.second, now.millisecond));
    QVERIFY(before <= shown && shown <= after);
}

void WindowTest::questionBoxAnswers_data()
{
    QTest::addColumn<QString>("press");
    QTest::addColumn<bool>("yes");
    // A row with no button text expects yes, which comes from the default button; the test checks
    // below that this button is Да.
    QTest::newRow("the default") << QString() << true;
    QTest::newRow("Нет") << QStringLiteral("Нет") << false;
}

void WindowTest::questionBoxAnswers()
{
    QFETCH(QString, press);
    QFETCH(bool, yes);
    ui::test::FormFixture fixture;
    // The watcher is made before AskYesNo because the box is modal, and the call returns only once
    // the box is answered.
    ui::test::ModalBoxWatcher watcher(press);
    QCOMPARE(fixture.Window().AskYesNo(u"Внимание!", u"Первая строка.\nПродолжить?", u"Да", u"Нет"),
             yes);
    QCOMPARE(watcher.Seen().size(), std::size_t{1});
    const ui::test::SeenMessageBox& box = watcher.Seen().front();
    QCOMPARE(box.caption, QStringLiteral("Внимание!"));
    QCOMPARE(box.text, QStringLiteral("Первая строка.\nПродолжить?"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    // The buttons are exactly these two, yes first and no second.
    QCOMPARE(box.buttonTexts, QStringList({QStringLiteral("Да"), QStringLiteral("Нет")}));
    QCOMPARE(box.defaultButtonText, QStringLiteral("Да"));
}

// Esc and the title bar's close are no answer: the no button throws away the unfinished run.
void WindowTest::questionBoxWaitsForAButton()
{
    ui::test::FormFixture fixture;
    bool stayedOpen = false;
    QTimer poll;
    int polls = 0;
    // The poll runs inside the box's modal loop and gives up after 1000 polls, about ten seconds,
    // so the timer never runs on without end.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (++polls > 1000) {
            poll.stop();
        }
        // Until the box is up there is nothing to press yet.
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        // The timer is stopped first, so this handler cannot run again inside the processEvents
        // call below.
        poll.stop();
        // Esc, then a close, then processEvents so that both take effect; the box must still be
        // open after them.
        QTest::keyClick(box, Qt::Key_Escape);
        box->close();
        QCoreApplication::processEvents();
        stayedOpen = box->isVisible();
        // The default button, Да, then answers, so AskYesNo must return true.
        box->defaultButton()->click();
    });
    // The timer starts before AskYesNo, whose modal loop is what delivers its ticks.
    poll.start(10);
    QVERIFY(fixture.Window().AskYesNo(u"Внимание!", u"Продолжить?", u"Да", u"Нет"));
    QVERIFY(stayedOpen);
}

SRO_UI_TEST_MAIN(WindowTest)
#include "WindowTest.moc"
