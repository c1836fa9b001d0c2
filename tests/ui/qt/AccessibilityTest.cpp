// What a screen reader finds in the Qt window: each text field named by the label above it, and
// both bars as progress bars with what they count and their value "N из M".
#include "tests/ui/qt/FormFixture.h"
#include "tests/ui/qt/TestMain.h"
#include "ui/qt/GradientProgressBar.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QPlainTextEdit>

#include <functional>

using ui::Control;

namespace {

// Maps a control to its widget in the window; any control other than the first three falls to the
// SRO bar.
QWidget* WidgetOf(ui::MainWindow& window, Control control)
{
    switch (control) {
    case Control::UrlsMemo:
        return window.UrlsMemo;
    case Control::LogsMemo:
        return window.LogsMemo;
    case Control::ProgressBar:
        return window.ProgressBar;
    default:
        return window.StagesProgressBar;
    }
}

// Asks Qt for the widget's accessible interface, which can be null, hence the null checks in each
// test.
QAccessibleInterface* Accessible(ui::test::FormFixture& form, Control control)
{
    return QAccessible::queryAccessibleInterface(WidgetOf(form.Window(), control));
}

using ShowProgress = std::function<void(ui::TMainForm&, std::int32_t, std::int32_t)>;

} // namespace

// Registering Control and ShowProgress as metatypes lets them be table columns read back with
// QFETCH.
Q_DECLARE_METATYPE(Control)
Q_DECLARE_METATYPE(ShowProgress)

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs each test slot once for every row its _data slot adds, naming the run after that
    // row.
    void fieldIsNamedByItsLabel_data();
    void fieldIsNamedByItsLabel();
    void barIsAProgressBarWithItsValue_data();
    void barIsAProgressBarWithItsValue();
};

void AccessibilityTest::fieldIsNamedByItsLabel_data()
{
    QTest::addColumn<Control>("field");
    QTest::addColumn<QString>("name");

    QTest::newRow("link list") << Control::UrlsMemo
                               << QStringLiteral(
                                      "3. Скопируйте ссылку на реестр членов СРО в поле ниже, либо "
                                      "загрузите ссылки на все СРО");
    QTest::newRow("log view") << Control::LogsMemo << QStringLiteral("Логи");
}

void AccessibilityTest::fieldIsNamedByItsLabel()
{
    QFETCH(Control, field);
    QFETCH(QString, name);

    ui::test::FormFixture form;
    form.Show();
    QAccessibleInterface* accessible = Accessible(form, field);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    // The name a screen reader gets is the label's full text, compared word for word.
    QCOMPARE(accessible->text(QAccessible::Name), name);
}

void AccessibilityTest::barIsAProgressBarWithItsValue_data()
{
    QTest::addColumn<Control>("bar");
    QTest::addColumn<QString>("name");
    QTest::addColumn<ShowProgress>("show");

    // Each row pairs a bar with the form method that moves it, wrapped so the test calls it as
    // show(form, position, maximum).
    QTest::newRow("members of the page")
        << Control::ProgressBar << QStringLiteral("Организации на странице")
        << ShowProgress(&ui::TMainForm::UpdateProgressBar);
    QTest::newRow("members of the SRO")
        << Control::StagesProgressBar << QStringLiteral("Организации СРО")
        << ShowProgress(&ui::TMainForm::UpdateStagesProgressBar);
}

void AccessibilityTest::barIsAProgressBarWithItsValue()
{
    QFETCH(Control, bar);
    QFETCH(QString, name);
    QFETCH(ShowProgress, show);

    ui::test::FormFixture form;
    form.Show();
    QAccessibleInterface* accessible = Accessible(form, bar);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->role(), QAccessible::ProgressBar);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    // Before any update, each bar reads 0 out of a maximum of 100.
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("0 из 100"));

    show(form.Form(), 7, 20);
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("7 из 20"));
    QAccessibleValueInterface* value = accessible->valueInterface();
    QVERIFY(value != nullptr);
    // The value interface gives the same figures as numbers, with 0 as the minimum.
    QCOMPARE(value->currentValue().toInt(), 7);
    QCOMPARE(value->maximumValue().toInt(), 20);
    QCOMPARE(value->minimumValue().toInt(), 0);
    // A position above the maximum reads as the maximum.
    show(form.Form(), 25, 20);
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("20 из 20"));
}

// Defines the entry point that runs this test class; the moc include supplies the Q_OBJECT code,
// since the class is declared in this .cpp file.
SRO_UI_TEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
