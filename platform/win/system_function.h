// A function of a system library that the program's start does not need (the common
// dialogs, the shell), looked up on first use: linked to, such a library and those it
// brings are loaded before the program starts (some 15 ms under Wine for these two).
#pragma once

#include <windows.h>

// The function Name of the system library Library, or nullptr when there is none. The
// library, once loaded, stays for the process's life, as one linked to would.
template <class TFunction>
TFunction* SystemFunction(const wchar_t* Library, const char* Name) {
    HMODULE module = GetModuleHandleW(Library);
    if (!module) module = LoadLibraryExW(Library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!module) return nullptr;
    return reinterpret_cast<TFunction*>(reinterpret_cast<void*>(GetProcAddress(module, Name)));
}
