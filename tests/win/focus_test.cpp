// Where Tab, Shift+Tab and Ctrl+Tab take the focus from a memo, on the real controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "platform/win/forms.h"
#include "platform/win/memo.h"
#include "platform/win/panel.h"
#include "win_test_support.h"

namespace {

// Holds the modifiers down in the thread's keyboard state and queues the key for the
// focused window, as the keyboard does; the message loop translates it into WM_CHAR.
void Press(WORD key, TShiftState shift = 0) {
    BYTE saved[256];
    GetKeyboardState(saved);
    // Only the Shift and Control entries are replaced in the copy, so every other key keeps the
    // state the thread had for it.
    BYTE held[256];
    std::copy(std::begin(saved), std::end(saved), std::begin(held));
    // 0x80 is the high bit that marks a key as down. The plain and the left-hand entry change
    // together, and both are cleared when the modifier isn't asked for, so one left down by
    // earlier input can't turn a Tab into Shift+Tab.
    held[VK_SHIFT] = held[VK_LSHIFT] = (shift & ssShift) ? 0x80 : 0;
    held[VK_CONTROL] = held[VK_LCONTROL] = (shift & ssCtrl) ? 0x80 : 0;
    SetKeyboardState(held);
    // Bits 16 to 23 of a key message's lParam hold the scan code; the 1 added when posting is the
    // repeat count.
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
    // Taken once, before the key goes down: Tab may move the focus, and the release still has to
    // reach the window that got the press.
    HWND target = GetFocus();
    PostMessageW(target, WM_KEYDOWN, key, scan | 1);
    PumpMessages();
    // The two top bits say that the key was down before and is now being released, as in a real
    // WM_KEYUP.
    PostMessageW(target, WM_KEYUP, key, scan | 0xC0000001);
    PumpMessages();
    // Restored only after both messages are handled, since the handlers look up the modifiers
    // while they run.
    SetKeyboardState(saved);
}

// A character typed on its own key.
void Type(wchar_t c) {
    PostMessageW(GetFocus(), WM_CHAR, c, 1);
    PumpMessages();
}

// As Form1 is laid out, a panel holds the memo and an empty toolbar panel; around it the
// form has edits before and after, and two that take no input.
class Focus : public testing::Test {
  protected:
    // The controls get their parents in the order in which the tests expect Tab to visit them:
    // first, then the panel with the memo, then last. The suite shares them, so a test must leave
    // nothing behind that SetUp doesn't put back.
    static void SetUpTestSuite() {
        form = std::make_unique<TForm>(Application);
        form->SetClientSize(400, 300);
        first = Edit(form.get(), 0);
        panel = std::make_unique<TPanel>(form.get());
        panel->SetParent(form.get());
        panel->SetBounds(0, 40, 400, 150);
        memo = std::make_unique<TMemo>(form.get());
        memo->SetParent(panel.get());
        memo->SetBounds(8, 50, 380, 90);
        toolbar = std::make_unique<TPanel>(form.get());
        toolbar->SetParent(panel.get());
        toolbar->SetBounds(8, 8, 380, 40);
        // The disabled and the hidden edit come between the panel and last, so a Tab from the memo
        // has to pass over both.
        disabled = Edit(form.get(), 200);
        disabled->SetEnabled(false);
        hidden = Edit(form.get(), 230);
        hidden->SetVisible(false);
        last = Edit(form.get(), 260);
        form->Show();
        PumpMessages();
    }
    // Exactly the reverse of the order of creation: children go before the panel that holds them,
    // and the form, which all were constructed with, goes at the end.
    static void TearDownTestSuite() {
        last.reset();
        hidden.reset();
        disabled.reset();
        toolbar.reset();
        memo.reset();
        panel.reset();
        first.reset();
        form.reset();
    }

    // Uses the static form as constructor argument, so it can be called only once that exists.
    static std::unique_ptr<TMemo> Edit(TWinControl* parent, int top) {
        auto edit = std::make_unique<TMemo>(form.get());
        edit->SetParent(parent);
        edit->SetBounds(0, top, 400, 25);
        return edit;
    }

    // Undoes what the tests change on the shared controls: one disables both outer edits, and the
    // loops can end with WantTabs on.
    void SetUp() override {
        memo->SetWantTabs(false);
        memo->SetText(L"");
        first->SetEnabled(true);
        last->SetEnabled(true);
        PumpMessages();
    }

