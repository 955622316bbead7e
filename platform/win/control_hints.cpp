#include "platform/win/control_hints.h"

#include <algorithm>

TControlHints::~TControlHints() {
    if (FTooltip) DestroyWindow(FTooltip);
}

// The text is only read by the tooltip control, whatever the structure says.
TOOLINFOW TControlHints::ToolInfo(const TTool& Tool) const {
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = FWindow;
    tool.uId = Tool.Id;
    tool.rect = Tool.Rect;
    tool.lpszText = const_cast<wchar_t*>(Tool.Text.c_str());
    return tool;
}

void TControlHints::SetTool(UINT_PTR Id, const RECT& Rect, const std::wstring& Text) {
    const auto kept = std::ranges::find(FTools, Id, &TTool::Id);
    if (Text.empty()) {
        if (kept == FTools.end()) return;
        if (FTooltip) {
            TOOLINFOW tool = ToolInfo(*kept);
            SendMessageW(FTooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        }
        FTools.erase(kept);
        return;
    }
    const bool known = kept != FTools.end();
    TTool& entry = known ? *kept : FTools.emplace_back(TTool{Id, Rect, Text});
    entry.Rect = Rect;
    entry.Text = Text;
    if (!FTooltip) return;
    TOOLINFOW tool = ToolInfo(entry);
    SendMessageW(FTooltip, known ? TTM_SETTOOLINFOW : TTM_ADDTOOLW, 0,
                 reinterpret_cast<LPARAM>(&tool));
}

bool TControlHints::MakeTooltip() {
    if (FTooltipRefused) return false;
    FTooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                               WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, FWindow, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    if (!FTooltip) {
        FTooltipRefused = true;  // a window without tooltips still works
        return false;
    }
    for (const TTool& kept : FTools) {
        TOOLINFOW tool = ToolInfo(kept);
        SendMessageW(FTooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    return true;
}

void TControlHints::Relay(UINT Msg, WPARAM W, LPARAM L) {
    if (!FTooltip && (FTools.empty() || !MakeTooltip())) return;
    MSG msg{FWindow, Msg, W, L, static_cast<DWORD>(GetMessageTime()), {}};
    SendMessageW(FTooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}
