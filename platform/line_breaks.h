// Text handed to the edit control breaks lines only with CR LF: Wine's control breaks
// at a lone LF too, the Windows control does not.
#pragma once

#include <string>
#include <string_view>

// Turns every LF that has no CR before it into CR LF; everything else stays.
std::wstring WithCrLfBreaks(std::wstring_view Text);
