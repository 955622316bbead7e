// The editor's main window as start-up makes it, for tests on the real window.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include <string>

#include "app/browser_window.h"
#include "app/main_window.h"
#include "platform/win/application.h"

// The main window made and created, Form1 set, the document state as at a fresh start.
inline std::unique_ptr<TForm1> FreshMainWindow() {
    CurrentFileName.clear();
    CurrentEncoding = kNewDocumentEncoding;
    SaveResult.clear();
    auto form = std::make_unique<TForm1>(Application);
    Form1 = form.get();
    form->DoCreate();
    return form;
}

// The main and the browser windows made, created and shown as at start-up, Form1 and Form2
// set; the browser lists the current folder.
inline void MakeEditorWindows(std::unique_ptr<TForm1>& Main, std::unique_ptr<TForm2>& Browser) {
    Main = FreshMainWindow();
    Browser = std::make_unique<TForm2>(Application);
    Form2 = Browser.get();
    Browser->DoCreate();
    Browser->Show();
    Main->Show();
}

inline void FreeEditorWindows(std::unique_ptr<TForm1>& Main, std::unique_ptr<TForm2>& Browser) {
    Browser.reset();
    Main.reset();
    Form1 = nullptr;
    Form2 = nullptr;
}

// The mouse messages of a double click on a listed name, as the list box gets them; an
// error of the opening reaches the application's error box.
inline void DoubleClickListed(TRzFileListBox& List, const std::wstring& Name) {
    List.UpdateFileList();
    int index = -1;
    for (int i = 0; i < List.Count() && index < 0; ++i)
        if (List.Item(i) == Name) index = i;
    ASSERT_GE(index, 0) << "not listed";
    RECT item{};
    SendMessageW(List.Handle(), LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item));
    const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    HWND window = List.Handle();
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(window, WM_LBUTTONUP, 0, at);
    SendMessageW(window, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageW(window, WM_LBUTTONUP, 0, at);
}
