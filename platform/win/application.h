// The application object: creates the forms, runs the message loop and shows the
// standard error box for every exception that reaches it.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/classes.h"

class TForm;

class TApplication : public TComponent {
  public:
    TApplication();
    ~TApplication() override;

    std::wstring ClassName() const override { return L"TApplication"; }
    void Initialize() {}

    // Creates a form owned by the application; Reference is set before its OnCreate
    // runs. The first form created is the main form.
    template <class T>
    void CreateForm(T*& Reference) {
        auto form = std::make_unique<T>(this);
        Reference = form.get();
        AddForm(std::move(form));
    }

    // Runs the program's Body, from creating its forms to the end of its loop. An
    // exception that escapes Body is shown in the error box and gives exit code 1;
    // otherwise the exit code is 0.
    int Execute(const std::function<void()>& Body);
    // Shows the main form and handles messages until the main form closes.
    void Run();
    // Handles the messages waiting in the queue, then returns.
    void ProcessMessages();
    void Terminate();
    bool Terminated() const { return FTerminated; }
    TForm* MainForm() const { return FMainForm; }

    // Reports the exception being handled (call inside a catch block) in the error box.
    void HandleException(TObject* Sender);
    // The modeless dialog open now (nullptr: none), which the message loop gives its
    // keys: Tab, Enter and Escape work there as in any dialog.
    void SetModelessDialog(HWND Dialog) { FModelessDialog = Dialog; }
    void ShowException(const std::wstring& Message);

    std::wstring Title = L"Velmora HTML";

  private:
    void AddForm(std::unique_ptr<TForm> Form);
    bool HandleMessage();
    void Deliver(MSG& Msg);
    static bool MoveFocusOnTab(const MSG& Msg);

    std::vector<std::unique_ptr<TForm>> FForms;
    TForm* FMainForm = nullptr;
    bool FTerminated = false;
    bool FShowingException = false;
    HWND FModelessDialog = nullptr;
};

// The one application object while it lives.
extern TApplication* Application;
