#include "ui/qt/GradientBarAccessible.h"

#include "ui/AccessibleNames.h"
#include "ui/qt/GradientProgressBar.h"

namespace ui {

GradientBarAccessible::GradientBarAccessible(GradientProgressBar* bar)
    : QAccessibleWidget(bar, QAccessible::ProgressBar)
{
}

const GradientProgressBar& GradientBarAccessible::Bar() const
{
    return *static_cast<const GradientProgressBar*>(object());
}

QString GradientBarAccessible::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Value) {
        return QString::fromStdU16String(ProgressValueText(Bar().Position(), Bar().Max()));
    }
    return QAccessibleWidget::text(kind);
}

void* GradientBarAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ValueInterface) {
        return static_cast<QAccessibleValueInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QVariant GradientBarAccessible::currentValue() const
{
    return Bar().Position();
}

QVariant GradientBarAccessible::maximumValue() const
{
    return Bar().Max();
}

QVariant GradientBarAccessible::minimumValue() const
{
    return 0;
}

QVariant GradientBarAccessible::minimumStepSize() const
{
    return 1;
}

void InstallGradientBarAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
            // Asked for every object that has no interface yet.
            if (auto* bar = qobject_cast<GradientProgressBar*>(object)) {
                return new GradientBarAccessible(bar);
            }
            return nullptr;
        });
        return true;
    }();
    (void)installed;
}

} // namespace ui
