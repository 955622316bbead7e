// The tooltips of the controls without a window on one window: a tooltip control whose
// tools are those controls' rectangles, fed the window's mouse messages.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

class TControlHints {
  public:
    explicit TControlHints(HWND Window) : FWindow(Window) {}
    ~TControlHints();
    TControlHints(const TControlHints&) = delete;
    TControlHints& operator=(const TControlHints&) = delete;

    // The tool Id shows Text over Rect; an empty Text removes it.
    void SetTool(UINT_PTR Id, const RECT& Rect, const std::wstring& Text);
    // Passes one of the window's mouse messages on, so that the tooltip knows where the
    // pointer rests.
    void Relay(UINT Msg, WPARAM W, LPARAM L);
    HWND Tooltip() const { return FTooltip; }

  private:
    TOOLINFOW ToolInfo(UINT_PTR Id) const;

    HWND FWindow;
    HWND FTooltip = nullptr;
    std::vector<UINT_PTR> FTools;
};
