// What the colouring memo needs from its edit control. The Windows control answers
// with window messages; tests answer from an in-memory text.
#pragma once

#include <cstdint>
#include <string>

#include "platform/graphics_types.h"

class TEditServices {
  public:
    // Copies the Length characters from index Start on (no #0 added).
    virtual void EditGetTextRange(int Start, int Length, wchar_t* Buffer) const = 0;
    // Index of the line's first character; negative for a line past the last (EM_LINEINDEX).
    virtual int EditLineIndex(int Line) const = 0;
    // Length without its break of the line holding Index (EM_LINELENGTH).
    virtual int EditLineLength(int Index) const = 0;
    // The line holding Index (EM_LINEFROMCHAR).
    virtual int EditLineFromChar(int Index) const = 0;
    // The client position of the character's top-left corner, in full (the control's
    // own reply wraps at 16 bits); (-1, -1) for an index at or past the end of the text.
    virtual TPoint EditPosFromChar(int Index) const = 0;
    // True when the control shows the characters Beg to End of one line left to right
    // where EditPosFromChar puts them, as the canvas draws them; false where it reorders
    // them (right-to-left text) or draws no text at all. A key is drawn only over text
    // that passes.
    virtual bool EditDrawsInPlace(int Beg, int End) const {
        (void)Beg, (void)End;
        return true;
    }
    virtual int EditFirstVisibleLine() const = 0;
    // Lines.Count: a final line break adds no empty last line.
    virtual int EditLineCount() const = 0;
    // The index just past the last counted line: its start plus its length.
    virtual int EditTextEnd() const = 0;
    virtual int EditSelStart() const = 0;
    virtual int EditSelLength() const = 0;
    virtual TRect EditClientRect() const = 0;
    virtual void EditHideCaret() = 0;
    virtual void EditShowCaret() = 0;
    // Enabled, visible and with a parent.
    virtual bool EditCanDraw() const = 0;
    // Loading or reading: changes draw nothing.
    virtual bool EditIsLoading() const = 0;
    // The control is at work on a message: a change it reports now is not finished.
    virtual bool EditBusy() const { return false; }
    virtual bool EditWantTabs() const = 0;
    virtual TColor EditFontColor() const = 0;
    virtual TColor EditColor() const = 0;
    // A drawing pass begins or ends: the control may keep what it learns in between.
    virtual void EditBeginPass() {}
    virtual void EditEndPass() {}

  protected:
    ~TEditServices() = default;
};
