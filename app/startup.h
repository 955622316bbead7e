// The program's start: its three windows made as the program makes them.
#pragma once

// Creates the main, browser and about windows in that order and shows the browser
// window; the main window is shown by the application's run.
void CreateEditorWindows();
