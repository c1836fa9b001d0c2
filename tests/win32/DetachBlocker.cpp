// A library whose detach code never returns when its process ends: the stand-in for a clean-up
// that waits for a lock an abandoned thread holds.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved)
{
    // A null `reserved` is FreeLibrary; otherwise the process is ending.
    if (reason == DLL_PROCESS_DETACH && reserved != nullptr) {
        Sleep(INFINITE);
    }
    return TRUE;
}
