#pragma once

#include "ui/Control.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What a screen reader says for the controls whose own text does not name them: a text field
// is named by the label above it, a progress bar by what it counts, and a bar's value is read
// out as "N из M".
namespace ui {

// The label that names a field (UrlsMemo, LogsMemo, IntervalSpinEdit); none for other controls.
std::optional<Control> LabelOf(Control field);

// What a progress bar (ProgressBar, StagesProgressBar) counts.
std::u16string_view ProgressBarName(Control bar);

// A progress bar's value as read out: position "из" maximum.
std::u16string ProgressValueText(std::int32_t position, std::int32_t maximum);

} // namespace ui
