// The window classes of the layer: its own, and the system classes it superclasses. Each
// is registered once, for the program's life, with one pointer more in its windows' extra
// bytes than the class it stands on: that pointer holds the window's control. Only windows
// of these classes are ever read as controls; user data and properties are left to others.
#pragma once

#include <windows.h>

#include <string>

struct TLayerClass {
    std::wstring SystemName;  // empty for the layer's own classes
    bool ProgramIcon = false;
    std::wstring Name;
    ATOM Atom = 0;
    WNDPROC DefWndProc = nullptr;
    int ControlSlot = 0;  // offset of the control's pointer in the window's extra bytes
};

// The layer's class of a window; nullptr for a window of any other class.
const TLayerClass* LayerClassOf(HWND Window);

// The class standing on a system class (nullptr: the layer's own class), registered on
// first use with Proc as its procedure; nullptr when the system class does not exist or
// the registration fails. With ProgramIcon, the layer's own class for top-level windows:
// its windows have the program's icon (the executable's first, 1, at the system's two
// sizes) from their creation on. Given to a window after its creation instead, the icon
// costs some 7 ms a window under Wine, which makes the window's taskbar picture again.
const TLayerClass* LayerClass(const wchar_t* SystemName, WNDPROC Proc, bool ProgramIcon = false);
