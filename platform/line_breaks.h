// Text handed to the edit control breaks lines only with CR LF: Wine's control breaks
// at a lone LF too, the Windows control does not, and neither breaks at a lone CR, which
// a save would then write as it is.
#pragma once

#include <string>
#include <string_view>

// True when every line break of the text is a CR LF, so that it can go to the control as
// it is.
bool HasCrLfBreaksOnly(std::wstring_view Text);

// Turns every lone LF and every lone CR into CR LF; everything else stays.
std::wstring WithCrLfBreaks(std::wstring_view Text);
