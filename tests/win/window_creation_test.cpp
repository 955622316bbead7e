// When the layer makes a control's window: a form's on first need, with what a derived
// form's CreateParams asks for; and what a window that cannot be made raises.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/colmemo/win/color_memo.h"
#include "platform/sysutils.h"
#include "platform/win/forms.h"
#include "platform/win/memo.h"
#include "platform/win/panel.h"
#include "win_test_support.h"

namespace {

// A control whose window the system will not make, in one of the ways it can refuse.
class TUnmakeable : public TWinControl {
  public:
    // The two refusals strike at different moments: NoSuchClass before there is any window,
    // RefusedCreate when the window exists already and is handling its first messages.
    enum TRefusal { NoSuchClass, RefusedCreate };
    TUnmakeable(TComponent* AOwner, TRefusal Refusal) : TWinControl(AOwner), FRefusal(Refusal) {}

  protected:
    void CreateParams(TCreateParams& Params) override {
        TWinControl::CreateParams(Params);
        // Set after the base call, so that the base cannot put its own class name over it.
        if (FRefusal == NoSuchClass) Params.WindowClass = L"VelmoraNoSuchClass";
    }
    LRESULT WndProc(UINT Msg, WPARAM W, LPARAM L) override {
        // Answering WM_CREATE with -1 makes the system destroy the new window and return a null
        // handle from the create call.
        if (Msg == WM_CREATE && FRefusal == RefusedCreate) return -1;
        return TWinControl::WndProc(Msg, W, L);
    }

