// The skin control: an image that turns the form owning it into a skinned window. While
// Active, the form has no border or caption and its window is the shape of the picture
// (every pixel but those of the top-left pixel's colour), and a left press on the picture
// drags the form.
#pragma once

#include <optional>
#include <string>

#include "platform/win/forms.h"
#include "platform/win/image.h"

class TdxfShapedForm : public TImage {
  public:
    // AOwner must be a form: anything else raises EInvalidCast.
    explicit TdxfShapedForm(TComponent* AOwner);
    ~TdxfShapedForm() override;

    std::wstring ClassName() const override { return L"TdxfShapedForm"; }
    bool Active() const { return FActive; }
    // Outside design mode every assignment shapes the form (True) or gives it back its
    // rectangle and border (False), also when the value does not change.
    void SetActive(bool Value);
    // With AlwaysMove False only a press on a pixel of exactly this colour drags the form.
    TColor CaptionColor() const { return FCaptionColor; }
    void SetCaptionColor(TColor Value);
    bool AlwaysMove() const { return FAlwaysMove; }
    void SetAlwaysMove(bool Value);

    void MouseMessage(TMessage& Message) override;

  protected:
    void ApplyShape();
    void RemoveShape();
    void WMLButtonDown(TMessage& Message);
    // The pointer moved with the button held since a press that drags.
    void DragOnMove(TMessage& Message);

  private:
    bool FActive = false;
    TForm* FForm;
    TColor FCaptionColor = clBlack;
    TFormBorderStyle FSavedBorderStyle;
    bool FAlwaysMove = true;
    // Where a press that drags went down, until the drag starts or the button comes up.
    std::optional<POINT> FDragFrom;
};
