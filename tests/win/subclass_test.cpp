// How the layer ties its controls to their windows: its own window class and its
// superclasses of system classes (the memo's EDIT), against windows made by anyone else.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/colmemo/win/color_memo.h"
#include "platform/sysutils.h"
#include "platform/win/forms.h"
#include "platform/win/memo.h"
#include "platform/win/panel.h"
#include "platform/win/win_handles.h"
#include "win_test_support.h"

namespace {

// Numbers from WM_APP up are left to the application, so the system's EDIT class gives them no
// meaning and only a probe can answer them.
constexpr UINT kPing = WM_APP + 1;       // the control answers kPong + wParam
constexpr UINT kPingTwice = WM_APP + 2;  // the control pings its window twice meanwhile
constexpr UINT kThrow = WM_APP + 3;
constexpr UINT kRecreate = WM_APP + 4;  // the control makes its window anew meanwhile
// Far from 0, the usual answer to an unhandled message, so a reply cannot be mistaken for one: a
// ping with 5 gives 7105.
constexpr LRESULT kPong = 7100;

// comctl32 keeps a window's subclasses under this property.
constexpr wchar_t kComctlSubclassProperty[] = L"CC32SubclassInfo";

// The box that the EInOutError(5) thrown by kThrow has to give, once.
const std::vector<std::wstring> kOneBox{L"Velmora HTML: File access denied."};

// What a probe of any kind of control saw.
class TProbeState {
  public:
    virtual ~TProbeState() = default;
    virtual void Recreate() = 0;
    // Each window made adds two, one for each message, so a window made anew shows as exactly + 2.
    int Creates = 0;  // WM_NCCREATE and WM_CREATE
    int Pings = 0;
    int CtlColors = 0;
};

// Sits between the window and the real control: it counts what arrives and answers the test
// messages itself. The rest goes on to Base, so the control otherwise behaves as usual.
template <class Base>
class TProbe : public Base, public TProbeState {
  public:
    explicit TProbe(TComponent* AOwner) : Base(AOwner) {}
    void Recreate() override { this->RecreateWnd(); }

  protected:
    LRESULT WndProc(UINT Msg, WPARAM W, LPARAM L) override {
        switch (Msg) {
            case WM_NCCREATE:
            case WM_CREATE:
                // Counted and then passed on, since the control needs both messages to set up its
                // window.
                ++Creates;
                break;
            case kPing:
                ++Pings;
                return kPong + static_cast<LRESULT>(W);
            case kPingTwice:
                // Both pings run while this message is still being handled, so they re-enter
                // WndProc on the same object.
                return SendMessageW(this->Handle(), kPing, W, 0) +
                       SendMessageW(this->Handle(), kPing, W, 0);
            case kThrow:
                throw EInOutError(5);
            case kRecreate:
                // The window whose message is being handled is destroyed here; the control object
                // lives on, so returning through it is still valid.
                this->RecreateWnd();
                return 1;
            default:
                break;
        }
        return Base::WndProc(Msg, W, L);
    }
    HBRUSH CtlColor(HDC DC) override {
        ++CtlColors;
        return Base::CtlColor(DC);
    }
};

// The host is the parent as well as the owner, so the control's window is a child of the host's.
// The caller's pointer destroys the control, while the host stays for the next one.
template <class T>
std::unique_ptr<TWinControl> MakeChild(TForm& Host) {
    auto control = std::make_unique<TProbe<T>>(&Host);
    control->SetParent(&Host);
    control->SetBounds(10, 10, 200, 100);
    return control;
}

// A form is a top-level window and does not use the host; the parameter is there so that the
// function fits TKind::Make.
std::unique_ptr<TWinControl> MakeForm(TForm&) {
    return std::make_unique<TProbe<TForm>>(Application);
}

struct TKind {
    const char* Name;
    std::unique_ptr<TWinControl> (*Make)(TForm& Host);
    // A message that, with the text "a\r\nb", only the window's class answers so.
    UINT ClassMessage;
    LRESULT ClassAnswer;
};

// The text a, CR, LF, b has 4 characters on 2 lines. Only an edit control answers EM_GETLINECOUNT,
// so a 2 shows that the message went through the control and on to the system class.
const TKind kKinds[] = {
    {"form", MakeForm, WM_GETTEXTLENGTH, 4},
    {"panel", MakeChild<TPanel>, WM_GETTEXTLENGTH, 4},
    {"memo", MakeChild<TMemo>, EM_GETLINECOUNT, 2},
    {"colour memo", MakeChild<TColorMemo>, EM_GETLINECOUNT, 2},
};

// Casts across from the control to its other base. Given a control that is not a probe, the cast
// throws std::bad_cast.
TProbeState& State(TWinControl& Control) {
    return dynamic_cast<TProbeState&>(Control);
}

std::wstring ClassNameOf(HWND Window) {
    wchar_t name[256] = {};
    GetClassNameW(Window, name, 256);
    return name;
}

// A window made straight through CreateWindowExW, outside the layer.
class TForeignWindow {
  public:
    explicit TForeignWindow(HWND Window) : FWindow(Window) {}
    ~TForeignWindow() {
        if (FWindow) DestroyWindow(FWindow);
    }
    TForeignWindow(const TForeignWindow&) = delete;
    TForeignWindow& operator=(const TForeignWindow&) = delete;
    HWND Get() const { return FWindow; }

