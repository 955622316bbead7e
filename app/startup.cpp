/*
 * Sets up the hand cursor and the three windows before the application's run begins.
 */
#include "app/startup.h"

#include "app/about_window.h"
#include "app/browser_window.h"
#include "app/main_window.h"
#include "platform/win/application.h"
#include "platform/win/screen.h"
#include "resources/resource.h"

void InstallHandCursor() {
    // LoadCursorW returns a shared cursor, which must not be destroyed.
    Screen().SetCursor(1, LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDC_HAND_POINT)));
}

void CreateEditorWindows() {
    InstallHandCursor();
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Application->CreateForm(Form3);
    // Valid only after Form2's CreateForm call above.
    Form2->Show();
}
