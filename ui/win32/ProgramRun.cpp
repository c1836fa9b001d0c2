#include "ui/win32/ProgramRun.h"

#include "ui/ProgramEnd.h"
#include "ui/win32/FormEvents.h"
#include "ui/win32/MessageLoop.h"

namespace ui::win32 {

int RunProgram(Win32MainWindow& window, TMainForm& form)
{
    // The form's start-up comes while the window is about to be shown, still hidden: a failed
    // check shows its box alone.
    ShowingErrors(form, [&] { form.FormShow(); });
    if (form.StartupFailed()) {
        return 0;
    }
    window.Show();
    SetFocus(window.Item(Control::OpenSiteButton));
    return EndProgram(form, RunMessageLoop(window.Handle()));
}

} // namespace ui::win32
