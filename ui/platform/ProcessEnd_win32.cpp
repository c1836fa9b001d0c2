#include "ui/platform/ProcessEnd.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace ui {

void EndProcessAtOnce(int exitCode)
{
    std::fflush(nullptr);
    // Unlike ExitProcess (and so _Exit), this runs no DLL's detach code: OpenSSL's clean-up
    // there could block on a lock that the abandoned worker holds.
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(exitCode));
    std::abort(); // not reached: the call ends the calling process as well
}

} // namespace ui
