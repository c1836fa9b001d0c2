#pragma once

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

namespace ui {

class GradientProgressBar;

// What a screen reader learns of a gradient progress bar: the progress bar role, its accessible
// name, its value as "N из M" and as numbers from 0 to its maximum.
class GradientBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit GradientBarAccessible(GradientProgressBar* bar);

    QString text(QAccessible::Text kind) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QVariant currentValue() const override;
    // The bar shows progress; it takes no value from the user.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    const GradientProgressBar& Bar() const;
};

// Makes Qt's accessibility use GradientBarAccessible for every gradient progress bar.
void InstallGradientBarAccessibility();

} // namespace ui
