/*
 * Registers rectangles of one window as tools of a single tooltip control, which is created when
 * the first text arrives. FTools lists the ids the tooltip already has and so decides between
 * adding a tool and updating it.
 */
#include "platform/win/control_hints.h"

#include <algorithm>

TControlHints::~TControlHints() {
    if (FTooltip) DestroyWindow(FTooltip);
}

// Window and id together identify a tool, so adding, updating and deleting all start from here.
TOOLINFOW TControlHints::ToolInfo(UINT_PTR Id) const {
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = FWindow;
    tool.uId = Id;
    return tool;
}

void TControlHints::SetTool(UINT_PTR Id, const RECT& Rect, const std::wstring& Text) {
    TOOLINFOW tool = ToolInfo(Id);
    if (Text.empty()) {
        if (FTooltip) SendMessageW(FTooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        std::erase(FTools, Id);
        return;
    }
    if (!FTooltip) {
        FTooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                   WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, FWindow, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
        if (!FTooltip) return;  // a window without tooltips still works
    }
    // Without flags uId is a plain id and the tooltip does not watch the window itself, which is
    // why Relay is needed.
    tool.uFlags = 0;
    tool.rect = Rect;
    // lpszText is not const, hence the copy.
    std::wstring text = Text;
    tool.lpszText = text.data();
    const bool known = std::ranges::find(FTools, Id) != FTools.end();
    SendMessageW(FTooltip, known ? TTM_SETTOOLINFOW : TTM_ADDTOOLW, 0,
                 reinterpret_cast<LPARAM>(&tool));
    if (!known) FTools.push_back(Id);
}

void TControlHints::Relay(UINT Msg, WPARAM W, LPARAM L) {
    if (!FTooltip) return;
    MSG msg{FWindow, Msg, W, L, static_cast<DWORD>(GetMessageTime()), {}};
    SendMessageW(FTooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}