  private:
    HWND FWindow;
};

class LayerWindows : public testing::Test {
  protected:
    // One shown form serves the whole suite, as parent of the child controls and as the window
    // whose procedure the others are compared with.
    static void SetUpTestSuite() { host = ShownForm(); }
    static void TearDownTestSuite() { host.reset(); }

    // The window answers through its control and its class, and it runs the layer's
    // one procedure, with no comctl32 subclass on it.
    static void ExpectServed(TWinControl& Control, const TKind& Kind) {
        // Makes the window if the control has none, so this check also serves after a window was
        // destroyed.
        HWND window = Control.HandleNeeded();
        TProbeState& state = State(Control);
        EXPECT_EQ(TWinControl::FindControl(window), &Control);
        // Compared by difference, because the control may have been pinged before.
        const int pings = state.Pings;
        EXPECT_EQ(SendMessageW(window, kPing, 5, 0), kPong + 5);
        EXPECT_EQ(state.Pings, pings + 1);
        SetWindowTextW(window, L"a\r\nb");
        EXPECT_EQ(SendMessageW(window, Kind.ClassMessage, 0, 0), Kind.ClassAnswer);
        // The host is a plain form of the layer, so an equal address means that every kind, the
        // memos included, runs the same procedure.
        EXPECT_EQ(GetWindowLongPtrW(window, GWLP_WNDPROC),
                  GetWindowLongPtrW(host->Handle(), GWLP_WNDPROC));
        EXPECT_EQ(GetPropW(window, kComctlSubclassProperty), nullptr);
    }

