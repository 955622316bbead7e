// Velmora HTML: creates the three windows, shows the browser window and runs until the
// main window closes. What creating the windows raises is shown in the error box and
// ends the program with a failure.
#include <windows.h>

#include "app/startup.h"
#include "platform/win/application.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    TApplication application;
    return Application->Execute([] {
        CreateEditorWindows();
        Application->Run();
    });
}
