// When the colouring memo runs its drawing pass, on the real edit control.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "controls/colmemo/win/color_memo.h"
#include "platform/sysutils.h"
#include "platform/win/forms.h"
#include "tests/host/memo_core_probe.h"
#include "win_test_support.h"

namespace {

// Records when the memo draws, and in what order, while the tests send real messages to the edit
// control. TRecordingMemo writes a string to Events for each paint and each drawing pass:
// draw(true) is a pass over one line, draw(false) one over every visible line. Its PaintWindow
// goes on to the real one, which runs the pass, so a paint reads as paint followed by draw(false).
// Preparing a memo causes events of its own, so the log has to be cleared before the action under
// test. MemoInput adds a fixed text and logs key events into the same list.
class TRecordingMemo : public TColorMemo {
  public:
    using TColorMemo::TColorMemo;
    // The inherited pass is not called: it is recorded and no keyword is drawn.
    void DrawKeys(bool OneLine) override {
        Events.push_back(OneLine ? "draw(true)" : "draw(false)");
        CanvasBound.push_back(Canvas().HandleAllocated());
        // Thrown after the recording, so a failed pass still shows in the log.
        if (ThrowOnDraw) throw EInOutError(5);
    }
    std::vector<std::string> Events;
    std::vector<bool> CanvasBound;
    std::vector<bool> PaintedOffScreen;
    bool ThrowOnDraw = false;

  protected:
    void PaintWindow(HDC DC) override {
        Events.push_back("paint");
        // A memory DC means that the painting goes to a bitmap and not straight to the screen.
        PaintedOffScreen.push_back(GetObjectType(DC) == OBJ_MEMDC);
        TColorMemo::PaintWindow(DC);
    }
};

class MemoTriggers : public testing::Test {
  protected:
    // One shown form for the suite: under Wine without a window manager, hiding a shown
    // window waits two seconds for the X server.
    static void SetUpTestSuite() {
        form = std::make_unique<TForm>(Application);
        form->SetClientSize(400, 300);
        form->Show();
    }
    static void TearDownTestSuite() { form.reset(); }

    void SetUp() override {
        // Each test gets its own memo on the shared form, and it is destroyed with the fixture,
        // before the suite drops the form.
        memo = std::make_unique<TRecordingMemo>(form.get());
        memo->SetScrollBars(ssBoth);
        memo->SetBounds(0, 0, 400, 300);
        PumpMessages();
        memo->Events.clear();
    }

    void SetTextQuietly(const std::wstring& text) {
        memo->SetText(text);
        // Lets the paints caused by the new text happen now; otherwise they would turn up in the
        // log after it is cleared.
        PumpMessages();
        memo->Events.clear();
    }

    void Type(wchar_t c) { SendMessageW(memo->Handle(), WM_CHAR, c, 1); }

    void PressKey(WORD key) {
        SendMessageW(memo->Handle(), WM_KEYDOWN, key, 1);
        SendMessageW(memo->Handle(), WM_KEYUP, key, 0xC0000001);
    }

    // The first drawing pass after an action, before any paint it causes.
    std::string FirstEvent() const { return memo->Events.empty() ? "none" : memo->Events[0]; }

    static inline std::unique_ptr<TForm> form;
    std::unique_ptr<TRecordingMemo> memo;
};

TEST_F(MemoTriggers, TypingInsideALineRedrawsOnlyThatLine) {
    SetTextQuietly(L"first line\r\nsecond line\r\n");
    Type(L'x');  // the first change after creation redraws everything
    memo->Events.clear();
    // The x went in at the start, so the first line takes 11 characters and its break 2. The
    // second line starts at 13, and 14 lies after its s, which gives syecond.
    memo->SetSelStart(14);
    Type(L'y');
    EXPECT_EQ(FirstEvent(), "draw(true)");
    EXPECT_EQ(memo->Lines()[1], L"syecond line");
}

TEST_F(MemoTriggers, OtherChangesRedrawEveryVisibleLine) {
    SetTextQuietly(L"abc\r\ndef");
    // Uses up the full redraw of the first change, so that the passes below come from the actions
    // themselves.
    Type(L'q');
    memo->SetSelStart(2);

    memo->Events.clear();
    Type(L'\r');
    EXPECT_EQ(FirstEvent(), "draw(false)") << "Enter";
    // Enter at position 2 splits qabc into qa and bc; def is the third line.
    EXPECT_EQ(memo->Lines().Count(), 3);

    memo->Events.clear();
    PressKey(VK_DELETE);
    EXPECT_EQ(FirstEvent(), "draw(false)") << "Delete";

    memo->Events.clear();
    ASSERT_TRUE(OpenClipboard(memo->Handle()));
    EmptyClipboard();
    // Two characters and the terminating zero.
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, 3 * sizeof(wchar_t));
    wcscpy(static_cast<wchar_t*>(GlobalLock(data)), L"zz");
    GlobalUnlock(data);
    // From here on the system owns the memory, so it is not freed.
    SetClipboardData(CF_UNICODETEXT, data);
    // The control opens the clipboard itself when it pastes, so it must be closed by then.
    CloseClipboard();
    SendMessageW(memo->Handle(), WM_PASTE, 0, 0);
    EXPECT_EQ(FirstEvent(), "draw(false)") << "two characters pasted";
    EXPECT_NE(memo->Text().find(L"zz"), std::wstring::npos);
}