    static inline std::unique_ptr<TForm> host;
};

TEST_F(LayerWindows, EveryKindIsServedFromItsCreationOnAndAfterItIsMadeAnew) {
    for (const TKind& kind : kKinds) {
        SCOPED_TRACE(kind.Name);
        auto control = kind.Make(*host);
        ExpectServed(*control, kind);
        HWND before = control->HandleNeeded();
        const int creates = State(*control).Creates;
        // The old window must be gone and its handle must no longer lead to the control, or a
        // message to it could still be taken for the control's.
        State(*control).Recreate();
        HWND after = control->HandleNeeded();
        EXPECT_NE(after, before);
        EXPECT_FALSE(IsWindow(before));
        EXPECT_EQ(TWinControl::FindControl(before), nullptr);
        EXPECT_EQ(State(*control).Creates, creates + 2);
        ExpectServed(*control, kind);
    }
}

TEST_F(LayerWindows, AWindowDestroyedByOthersLetsGoOfItsControl) {
    for (const TKind& kind : kKinds) {
        SCOPED_TRACE(kind.Name);
        auto control = kind.Make(*host);
        HWND window = control->HandleNeeded();
        // Destroyed behind the control's back. The control must drop the handle on its own, and
        // its next use makes a fresh window.
        DestroyWindow(window);
        EXPECT_FALSE(control->HandleAllocated());
        EXPECT_EQ(TWinControl::FindControl(window), nullptr);
        ExpectServed(*control, kind);
    }
}

TEST_F(LayerWindows, AnExceptionStopsAtTheWindowProcedureAndIsReported) {
    for (const TKind& kind : kKinds) {
        SCOPED_TRACE(kind.Name);
        // Made anew for each kind, so that one box means one report for this exception.
        TRecordingDialogs dialogs;
        auto control = kind.Make(*host);
        // An exception must not pass through the system code that called the window procedure. The
        // sender gets 0, and the control goes on working.
        EXPECT_EQ(SendMessageW(control->HandleNeeded(), kThrow, 0, 0), 0);
        EXPECT_EQ(dialogs.ErrorBoxes, kOneBox);
        ExpectServed(*control, kind);
    }
}

TEST_F(LayerWindows, MessagesInsideMessagesReachTheSameControl) {
    for (const TKind& kind : kKinds) {
        SCOPED_TRACE(kind.Name);
        auto control = kind.Make(*host);
        TProbeState& state = State(*control);
        HWND before = control->HandleNeeded();
        // Two nested answers of 7103 add up to 14206, so both pings reached the control during the
        // outer message.
        EXPECT_EQ(SendMessageW(before, kPingTwice, 3, 0), 2 * (kPong + 3));
        EXPECT_EQ(state.Pings, 2);
        const int creates = state.Creates;
        // The answer 1 still comes back, although the window it was sent to no longer exists by
        // then.
        EXPECT_EQ(SendMessageW(before, kRecreate, 0, 0), 1);
        EXPECT_NE(control->HandleNeeded(), before);
        EXPECT_FALSE(IsWindow(before));
        EXPECT_EQ(state.Creates, creates + 2);
        ExpectServed(*control, kind);
    }
}

// Outside windows carry, as user data and as creation parameter, the address of a live
// control: read as a control, they would reach it.
TEST_F(LayerWindows, AWindowMadeOutsideTheLayerIsNeverTakenForAControl) {
    auto memoControl = MakeChild<TMemo>(*host);
    auto& memo = dynamic_cast<TProbe<TMemo>&>(*memoControl);
    auto panel = MakeChild<TPanel>(*host);
    int changes = 0;
    memo.OnChange = [&changes](TObject*) { ++changes; };
    // Cast to TWinControl first, since a probe has two bases and an address is only right for the
    // type it was taken as. This is the pointer that a careless lookup would read as a control.
    const auto bait = reinterpret_cast<LONG_PTR>(static_cast<TWinControl*>(&memo));

    struct TForeign {
        const char* Name;
        std::wstring ClassName;
        UINT ClassMessage;
        LRESULT ClassAnswer;
    };
    const TForeign foreignKinds[] = {
        {"a plain edit", L"EDIT", EM_GETLINECOUNT, 2},
        {"a window of the layer's own class", ClassNameOf(panel->Handle()), WM_GETTEXTLENGTH, 4},
        {"an edit of the layer's class", ClassNameOf(memo.Handle()), EM_GETLINECOUNT, 2},
    };
    HWND hostWindow = host->Handle();
    // Taken after the memo's window is made, so only what the foreign windows cause can change the
    // counts.
    const int pings = memo.Pings;
    const int ctlColors = memo.CtlColors;
    for (const TForeign& foreign : foreignKinds) {
        SCOPED_TRACE(foreign.Name);
        // The last argument reaches the window as its creation parameter, so the bait is there
        // from its first message; the user data follows once the window exists.
        TForeignWindow window(CreateWindowExW(
            0, foreign.ClassName.c_str(), L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 0, 60, 40,
            hostWindow, nullptr, GetModuleHandleW(nullptr), static_cast<TWinControl*>(&memo)));
        ASSERT_NE(window.Get(), nullptr);
        SetWindowLongPtrW(window.Get(), GWLP_USERDATA, bait);
        EXPECT_EQ(TWinControl::FindControl(window.Get()), nullptr);

        SendMessageW(window.Get(), kPing, 0, 0);
        SetWindowTextW(window.Get(), L"a\r\nb");
        EXPECT_EQ(SendMessageW(window.Get(), foreign.ClassMessage, 0, 0), foreign.ClassAnswer);
        TWindowDC dc(window.Get());
        // Edit controls send these notifications to their parent with their own handle in the
        // LPARAM, and the host has to find the control from that handle. For a foreign window it
        // must find none, so the memo's counts stay as they were.
        SendMessageW(hostWindow, WM_COMMAND, MAKEWPARAM(0, EN_CHANGE),
                     reinterpret_cast<LPARAM>(window.Get()));
        SendMessageW(hostWindow, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc.Get()),
                     reinterpret_cast<LPARAM>(window.Get()));
        EXPECT_EQ(memo.Pings, pings);
        EXPECT_EQ(changes, 0);
        EXPECT_EQ(memo.CtlColors, ctlColors);
    }

    // The same notifications from the memo's own window reach it.
    TWindowDC dc(memo.Handle());
    // Without this check the test would also pass if the host passed on no notifications at all.
    SendMessageW(hostWindow, WM_COMMAND, MAKEWPARAM(0, EN_CHANGE),
                 reinterpret_cast<LPARAM>(memo.Handle()));
    SendMessageW(hostWindow, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc.Get()),
                 reinterpret_cast<LPARAM>(memo.Handle()));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(memo.CtlColors, ctlColors + 1);
}

}  // namespace
