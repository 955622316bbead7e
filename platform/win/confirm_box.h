// The Yes/No question box. The system's MB_YESNO box can be neither escaped nor closed,
// so this one is a dialog of its own: Enter answers Yes, Escape No, and its close button
// closes it without an answer.
#pragma once

#include <windows.h>

#include <string>

enum class TConfirmAnswer { Yes, No, None };

// Shows the box, centred on Owner, and waits for the answer.
TConfirmAnswer ShowConfirmBox(HWND Owner, const std::wstring& Text);
