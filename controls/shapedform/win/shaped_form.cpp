#include "controls/shapedform/win/shaped_form.h"

#include <cstdint>
#include <cstdlib>

#include "controls/shapedform/win/skin_region.h"
#include "platform/classes.h"
#include "platform/sysutils.h"
#include "platform/win/os_error.h"

namespace {

// The owner taken as a form; a control without one has nothing to shape.
TForm* OwnerForm(TComponent* Owner) {
    if (!Owner) throw EInvalidCast();
    return As<TForm>(Owner);
}

void SetRegion(TForm& Form, TRegionHandle Region) {
    if (!SetWindowRgn(Form.HandleNeeded(), Region.Get(), TRUE)) RaiseLastOSError();
    Region.Release();  // the window's now
}

}  // namespace

TdxfShapedForm::TdxfShapedForm(TComponent* AOwner)
    : TImage(AOwner), FForm(OwnerForm(AOwner)), FSavedBorderStyle(FForm->BorderStyle()) {
    SetControlStyle(ControlStyle() | csReplicatable);
    SetBounds(Left(), Top(), 105, 105);
    SetAutoSize(true);
}

TdxfShapedForm::~TdxfShapedForm() = default;

void TdxfShapedForm::SetActive(bool Value) {
    FActive = Value;
    if (FActive) {
        ApplyShape();
    } else {
        RemoveShape();
    }
}

void TdxfShapedForm::SetCaptionColor(TColor Value) {
    if (Value != FCaptionColor) FCaptionColor = Value;
}

void TdxfShapedForm::SetAlwaysMove(bool Value) {
    if (Value != FAlwaysMove) FAlwaysMove = Value;
}

// Without a border the form's client coordinates are its window's, so the picture's runs
// shifted by the control's place on the form are the window's shape. The pixels are read
// once, from the bitmap's own bits; the key colour is read through the canvas first, which
// raises for a picture that is not a bitmap.
void TdxfShapedForm::ApplyShape() {
    FSavedBorderStyle = FForm->BorderStyle();
    if (!Picture().Graphic()) return;
    FForm->SetBorderStyle(bsNone);

    TRunPoint origin{Left(), Top()};
    for (TWinControl* parent = Parent(); parent && !dynamic_cast<TForm*>(parent);
         parent = parent->Parent()) {
        origin.X += parent->Left();
        origin.Y += parent->Top();
    }
    Canvas().Pixels(0, 0);
    // A picture of the key colour alone leaves the form its rectangle: an empty shape
    // would be a window that can be neither seen nor reached.
    SetRegion(*FForm, SkinRegion(Picture().Bitmap(), origin));
}

void TdxfShapedForm::RemoveShape() {
    TRegionHandle rectangle(CreateRectRgn(0, 0, FForm->Width(), FForm->Height()));
    if (!rectangle) RaiseLastOSError();
    SetRegion(*FForm, std::move(rectangle));
    FForm->SetBorderStyle(FSavedBorderStyle);
}

void TdxfShapedForm::MouseMessage(TMessage& Message) {
    switch (Message.Msg) {
        case WM_LBUTTONDOWN:
            WMLButtonDown(Message);
            return;
        case WM_MOUSEMOVE:
            TImage::MouseMessage(Message);
            DragOnMove(Message);
            return;
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
            FDragFrom.reset();
            break;
        default:
            break;
    }
    TImage::MouseMessage(Message);
}

// The press goes to the image first (it takes the mouse and fires OnMouseDown). The drag
// starts once the pointer moves: under a window manager the system's move loop is the
// manager's, which would take the second press of a double click for itself.
void TdxfShapedForm::WMLButtonDown(TMessage& Message) {
    TImage::MouseMessage(Message);
    FDragFrom.reset();
    if (!FActive) return;
    const int x = static_cast<short>(LOWORD(Message.LParam));
    const int y = static_cast<short>(HIWORD(Message.LParam));
    const TColor pixel = Canvas().Pixels(x, y);
    if (static_cast<std::uint32_t>(pixel) == static_cast<std::uint32_t>(FCaptionColor) ||
        FAlwaysMove) {
        FDragFrom = POINT{x, y};
    }
}

// Past the system's drag distance the form first follows the pointer so far, so that it
// moves by exactly the distance dragged, and the system's move loop takes it along from
// there until the button is released.
void TdxfShapedForm::DragOnMove(TMessage& Message) {
    if (!FDragFrom) return;
    if (!(Message.WParam & MK_LBUTTON)) {
        FDragFrom.reset();
        return;
    }
    const int dx = static_cast<short>(LOWORD(Message.LParam)) - FDragFrom->x;
    const int dy = static_cast<short>(HIWORD(Message.LParam)) - FDragFrom->y;
    if (std::abs(dx) < GetSystemMetrics(SM_CXDRAG) && std::abs(dy) < GetSystemMetrics(SM_CYDRAG))
        return;
    FDragFrom.reset();
    HWND form = FForm->Handle();
    RECT frame{};
    GetWindowRect(form, &frame);
    SetWindowPos(form, nullptr, frame.left + dx, frame.top + dy, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ReleaseCapture();
    SendMessageW(form, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
}
