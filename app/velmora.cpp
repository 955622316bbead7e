// Velmora HTML: creates the three windows, shows the browser window and runs until the
// main window closes. What creating the windows raises is shown in the error box and
// ends the program with a failure.
#include <windows.h>

#include "app/about_window.h"
#include "app/browser_window.h"
#include "app/main_window.h"
#include "platform/win/application.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    TApplication application;
    return Application->Execute([] {
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->CreateForm(Form2);
        Application->CreateForm(Form3);
        Form2->Show();
        Application->Run();
    });
}
