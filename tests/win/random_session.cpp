#include "random_session.h"

#include <psapi.h>

#include <cstdint>
#include <cstdio>

namespace {

// Wine's GetGuiResources answers 0 (measured, Wine 8.0); there the GDI objects are counted
// in the process's handle table, whose used entries have a type (found at byte 14 of each
// 24-byte entry, measured by making and deleting brushes, pens and DCs), and the USER
// objects as the windows the process owns.
struct TGdiTableEntry {
    std::uint64_t Object;
    std::uint32_t Owner;
    std::uint8_t Type;
    std::uint8_t Generation;
    std::uint8_t ExtType;  // 0 once the object is deleted
    std::uint8_t Flags;
    std::uint64_t UserPointer;
};
static_assert(sizeof(TGdiTableEntry) == 24);

// The used entries by their type byte (0x01 DC, 0x41 memory DC, 0x04 region, 0x05 bitmap,
// 0x0A font, 0x10 brush, 0x30 pen, as Wine numbers them): where a growth lies.
int WineGdiObjects(std::string& Kinds) {
    // PEB.GdiSharedHandleTable of a 32-bit process; the PEB is at fs:0x30.
    const unsigned char* peb = nullptr;
    asm("movl %%fs:0x30, %0" : "=r"(peb));
    const auto* table = *reinterpret_cast<const TGdiTableEntry* const*>(peb + 0x94);
    if (!table) return -1;
    int byType[256] = {};
    int used = 0;
    for (int i = 0; i < 0x10000; ++i) {
        if (table[i].ExtType == 0) continue;
        ++used;
        ++byType[table[i].Type];
    }
    for (int type = 0; type < 256; ++type) {
        if (byType[type] == 0) continue;
        char kind[24];
        snprintf(kind, sizeof kind, "%s%02X:%d", Kinds.empty() ? "" : " ", type, byType[type]);
        Kinds += kind;
    }
    return used;
}

BOOL CALLBACK CountChild(HWND, LPARAM Count) {
    ++*reinterpret_cast<int*>(Count);
    return TRUE;
}

BOOL CALLBACK CountOwnWindow(HWND Window, LPARAM Count) {
    DWORD process = 0;
    GetWindowThreadProcessId(Window, &process);
    if (process != GetCurrentProcessId()) return TRUE;
    ++*reinterpret_cast<int*>(Count);
    EnumChildWindows(Window, CountChild, Count);
    return TRUE;
}

}  // namespace

TProcessCounts CountProcess() {
    TProcessCounts counts;
    HANDLE process = GetCurrentProcess();
    counts.GdiObjects = static_cast<int>(GetGuiResources(process, GR_GDIOBJECTS));
    if (counts.GdiObjects == 0) counts.GdiObjects = WineGdiObjects(counts.GdiKinds);
    counts.UserObjects = static_cast<int>(GetGuiResources(process, GR_USEROBJECTS));
    if (counts.UserObjects == 0)
        EnumWindows(CountOwnWindow, reinterpret_cast<LPARAM>(&counts.UserObjects));
    DWORD handles = 0;
    GetProcessHandleCount(process, &handles);
    counts.KernelHandles = static_cast<int>(handles);
    // Wine answers 0 there too; its handles are multiples of 4, each taken from the lowest
    // free one, so the first 4,095 values hold them all.
    if (handles == 0) {
        DWORD flags = 0;
        for (UINT_PTR value = 4; value < 0x4000; value += 4)
            counts.KernelHandles +=
                GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags) != 0;
    }
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    K32GetProcessMemoryInfo(process, &memory, sizeof memory);
    counts.WorkingSet = memory.WorkingSetSize;
    counts.PrivateBytes = memory.PagefileUsage;
    return counts;
}
