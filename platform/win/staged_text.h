// A large text put into a multi-line edit control in stages: the first lines at once, the
// rest appended at its end piece by piece. Wine's control shapes every line it is given,
// seconds for a 10 MB page; in stages the first screen shows in a fraction of that, and the
// window answers between the pieces. Each append also costs the control about 75 ms of its
// own (150 ms at 10 MB, the same in a bare EDIT), so the pieces are not small: each is
// sized to take about kPieceTime. On a 10 MB page, pieces of 300 ms took the whole fill to
// 1.33-1.44 times one WM_SETTEXT, of 1 s to 1.09, of 3 s to 1.03.
#pragma once

#include <windows.h>

#include <chrono>
#include <cstddef>
#include <string>

class TStagedText {
  public:
    // A text this long or longer is worth putting in by stages.
    static constexpr std::size_t kStagedLength = 256 * 1024;
    // The first part: at least this many characters, up to a line's end.
    static constexpr std::size_t kFirstPart = 16 * 1024;
    static constexpr std::chrono::milliseconds kPieceTime{1000};

    explicit TStagedText(std::wstring Text);

    // Sets the control's text to the first part.
    void SetFirstPart(HWND Edit);
    // Appends the next piece, keeping the control's selection, first visible line and
    // Modified flag, with nothing to undo. The caller keeps the control's notifications
    // of the change from being taken for the user's.
    void AppendPiece(HWND Edit);
    // Appends all that is left at once.
    void AppendRest(HWND Edit);
    bool Done() const { return FAt == FText.size(); }
    // Whether the control took less than it was given: it holds no more than about 2^28
    // characters (Wine's stopped at 268,003,350 here), or had no memory for more. The fill
    // cannot go on, and nothing more is sent.
    bool Refused() const { return FRefused; }
    // How much of the text the control holds, 0 to 100.
    int Percent() const;

  private:
    // Where a part starting at From and about Length long ends: after a line break when
    // one comes soon after, never inside a CR LF or a surrogate pair.
    std::size_t PartEnd(std::size_t From, std::size_t Length) const;
    void ShowAfterPiece(HWND Edit, LRESULT FirstLine, LRESULT LastLine);
    // Hands the control the characters From to End, ended by a NUL put there for the call.
    void Send(HWND Edit, UINT Msg, WPARAM W, std::size_t From, std::size_t End);

    std::wstring FText;
    std::size_t FAt = 0;  // characters the control holds
    bool FRefused = false;
    // The first piece is small, as shaping costs from 40 µs to 1.6 ms a line by script and
    // font; the pieces after it are sized from the time the last one took.
    std::size_t FPieceLength = 64 * 1024;
};
