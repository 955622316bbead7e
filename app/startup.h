// The program's start: its three windows made as the program makes them.
#pragma once

// Puts the program's hand cursor in the screen's table as cursor 1, where the colouring
// memo takes it for its links. Before any window is made.
void InstallHandCursor();

// Installs the hand cursor, then creates the main, browser and about windows in that order and
// shows the browser window; the main window is shown by the application's run.
void CreateEditorWindows();
