// Loads the library whose detach code blocks, then ends the process at once, as the program
// does when a worker outlives the window.
#include "ui/platform/ProcessEnd.h"

#include <windows.h>

int main()
{
    if (LoadLibraryW(L"detach_blocker.dll") == nullptr) {
        return 2;
    }
    ui::EndProcessAtOnce(7);
}
