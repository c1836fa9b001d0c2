#include "ui/win32/SystemAwake.h"

#include <utility>

namespace ui::win32 {

SystemAwake::SystemAwake(SetState setState) : setState_(std::move(setState))
{
}

void SystemAwake::Keep(bool on)
{
    // ES_CONTINUOUS alone clears what was held before.
    setState_(on ? ES_CONTINUOUS | ES_SYSTEM_REQUIRED : ES_CONTINUOUS);
}

} // namespace ui::win32
