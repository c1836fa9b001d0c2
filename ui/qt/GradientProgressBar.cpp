#include "ui/qt/GradientProgressBar.h"

#include "ui/qt/GradientBarAccessible.h"

#include <QAccessible>
#include <QLinearGradient>
#include <QPainter>
#include <qdrawutil.h>

#include <algorithm>

namespace ui {

GradientProgressBar::GradientProgressBar(QColor startColour, QColor endColour, QWidget* parent)
    : QWidget(parent), startColour_(startColour), endColour_(endColour)
{
    InstallGradientBarAccessibility();
}

void GradientProgressBar::SetMax(int max)
{
    Change(std::max(0, max), position_);
}

void GradientProgressBar::SetPosition(int position)
{
    Change(max_, position);
}

void GradientProgressBar::Change(int max, int position)
{
    const int previousMax = max_;
    const int previousPosition = position_;
    max_ = max;
    position_ = std::clamp(position, 0, max_);
    update();
    if (max_ != previousMax || position_ != previousPosition) {
        // A screen reader follows the bar only when told that its "N из M" changed.
        QAccessibleValueChangeEvent event(this, position_);
        QAccessible::updateAccessibility(&event);
    }
}

void GradientProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    painter.fillRect(inside, palette().window());
    if (max_ > 0 && position_ > 0 && inside.width() > 0) {
        const int filledWidth =
            static_cast<int>(static_cast<long long>(inside.width()) * position_ / max_);
        const QRect filled(inside.left(), inside.top(), filledWidth, inside.height());
        QLinearGradient gradient(filled.left(), 0, filled.left() + filled.width() - 1, 0);
        gradient.setColorAt(0, startColour_);
        gradient.setColorAt(1, endColour_);
        painter.fillRect(filled, gradient);
    }
    qDrawShadePanel(&painter, rect(), palette(), true, 1);
}

} // namespace ui
