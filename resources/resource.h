#ifndef VELMORA_RESOURCE_H
#define VELMORA_RESOURCE_H

// The program's icon has the lowest icon ID, so the shell shows it as the file's icon.
#define IDI_VELMORA 1

#define IDB_SKIN_MAIN 201
#define IDB_SKIN_BROWSER 202
#define IDB_SKIN_ABOUT 203

#define IDC_HAND_POINT 1077

#endif