TEST_F(MemoTriggers, TheFirstChangeAfterCreationRedrawsEverything) {
    Type(L'a');
    EXPECT_EQ(FirstEvent(), "draw(false)");
    memo->Events.clear();
    Type(L'b');
    EXPECT_EQ(FirstEvent(), "draw(true)");
}

TEST_F(MemoTriggers, RedrawAlwaysRedrawsEverythingOnEveryChange) {
    // Takes the first change out of the way; the full redraw below is then due to the setting
    // alone.
    Type(L'a');
    memo->SetRedrawAlways(true);
    memo->Events.clear();
    Type(L'b');
    EXPECT_EQ(FirstEvent(), "draw(false)");
    EXPECT_EQ(TColorMemoCoreProbe::LastTextEnd(*memo), 1);
}

TEST_F(MemoTriggers, ScrollEventsComeBeforeTheRedraw) {
    // 200 lines of more than 80 characters overflow the 400 by 300 memo in both directions, so
    // both scroll bars can move.
    std::wstring text;
    for (int i = 0; i < 200; ++i)
        text += L"line " + std::to_wstring(i) + std::wstring(80, L'-') + L"\r\n";
    SetTextQuietly(text);
    TObject* vSender = nullptr;
    TObject* hSender = nullptr;
    memo->OnVScroll = [&](TObject* Sender) {
        vSender = Sender;
        memo->Events.push_back("vscroll");
    };
    memo->OnHScroll = [&](TObject* Sender) {
        hSender = Sender;
        memo->Events.push_back("hscroll");
    };
    SendMessageW(memo->Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
    ASSERT_GE(memo->Events.size(), 2u);
    EXPECT_EQ(memo->Events[0], "vscroll");
    EXPECT_EQ(memo->Events[1], "draw(false)");
    // Compared as the TObject reached through TMemo, the pointer that the handler is given.
    EXPECT_EQ(vSender, static_cast<TObject*>(static_cast<TMemo*>(memo.get())));
    EXPECT_EQ(memo->GetFirstVisibleLine(), 1);

    memo->Events.clear();
    SendMessageW(memo->Handle(), WM_HSCROLL, SB_LINERIGHT, 0);
    ASSERT_GE(memo->Events.size(), 2u);
    EXPECT_EQ(memo->Events[0], "hscroll");
    EXPECT_EQ(memo->Events[1], "draw(false)");
    EXPECT_EQ(hSender, vSender);
}

TEST_F(MemoTriggers, APaintRunsPaintWindowWithTheCanvasOnThePaintDC) {
    SetTextQuietly(L"paint me");
    memo->CanvasBound.clear();
    InvalidateRect(memo->Handle(), nullptr, TRUE);
    // Sends the paint at once instead of leaving it to the message queue, so the log holds exactly
    // this one.
    UpdateWindow(memo->Handle());
    ASSERT_EQ(memo->Events, (std::vector<std::string>{"paint", "draw(false)"}));
    EXPECT_TRUE(memo->CanvasBound.at(0));
    // The canvas has a DC only during the paint and must let go of it afterwards, as the DC is no
    // longer valid then.
    EXPECT_FALSE(memo->Canvas().HandleAllocated());
    // The control and the keys paint off screen; the screen gets the finished picture.
    ASSERT_FALSE(memo->PaintedOffScreen.empty());
    EXPECT_TRUE(std::all_of(memo->PaintedOffScreen.begin(), memo->PaintedOffScreen.end(),
                            [](bool offScreen) { return offScreen; }));
    RECT update;
    EXPECT_FALSE(GetUpdateRect(memo->Handle(), &update, FALSE))
        << "the paint left the window invalid";
}

TEST_F(MemoTriggers, ASizeChangeDrawsOnlyThroughThePaintItCauses) {
    memo->SetBounds(0, 0, 300, 200);
    // The resize may paint at once or leave the paint for the pump. Either is accepted, but not a
    // pass before the paint.
    EXPECT_TRUE(memo->Events.empty() || memo->Events[0] == "paint");
    PumpMessages();
    ASSERT_GE(memo->Events.size(), 2u);
    EXPECT_EQ(memo->Events[0], "paint");
}

TEST_F(MemoTriggers, ChangesWhileTheLayoutIsReadDrawNothing) {
    TForm reading(Application);
    reading.BeginReading();
    // Declared after its form, so it is destroyed before it.
    TRecordingMemo loading(&reading);
    loading.SetText(L"set while reading");
    EXPECT_TRUE(loading.Events.empty());
    reading.EndReading();
    loading.SetText(L"set afterwards");
    // The whole log is compared: one full pass, and no paint, as this form is never shown.
    EXPECT_EQ(loading.Events, (std::vector<std::string>{"draw(false)"}));
}

TEST_F(MemoTriggers, AnErrorInThePassIsReportedAndTheControlGoesOn) {
    // Takes the error box, which would otherwise wait for a user.
    TRecordingDialogs dialogs;
    memo->ThrowOnDraw = true;
    InvalidateRect(memo->Handle(), nullptr, TRUE);
    UpdateWindow(memo->Handle());
    memo->ThrowOnDraw = false;
    ASSERT_EQ(dialogs.ErrorBoxes.size(), 1u);
    EXPECT_EQ(dialogs.ErrorBoxes[0], L"Velmora HTML: File access denied.");
    // The canvas is released even when the pass ends in an exception.
    EXPECT_FALSE(memo->Canvas().HandleAllocated());
    Type(L'k');
    EXPECT_EQ(memo->Text(), L"k");
}

TEST_F(MemoTriggers, TheTypingLimitIsLifted) {
    // More than the 32767 characters an edit control accepts by default. That limit holds for
    // typing and not for text set by the program, so only the b typed next puts it to the test.
    SetTextQuietly(std::wstring(40000, L'a'));
    memo->SetSelStart(40000);
    Type(L'b');
    EXPECT_EQ(memo->GetTextLen(), 40001);
}

TEST_F(MemoTriggers, LinesCountAsTheClassLibraryDoes) {
    EXPECT_EQ(memo->Lines().Count(), 0);
    memo->Lines().Add(L"one");
    memo->Lines().Add(L"two");
    EXPECT_EQ(memo->Text(), L"one\r\ntwo\r\n");
    // A break at the end closes its line and starts no further one, so two breaks make two lines.
    EXPECT_EQ(memo->Lines().Count(), 2);
    memo->SetText(L"a\nb");  // text put in by the program gets CR LF breaks
    EXPECT_EQ(memo->Text(), L"a\r\nb");
    EXPECT_EQ(memo->Lines().Count(), 2);
    memo->SetText(L"a\r\n\r\n");
    EXPECT_EQ(memo->Lines().Count(), 2);
    EXPECT_EQ(memo->Lines()[1], L"");
}

TEST_F(MemoTriggers, ModifiedAndUndoFollowTheControl) {
    EXPECT_FALSE(memo->Modified());
    Type(L'a');
    EXPECT_TRUE(memo->Modified());
    memo->SetModified(false);
    EXPECT_FALSE(memo->Modified());
    // Clearing the flag leaves the control's undo buffer alone.
    EXPECT_TRUE(memo->CanUndo());
    memo->Undo();
    EXPECT_EQ(memo->Text(), L"");
}

}  // namespace

