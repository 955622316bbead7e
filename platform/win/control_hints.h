// The tooltips of the controls without a window on one window: a tooltip control whose
// tools are those controls' rectangles, fed the window's mouse messages. The tooltip
// control is made with the first mouse message, which is when a hint can first be due:
// until then the tools are only kept.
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
    // nullptr until the first mouse message.
    HWND Tooltip() const { return FTooltip; }

  private:
    struct TTool {
        UINT_PTR Id;
        RECT Rect;
        std::wstring Text;
    };

    TOOLINFOW ToolInfo(const TTool& Tool) const;
    // Makes the tooltip control with every tool kept; false when the system does not, and
    // from then on.
    bool MakeTooltip();

    HWND FWindow;
    HWND FTooltip = nullptr;
    bool FTooltipRefused = false;
    std::vector<TTool> FTools;
};
