#ifndef VELMORA_RESOURCE_H
#define VELMORA_RESOURCE_H

// The program's icon has the lowest icon ID, so the shell shows it as the file's icon.
#define IDI_VELMORA 1

#define IDB_SKIN_MAIN 201
#define IDB_SKIN_BROWSER 202
#define IDB_SKIN_ABOUT 203

// The toolbar's pictures, in the order of its buttons.
#define IDB_BUTTON_NEW 301
#define IDB_BUTTON_NEW_DISABLED 302
#define IDB_BUTTON_SAVE 303
#define IDB_BUTTON_SAVE_AS 304
#define IDB_BUTTON_OPEN 305
#define IDB_BUTTON_TEST 306
#define IDB_BUTTON_UNDO 307
#define IDB_BUTTON_UNDO_DISABLED 308
#define IDB_BUTTON_ABOUT 309
#define IDB_BUTTON_ABOUT_DISABLED 310
#define IDB_BUTTON_CLOSE 311
#define IDB_BUTTON_CLOSE_DISABLED 312

#define IDC_HAND_POINT 1077

#endif