  private:
    TRefusal FRefusal;
};

BOOL CALLBACK CollectWindow(HWND Window, LPARAM List) {
    reinterpret_cast<std::vector<HWND>*>(List)->push_back(Window);
    return TRUE;
}

std::vector<HWND> ChildWindows(HWND Parent) {
    std::vector<HWND> windows;
    // The walk includes windows nested deeper, so a memo on a panel on the form counts for the
    // form as well.
    EnumChildWindows(Parent, CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

TEST(WindowCreation, AWindowThatCannotBeMadeRaises) {
    TForm host(Application);
    struct Case {
        const char* what;
        std::function<std::unique_ptr<TWinControl>()> make;
        bool onHost;
        std::wstring message;
    };
    const Case cases[] = {
        {"a child window without a parent window",
         [] {
             auto orphan = std::make_unique<TPanel>(Application);
             orphan->Name = L"Orphan";
             return orphan;
         },
         false, L"Control 'Orphan' has no parent window"},
        {"a class the system does not have",
         [&] { return std::make_unique<TUnmakeable>(&host, TUnmakeable::NoSuchClass); }, true,
         L"System Error.  Code: 1411.\r\nClass does not exist."},
        {"a window refused at WM_CREATE",
         [&] { return std::make_unique<TUnmakeable>(&host, TUnmakeable::RefusedCreate); }, true,
         L"A call to an OS function failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<TWinControl> control = c.make();
        try {
            // On a form with a window, the control's window is made at once.
            if (c.onHost) control->SetParent(&host);
            control->HandleNeeded();
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        EXPECT_FALSE(control->HandleAllocated());
    }
    EXPECT_TRUE(host.HandleAllocated()) << "the form's window was made for the child";
    EXPECT_EQ(ChildWindows(host.Handle()).size(), 0u);
}

TEST(WindowCreation, AFailureInAMessageIsReportedAndTheParentLivesOn) {
    TRecordingDialogs dialogs;
    TForm host(Application);
    TUnmakeable control(&host, TUnmakeable::NoSuchClass);
    // Putting a control on a form with a window makes the control's window at once.
    host.HandleNeeded();
    class TMaker : public TPanel {
      public:
        using TPanel::TPanel;
        TWinControl* Child = nullptr;

      protected:
        LRESULT WndProc(UINT Msg, WPARAM W, LPARAM L) override {
            if (Msg == WM_APP) Child->SetParent(this);
            return TPanel::WndProc(Msg, W, L);
        }
    } maker(&host);
    maker.SetParent(&host);
    maker.Child = &control;
    SendMessageW(maker.Handle(), WM_APP, 0, 0);
    EXPECT_EQ(dialogs.ErrorBoxes,
              std::vector<std::wstring>{
                  L"Velmora HTML: System Error.  Code: 1411.\r\nClass does not exist."});
    EXPECT_TRUE(IsWindow(maker.Handle()));
}

// A form laid out as the program's are: its controls are made in its constructor.
class TToolForm : public TForm {
  public:
    explicit TToolForm(TComponent* AOwner) : TForm(AOwner) {
        SetBorderStyle(bsSingle);
        SetPosition(poScreenCenter);
        SetClientSize(300, 200);
        Panel = std::make_unique<TPanel>(this);
        // The form has no window yet, so taking it as parent makes none for the panel, and the
        // same holds for the memo below.
        Panel->SetParent(this);
        Panel->SetBounds(10, 10, 280, 180);
        Memo = std::make_unique<TMemo>(this);
        Memo->SetParent(Panel.get());
        Memo->SetBounds(5, 5, 200, 100);
    }
    // Members are destroyed in reverse order, so the memo goes before the panel it lies on, and
    // both go before the form's base part.
    std::unique_ptr<TPanel> Panel;
    std::unique_ptr<TMemo> Memo;

  protected:
    void CreateParams(TCreateParams& Params) override {
        TForm::CreateParams(Params);
        // Added to the base's styles with |=, so the rest of the frame stays as the base chose it.
        Params.ExStyle |= WS_EX_TOOLWINDOW;
        Params.Style |= WS_THICKFRAME;
    }
};

TEST(LazyForm, IsMadeOnFirstNeedWithItsDerivedCreateParams) {
    TToolForm form(Application);
    EXPECT_FALSE(form.HandleAllocated());
    EXPECT_FALSE(form.Panel->HandleAllocated());
    EXPECT_FALSE(form.Memo->HandleAllocated());
    EXPECT_EQ(form.ClientWidth(), 300);
    EXPECT_EQ(form.ClientHeight(), 200);

    HWND window = form.HandleNeeded();
    EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(GetWindowLongW(window, GWL_STYLE) & WS_THICKFRAME);
    RECT client, outer;
    GetClientRect(window, &client);
    GetWindowRect(window, &outer);
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 200);
    EXPECT_EQ(form.ClientWidth(), 300);
    EXPECT_NEAR((outer.left + outer.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
    EXPECT_NEAR((outer.top + outer.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
    EXPECT_EQ(GetParent(form.Panel->Handle()), window);
    EXPECT_EQ(GetParent(form.Memo->Handle()), form.Panel->Handle());
    EXPECT_EQ(ChildWindows(window).size(), 2u);

    // The frame stays the derived form's when the border icons change.
    form.SetBorderIcons(biSystemMenu);
    EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(GetWindowLongW(window, GWL_STYLE) & WS_THICKFRAME);
}

// The taskbar and the caption show the program's icon, 1, at the system's two sizes: the
// window has it from its creation, by its class. The controls on it have none.
TEST(LazyForm, ItsWindowHasTheProgramsIconFromItsCreation) {
    TToolForm form(Application);
    HWND window = form.HandleNeeded();
    const auto programIcon = [](int Metric) {
        const int size = GetSystemMetrics(Metric);
        return LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, size, size,
                          LR_SHARED);
    };
    ASSERT_NE(programIcon(SM_CXICON), nullptr);
    EXPECT_EQ(reinterpret_cast<HANDLE>(GetClassLongPtrW(window, GCLP_HICON)),
              programIcon(SM_CXICON));
    EXPECT_EQ(reinterpret_cast<HANDLE>(GetClassLongPtrW(window, GCLP_HICONSM)),
              programIcon(SM_CXSMICON));
    EXPECT_EQ(GetClassLongPtrW(form.Panel->Handle(), GCLP_HICON), 0);
    EXPECT_EQ(TWinControl::FindControl(window), &form);
    EXPECT_EQ(TWinControl::FindControl(form.Panel->Handle()), form.Panel.get());
}

TEST(LazyForm, AControlAskedForItsWindowFirstMakesItsParentsOnce) {
    TToolForm form(Application);
    HWND memo = form.Memo->HandleNeeded();
    ASSERT_TRUE(form.HandleAllocated());
    EXPECT_EQ(GetParent(memo), form.Panel->Handle());
    EXPECT_EQ(GetParent(form.Panel->Handle()), form.Handle());
    EXPECT_EQ(ChildWindows(form.Handle()).size(), 2u) << "no control has two windows";
    EXPECT_EQ(TWinControl::FindControl(memo), form.Memo.get());
}

// A memo that counts the windows made for it.
template <class TMemoKind>
class TCountedMemo : public TMemoKind {
  public:
    using TMemoKind::TMemoKind;
    int Made = 0;

  protected:
    void HandleCreated() override {
        ++Made;
        TMemoKind::HandleCreated();
    }
};

struct TMemoStyles {
    bool Horizontal;
    bool Vertical;
    bool HidesSelection;
};

void ExpectStyles(HWND Memo, TMemoStyles Expected) {
    const LONG style = GetWindowLongW(Memo, GWL_STYLE);
    EXPECT_EQ((style & WS_HSCROLL) != 0, Expected.Horizontal);
    EXPECT_EQ((style & WS_VSCROLL) != 0, Expected.Vertical);
    EXPECT_EQ((style & ES_NOHIDESEL) == 0, Expected.HidesSelection);
}

// As the program's windows are built: the form gets its window while it is read (its skin
// asks for it), then the memo is put on it, given its scroll bars and selection, and moved
// onto a panel. Its window is made once, at the end of the reading, with all of that; the
// colouring memo puts itself on its owner as it is made.
TEST(MemoWindow, PutOnAFormBeingReadItIsMadeOnceWithTheStylesItWasGiven) {
    struct Case {
        const char* what;
        std::function<std::unique_ptr<TMemo>(TForm&, int*&)> make;
    };
    const Case cases[] = {
        {"a memo put on the form",
         [](TForm& Form, int*& Made) {
             auto memo = std::make_unique<TCountedMemo<TMemo>>(&Form);
             Made = &memo->Made;
             memo->SetParent(&Form);
             return std::unique_ptr<TMemo>(std::move(memo));
         }},
        {"a colouring memo made with the form as owner",
         [](TForm& Form, int*& Made) {
             auto memo = std::make_unique<TCountedMemo<TColorMemo>>(&Form);
             Made = &memo->Made;
             EXPECT_EQ(memo->Parent(), &Form);
             return std::unique_ptr<TMemo>(std::move(memo));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TForm form(Application);
        form.BeginReading();
        form.SetClientSize(300, 200);
        form.HandleNeeded();
        TPanel panel(&form);
        panel.SetParent(&form);
        panel.SetBounds(10, 10, 280, 180);
        int* made = nullptr;
        std::unique_ptr<TMemo> memo = c.make(form, made);
        memo->SetScrollBars(ssBoth);
        memo->SetHideSelection(false);
        memo->SetParent(&panel);
        memo->SetBounds(8, 56, 200, 100);
        EXPECT_FALSE(memo->HandleAllocated()) << "made while the form was read";
        EXPECT_FALSE(panel.HandleAllocated());
        form.EndReading();

        ASSERT_TRUE(memo->HandleAllocated());
        EXPECT_EQ(*made, 1);
        ExpectStyles(memo->Handle(), {true, true, false});
        EXPECT_EQ(GetParent(memo->Handle()), panel.Handle());
        EXPECT_EQ(GetParent(panel.Handle()), form.Handle());
        RECT bounds{};
        GetWindowRect(memo->Handle(), &bounds);
        MapWindowPoints(nullptr, panel.Handle(), reinterpret_cast<POINT*>(&bounds), 2);
        EXPECT_EQ(bounds.left, 8);
        EXPECT_EQ(bounds.top, 56);
        EXPECT_EQ(bounds.right - bounds.left, 200);
        EXPECT_EQ(bounds.bottom - bounds.top, 100);
    }
}

// Scroll bars and the hidden selection take effect only as the control is made: set on a
// memo with a window, each change makes it anew with the other style, the text, Modified
// and the place it had. The same value again makes nothing.
TEST(MemoWindow, AStyleSetOnItsWindowMakesItAnewKeepingTheRest) {
    TForm form(Application);
    form.SetClientSize(300, 200);
    form.HandleNeeded();
    TCountedMemo<TMemo> memo(&form);
    memo.SetParent(&form);
    memo.SetBounds(5, 5, 200, 100);
    ASSERT_EQ(memo.Made, 1);
    memo.SetText(L"<p>one</p>\r\ntwo");
    memo.SetModified(true);

    struct Step {
        const char* what;
        std::function<void()> set;
        int made;
        TMemoStyles styles;
    };
    const Step steps[] = {
        {"both scroll bars", [&] { memo.SetScrollBars(ssBoth); }, 2, {true, true, true}},
        {"the selection kept in view",
         [&] { memo.SetHideSelection(false); },
         3,
         {true, true, false}},
        {"the vertical bar alone",
         [&] { memo.SetScrollBars(ssVertical); },
         4,
         {false, true, false}},
        {"the same scroll bars again",
         [&] { memo.SetScrollBars(ssVertical); },
         4,
         {false, true, false}},
        {"the same selection again",
         [&] { memo.SetHideSelection(false); },
         4,
         {false, true, false}},
        {"the selection hidden", [&] { memo.SetHideSelection(true); }, 5, {false, true, true}},
        {"no scroll bars", [&] { memo.SetScrollBars(ssNone); }, 6, {false, false, true}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.set();
        EXPECT_EQ(memo.Made, step.made);
        ExpectStyles(memo.Handle(), step.styles);
        EXPECT_EQ(memo.Text(), L"<p>one</p>\r\ntwo");
        EXPECT_TRUE(memo.Modified());
        EXPECT_EQ(GetParent(memo.Handle()), form.Handle());
        EXPECT_EQ(memo.Left(), 5);
        EXPECT_EQ(memo.Width(), 200);
    }
}

}  // namespace
