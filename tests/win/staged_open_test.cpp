// Opening a large document from the browser window: the text goes in by stages, its first
// screen painted with its keys before the rest is in, and nothing the user does while it
// fills loses text or writes half of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/browser_window.h"
#include "app/main_window.h"
#include "editor_windows.h"
#include "win_corpus.h"
#include "win_test_support.h"

namespace {

std::string ReadBytes(const std::wstring& Name) {
    std::ifstream in(Name.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Utf8(const std::wstring& Text) {
    std::string bytes(Text.size() * 3, '\0');
    bytes.resize(WideCharToMultiByte(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()),
                                     bytes.data(), static_cast<int>(bytes.size()), nullptr,
                                     nullptr));
    return bytes;
}

// About 1.3 MB of a real page (the corpus's, repeated), or of lines tagged with the default
// keywords, with tabs and non-ASCII text, made here without the corpus; its lines broken
// by CR LF.
std::wstring LargePage() {
    std::wstring page = CorpusAvailable() ? CorpusText("leaflet_reference-0.7.7_crlf.html") : L"";
    if (page.empty()) {
        for (int n = 0; page.size() < 200'000; ++n)
            page += L"<P>\t<A HREF=\"#x\">caf\u00E9 \u2116" + std::to_wstring(n) +
                    L"</A>\tthe quick brown fox</P><BR>\r\n";
    }
    std::wstring text;
    while (text.size() < 1'300'000)
        text += page;
    return text + L"<P>the page ends here</P>\r\n";
}

class StagedOpen : public testing::Test {
  protected:
    void SetUp() override {
        MakeEditorWindows(main, browser);
        std::ofstream(In(L"large.html").c_str(), std::ios::binary) << Utf8(page);
    }
    void TearDown() override { FreeEditorWindows(main, browser); }

    std::wstring In(const std::wstring& Name) const { return folder.In(Name); }
    TColorMemo& Memo() { return *main->ColorMemo1; }

    void Open(const std::wstring& Name) { DoubleClickListed(*browser->RzFileListBox1, Name); }
    // Lets the fill go on as the message loop runs it, until it is over.
    void WaitForTheFill() {
        ASSERT_TRUE(PumpUntil([&] { return !Memo().Filling(); }, 300'000)) << "the fill did not end";
    }
    // Save, Save As, Test and Undo: "1" enabled, "0" disabled.
    std::string States() {
        std::string s;
        for (TSpeedButton* b : {main->SpeedButton2.get(), main->SpeedButton3.get(),
                                main->SpeedButton4.get(), main->SpeedButton7.get()})
            s += b->Enabled() ? '1' : '0';
        return s;
    }

    const std::wstring page = LargePage();
    TWorkingFolder folder{L"velmora-staged-"};
    TRecordingDialogs dialogs;
    std::unique_ptr<TForm1> main;
    std::unique_ptr<TForm2> browser;
};

TEST_F(StagedOpen, TheFirstScreenIsColouredBeforeTheRestIsInAndTheEndIsAsOneSetText) {
    bool keysWhileFilling = false;
    Memo().OnDrawKey = [&](TCanvas*, const std::wstring&, TRect, TColor) {
        if (Memo().Filling()) keysWhileFilling = true;
    };
    // What the main window shows after each piece.
    std::vector<std::wstring> progress;
    const auto showProgress = Memo().OnFillProgress;
    Memo().OnFillProgress = [&](TObject* Sender, int Percent) {
        showProgress(Sender, Percent);
        if (main->Label1->Visible()) progress.push_back(main->Label1->Caption());
    };
    Open(L"large.html");
    ASSERT_TRUE(Memo().Filling());
    EXPECT_LT(Memo().GetTextLen(), static_cast<int>(page.size()) / 4);
    EXPECT_EQ(CurrentFileName, In(L"large.html"));
    EXPECT_FALSE(Memo().Modified());
    WaitForTheFill();
    EXPECT_TRUE(keysWhileFilling) << "the first screen was not coloured while the text filled";
    ASSERT_GE(progress.size(), 3u);
    EXPECT_EQ(progress.front().rfind(L"Loading ", 0), 0u);
    EXPECT_EQ(progress.back(), L"Loading 100 %");
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end(),
                               [](const std::wstring& A, const std::wstring& B) {
                                   return std::stoi(A.substr(8)) < std::stoi(B.substr(8));
                               }))
        << testing::PrintToString(progress);
    EXPECT_FALSE(main->Label1->Visible());

    EXPECT_EQ(Memo().Text(), page);
    EXPECT_FALSE(Memo().Modified());
    EXPECT_FALSE(Memo().CanUndo());
    EXPECT_EQ(Memo().SelStart(), 0);
    EXPECT_EQ(Memo().SelLength(), 0);
    EXPECT_EQ(SendMessageW(Memo().Handle(), EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    EXPECT_EQ(States(), "0110");
    EXPECT_TRUE(dialogs.ErrorBoxes.empty());
}

TEST_F(StagedOpen, TheUserCannotChangeTheTextWhileItFills) {
    Open(L"large.html");
    ASSERT_TRUE(Memo().Filling());
    HWND edit = Memo().Handle();
    Memo().SetFocus();
    PutOnClipboard(edit, L"pasted");
    SendMessageW(edit, WM_CHAR, L'x', 1);
    SendMessageW(edit, WM_CHAR, 0x16, 1);  // Ctrl+V
    SendMessageW(edit, WM_PASTE, 0, 0);
    SendMessageW(edit, EM_SETSEL, 0, 10);
    SendMessageW(edit, WM_CUT, 0, 0);
    SendMessageW(edit, WM_CLEAR, 0, 0);
    SendMessageW(edit, WM_CHAR, 0x18, 1);  // Ctrl+X
    SendMessageW(edit, WM_KEYDOWN, VK_DELETE, 1);
    SendMessageW(edit, WM_CHAR, VK_BACK, 1);
    SendMessageW(edit, WM_UNDO, 0, 0);
    Memo().Undo();
    EXPECT_FALSE(Memo().Modified());
    WaitForTheFill();
    EXPECT_EQ(Memo().Text(), page);
    EXPECT_FALSE(Memo().Modified());
    EXPECT_EQ(States(), "0110");
}

// Test saves first: the save waits for the whole text, and never writes part of it.
TEST_F(StagedOpen, SavingWhileItFillsWritesTheWholeDocument) {
    Open(L"large.html");
    ASSERT_TRUE(Memo().Filling());
    main->SpeedButton4Click(nullptr);
    EXPECT_FALSE(Memo().Filling());
    EXPECT_EQ(ReadBytes(In(L"large.html")), Utf8(page));
    EXPECT_EQ(Memo().Text(), page);
    EXPECT_EQ(dialogs.ShellCalls.size(), 1u);
    EXPECT_FALSE(main->Label1->Visible());
}

TEST_F(StagedOpen, NewOrClosingWhileItFillsAsksNothingAndEndsTheFill) {
    Open(L"large.html");
    ASSERT_TRUE(Memo().Filling());
    main->SpeedButton1Click(nullptr);
    EXPECT_TRUE(dialogs.Confirmations.empty());
    EXPECT_FALSE(Memo().Filling());
    EXPECT_FALSE(main->Label1->Visible());
    std::wstring lines;
    for (const wchar_t* line : TemplateLines)
        lines += std::wstring(line) + L"\r\n";
    PumpMessages();
    EXPECT_EQ(Memo().Text(), lines);

    Open(L"large.html");
    ASSERT_TRUE(Memo().Filling());
    EXPECT_TRUE(main->CloseQuery());
    main.reset();
    Form1 = nullptr;
    PumpMessages();
    EXPECT_TRUE(dialogs.Confirmations.empty());
    EXPECT_TRUE(dialogs.ErrorBoxes.empty());
}

// Find looks through the whole page: the rest goes in first.
TEST_F(StagedOpen, FindWhileItFillsSearchesTheWholeDocument) {
    Open(L"large.html");
    ASSERT_TRUE(Memo().Filling());
    main->FindDialog1->SetFindText(L"the page ends here");
    main->FindDialog1->SetOptions(frDown);
    main->FindDialog1Find(nullptr);
    EXPECT_FALSE(Memo().Filling());
    EXPECT_TRUE(dialogs.Informations.empty());
    EXPECT_EQ(Memo().SelStart(), static_cast<int>(page.rfind(L"the page ends here")));
    EXPECT_EQ(Memo().Text(), page);
}

// A file that cannot be opened leaves the document filling as it was.
TEST_F(StagedOpen, AFailedOpenWhileItFillsLeavesTheDocumentFilling) {
    std::ofstream(In(L"bad.html").c_str(), std::ios::binary) << std::string("a\0b", 3);
    Open(L"large.html");
    ASSERT_TRUE(Memo().Filling());
    Open(L"bad.html");
    EXPECT_EQ(dialogs.ErrorBoxes.size(), 1u);
    EXPECT_EQ(CurrentFileName, In(L"large.html"));
    WaitForTheFill();
    EXPECT_EQ(Memo().Text(), page);
    EXPECT_FALSE(Memo().Modified());
}

}  // namespace
