/*
 * Polls on a timer for the active modal QMessageBox, records what it shows and clicks a button so
 * that the code blocked on it goes on. The button is the one whose text matches press_, else the
 * default button, else the first one.
 */
#include "tests/ui/qt/ModalBoxWatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>

#include <utility>

namespace ui::test {

namespace {

constexpr int PollMilliseconds = 10;
constexpr int MaxPolls = 1000;

} // namespace

ModalBoxWatcher::ModalBoxWatcher(QString press) : press_(std::move(press))
{
    connect(&timer_, &QTimer::timeout, this, &ModalBoxWatcher::Poll);
    timer_.start(PollMilliseconds);
}

void ModalBoxWatcher::Poll()
{
    // After 1000 polls of 10 ms, about 10 seconds, the timer stops for good.
    if (++polls_ > MaxPolls) {
        timer_.stop();
        return;
    }
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // With no box, or one not yet visible, it waits for the next tick.
    if (box == nullptr || !box->isVisible()) {
        return;
    }
    QStringList texts;
    QAbstractButton* pressed = nullptr;
    for (QAbstractButton* button : box->buttons()) {
        texts.push_back(button->text());
        if (!press_.isEmpty() && button->text() == press_) {
            pressed = button;
        }
    }
    QPushButton* defaultButton = box->defaultButton();
    seen_.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons(), texts,
                     defaultButton != nullptr ? defaultButton->text() : QString()});
    if (pressed == nullptr) {
        pressed = defaultButton != nullptr ? defaultButton : box->buttons().value(0);
    }
    pressed->click();
}

} // namespace ui::test
