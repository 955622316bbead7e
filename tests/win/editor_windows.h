// The editor's main window as start-up makes it, for tests on the real window.
#pragma once

#include <memory>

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
