#include "ui/AccessibleNames.h"

#include "crawl/text/Text.h"

namespace ui {

std::optional<Control> LabelOf(Control field)
{
    switch (field) {
    case Control::UrlsMemo:
        return Control::Label1;
    case Control::LogsMemo:
        return Control::Label2;
    case Control::IntervalSpinEdit:
        return Control::Label6;
    default:
        return std::nullopt;
    }
}

std::u16string_view ProgressBarName(Control bar)
{
    // The upper bar counts the members of the page at hand, the lower one those of the SRO.
    return bar == Control::ProgressBar ? u"Организации на странице" : u"Организации СРО";
}

std::u16string ProgressValueText(std::int32_t position, std::int32_t maximum)
{
    return crawl::IntToText(position) + u" из " + crawl::IntToText(maximum);
}

} // namespace ui
