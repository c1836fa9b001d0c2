/*
 * Flushes the C streams, then ends without destructors or exit handlers.
 */
#include "ui/platform/ProcessEnd.h"

#include <cstdio>
#include <cstdlib>

namespace ui {

void EndProcessAtOnce(int exitCode)
{
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

} // namespace ui
