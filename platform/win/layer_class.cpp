/*
 * Keeps one list of registered window classes, searched by atom for an existing window and by
 * system name and icon flag for a class to create with. A class not found is built from the system
 * class or from defaults, registered and appended. Entries are never removed, so returned pointers
 * hold until static destruction.
 */
#include "platform/win/layer_class.h"

#include <deque>
#include <utility>

namespace {

// A deque keeps each class in its place as others are added.
std::deque<TLayerClass>& LayerClasses() {
    static std::deque<TLayerClass> classes;
    return classes;
}

}  // namespace

const TLayerClass* LayerClassOf(HWND Window) {
    const ATOM atom = static_cast<ATOM>(GetClassLongW(Window, GCW_ATOM));
    for (const TLayerClass& layerClass : LayerClasses()) {
        if (layerClass.Atom == atom) return &layerClass;
    }
    return nullptr;
}

const TLayerClass* LayerClass(const wchar_t* SystemName, WNDPROC Proc, bool ProgramIcon) {
    const std::wstring system = SystemName ? SystemName : L"";
    // A system class ignores the icon flag, so either value finds the same entry.
    ProgramIcon = ProgramIcon && !SystemName;
    for (const TLayerClass& layerClass : LayerClasses()) {
        // Case does not matter, and Proc is not compared: the first registration's procedure
        // stays.
        if (lstrcmpiW(layerClass.SystemName.c_str(), system.c_str()) == 0 &&
            layerClass.ProgramIcon == ProgramIcon) {
            return &layerClass;
        }
    }
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (SystemName) {
        if (!GetClassInfoExW(nullptr, SystemName, &wc)) return nullptr;
        wc.style &= ~CS_GLOBALCLASS;
    } else {
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = DefWindowProcW;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    }
    HINSTANCE instance = GetModuleHandleW(nullptr);
    if (ProgramIcon) {
        const auto icon = [instance](int Metric) {
            const int size = GetSystemMetrics(Metric);
            return static_cast<HICON>(
                LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, LR_SHARED));
        };
        wc.hIcon = icon(SM_CXICON);
        wc.hIconSm = icon(SM_CXSMICON);
    }
    TLayerClass entry;
    entry.SystemName = system;
    entry.ProgramIcon = ProgramIcon;
    const wchar_t* own = ProgramIcon ? L"Form" : L"Control";
    entry.Name = L"Velmora" + (SystemName ? system : std::wstring(own));
    entry.DefWndProc = wc.lpfnWndProc;
    // The control's pointer follows the base class's own extra bytes: with 8 of those and 8-byte
    // pointers, the slot is 8 and the total 16.
    entry.ControlSlot = wc.cbWndExtra;
    wc.cbWndExtra += sizeof(LONG_PTR);
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.lpszClassName = entry.Name.c_str();
    entry.Atom = RegisterClassExW(&wc);
    // A failed registration adds no entry, so the next call tries again.
    if (!entry.Atom) return nullptr;
    return &LayerClasses().emplace_back(std::move(entry));
}