namespace {

// Holds the given keys down in the thread's keyboard state while it lives.
class THeldKeys {
  public:
    explicit THeldKeys(std::initializer_list<BYTE> Keys) {
        // The whole table is saved and later put back, so keys that were already down stay as they
        // were.
        GetKeyboardState(FSaved);
        BYTE state[256];
        memcpy(state, FSaved, sizeof state);
        for (BYTE key : Keys)
            state[key] = 0x80;
        SetKeyboardState(state);
    }
    ~THeldKeys() { SetKeyboardState(FSaved); }

  private:
    BYTE FSaved[256];
};

class MemoInput : public MemoTriggers {
  protected:
    void SetUp() override {
        MemoTriggers::SetUp();
        // The first line fixes the offsets used below: two starts at 4 and ends before 7.
        SetTextQuietly(L"one two three\r\nfour five six\r\nseven eight nine");
        memo->OnKeyDown = [this](TObject*, WORD& Key, TShiftState) {
            memo->Events.push_back("OnKeyDown " + std::to_string(Key));
        };
    }
    void Select(int Start, int Length) {
        // The log is cleared afterwards, so that only what the key does is seen.
        SendMessageW(memo->Handle(), EM_SETSEL, Start, Start + Length);
        memo->Events.clear();
    }
    // Without a WM_CHAR no character is typed, even for a letter key.
    void KeyDown(WORD key) { SendMessageW(memo->Handle(), WM_KEYDOWN, key, 1); }
};

TEST_F(MemoInput, ANavigationKeyOnASelectionStartsFromItsEnd) {
    Select(4, 3);  // "two"
    KeyDown(VK_RIGHT);
    EXPECT_EQ(memo->Events, (std::vector<std::string>{"draw(false)", "OnKeyDown 39"}));
    EXPECT_EQ(memo->SelLength(), 0);
    // The selection covers 4 to 7. It is dropped with the caret at 7, then the control handles the
    // key and moves on to 8.
    EXPECT_EQ(memo->SelStart(), 8) << "the caret moved on from the former selection's end";

    Select(4, 3);
    KeyDown(VK_NEXT);
    EXPECT_EQ(memo->Events.at(0), "draw(false)");
    EXPECT_EQ(memo->SelLength(), 0);
}

TEST_F(MemoInput, OtherKeysModifiersOrNoSelectionLeaveItToTheControl) {
    const WORD keys[] = {VK_INSERT, VK_DELETE, VK_BACK, L'A'};
    for (WORD key : keys) {
        Select(4, 3);
        // Clearing Key keeps the control from acting, so a selection lost here would have been
        // dropped by the memo itself.
        memo->OnKeyDown = [](TObject*, WORD& Key, TShiftState) { Key = 0; };  // nothing typed
        KeyDown(key);
        EXPECT_EQ(memo->SelLength(), 3) << "key " << key;
        EXPECT_TRUE(memo->Events.empty()) << "key " << key;
    }
    // From here on the control gets the keys again.
    memo->OnKeyDown = nullptr;
    {
        // Shift goes up again at the end of this block.
        THeldKeys shift({VK_SHIFT});
        Select(4, 3);
        KeyDown(VK_RIGHT);
        EXPECT_TRUE(memo->Events.empty());
        EXPECT_EQ(memo->SelLength(), 4) << "Shift+Right extends the selection";
    }
    {
        THeldKeys ctrl({VK_CONTROL});
        Select(4, 3);
        KeyDown(VK_END);
        EXPECT_TRUE(memo->Events.empty());
    }
    Select(4, 0);
    KeyDown(VK_RIGHT);
    EXPECT_TRUE(memo->Events.empty());
    EXPECT_EQ(memo->SelStart(), 5);
}

TEST_F(MemoInput, AKeyClearedByOnKeyDownIsNotHandled) {
    memo->OnKeyDown = [](TObject*, WORD& Key, TShiftState) { Key = 0; };
    Select(4, 0);
    KeyDown(VK_RIGHT);
    EXPECT_EQ(memo->SelStart(), 4);
}

TEST_F(MemoInput, ReleasingShiftRepaintsUnlessCtrlOrAltIsHeld) {
    SendMessageW(memo->Handle(), WM_KEYUP, VK_SHIFT, 0xC0000001);
    EXPECT_EQ(memo->Events, std::vector<std::string>{"draw(false)"});
    memo->Events.clear();
    // Held until the test ends, so the second release of Shift comes with Ctrl down.
    THeldKeys ctrl({VK_CONTROL});
    SendMessageW(memo->Handle(), WM_KEYUP, VK_SHIFT, 0xC0000001);
    EXPECT_TRUE(memo->Events.empty());
}

TEST_F(MemoInput, LeftPressesRepaintOnlyWithoutModifiersAndReleasesAlways) {
    const LPARAM at = MAKELPARAM(30, 5);
    struct TClick {
        UINT message;
        WPARAM flags;
        bool repaints;
        const char* what;
    };
    const TClick clicks[] = {
        {WM_LBUTTONDOWN, MK_LBUTTON, true, "plain left press"},
        {WM_LBUTTONUP, 0, true, "left release"},
        {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, false, "left press with Shift"},
        {WM_LBUTTONUP, MK_SHIFT, true, "left release with Shift"},
        {WM_LBUTTONDBLCLK, MK_LBUTTON, false, "second press of a double click"},
        {WM_RBUTTONDOWN, MK_RBUTTON, false, "right press"},
    };  // a right release opens the control's context menu, which waits for the user
    for (const TClick& click : clicks) {
        memo->Events.clear();
        SendMessageW(memo->Handle(), click.message, click.flags, at);
        // Looks through the whole log, since a click can bring other events along with the pass.
        const bool repainted = std::find(memo->Events.begin(), memo->Events.end(), "draw(false)") !=
                               memo->Events.end();
        EXPECT_EQ(repainted, click.repaints) << click.what;
    }
    // The edit control captures the mouse on a left press, and the double click in the table has
    // no release after it.
    ReleaseCapture();
}

}  // namespace