    struct Named {
        TWinControl* control;
        const wchar_t* name;
    };
    // Built anew at each call, because the pointers are null until SetUpTestSuite has run.
    static std::vector<Named> Names() {
        return {{first.get(), L"first"},     {memo.get(), L"memo"}, {disabled.get(), L"disabled"},
                {hidden.get(), L"hidden"},   {last.get(), L"last"}, {panel.get(), L"panel"},
                {toolbar.get(), L"toolbar"}, {form.get(), L"form"}};
    }
    // Gives a name rather than a handle, so that a failed comparison prints which control had the
    // focus.
    static std::wstring NameOf(HWND window) {
        for (const Named& n : Names()) {
            if (n.control->Handle() == window) return n.name;
        }
        return window ? L"(other)" : L"(none)";
    }
    // It returns a reference and so has no null to give back; a mistyped name in a case table ends
    // the test with an exception.
    static TWinControl& ControlNamed(const std::wstring& name) {
        for (const Named& n : Names()) {
            if (n.name == name) return *n.control;
        }
        throw std::invalid_argument("no such control");
    }

    static inline std::unique_ptr<TForm> form;
    static inline std::unique_ptr<TMemo> first, memo, disabled, hidden, last;
    static inline std::unique_ptr<TPanel> panel, toolbar;
};

struct TabCase {
    const wchar_t* from;
    bool wantTabs;
    TShiftState shift;
    const wchar_t* to;
};

TEST_F(Focus, TabKeysGoToTheNextOrPreviousTabStopOnly) {
    // The order is a ring: Tab on last leads to first, and Shift+Tab on first leads to last. With
    // WantTabs on, only the Ctrl combinations are listed, since a plain Tab then belongs to the
    // memo's text.
    const TabCase cases[] = {
        {L"memo", false, 0, L"last"},      {L"memo", false, ssShift, L"first"},
        {L"first", false, 0, L"memo"},     {L"last", false, ssShift, L"memo"},
        {L"last", false, 0, L"first"},     {L"first", false, ssShift, L"last"},
        {L"memo", false, ssCtrl, L"last"}, {L"memo", false, ssCtrl | ssShift, L"first"},
        {L"memo", true, ssCtrl, L"last"},  {L"memo", true, ssCtrl | ssShift, L"first"},
    };
    for (const TabCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "from " << c.from << ", WantTabs " << c.wantTabs << ", shift " << c.shift);
        memo->SetWantTabs(c.wantTabs);
        ControlNamed(c.from).SetFocus();
        // Without the right starting point the result of the key would prove nothing, so the test
        // stops here.
        ASSERT_EQ(NameOf(GetFocus()), c.from);
        Press(VK_TAB, c.shift);
        EXPECT_EQ(NameOf(GetFocus()), c.to);
        EXPECT_EQ(memo->Text(), L"") << "no tab character is typed";
    }
}

TEST_F(Focus, AMemoWithoutAnotherTabStopKeepsTheFocus) {
    // The other two edits take no input either, so the memo is the one stop left and the ring
    // leads back to it.
    first->SetEnabled(false);
    last->SetEnabled(false);
    // The text isn't checked here, as with WantTabs on the memo may take Tab as a character.
    for (const bool wantTabs : {false, true}) {
        for (const TShiftState shift :
             {TShiftState{0}, TShiftState{ssShift}, TShiftState{ssCtrl}, ssCtrl | ssShift}) {
            SCOPED_TRACE(testing::Message() << "WantTabs " << wantTabs << ", shift " << shift);
            memo->SetWantTabs(wantTabs);
            memo->SetFocus();
            Press(VK_TAB, shift);
            EXPECT_EQ(NameOf(GetFocus()), L"memo");
        }
    }
}

TEST(EditorMemo, TakesTabAsATabCharacter) {
    auto editor = std::make_unique<TForm1>(Application);
    // The test creates the form itself, so it sets the global too. It stays set until the form is
    // destroyed and is cleared afterwards, so that it doesn't dangle.
    Form1 = editor.get();
    editor->Show();
    TColorMemo& memo = *editor->ColorMemo1;
    EXPECT_TRUE(memo.WantTabs());
    memo.SetFocus();
    // Each of the two presses adds one tab character, Shift or not, which gives the two tabs in
    // the text below.
    for (const TShiftState shift : {TShiftState{0}, TShiftState{ssShift}}) {
        Press(VK_TAB, shift);
        EXPECT_EQ(GetFocus(), memo.Handle());
    }
    Type(L'p');
    EXPECT_EQ(memo.Text(), L"\t\tp");
    Press(VK_TAB, ssCtrl);
    EXPECT_EQ(GetFocus(), memo.Handle()) << "the editor has no other tab stop";
    editor.reset();
    Form1 = nullptr;
}

}  // namespace
