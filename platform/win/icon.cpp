/*
 * Loads, measures, draws and copies icons, each TIcon owning its handle. Both loaders go through
 * Load, which replaces the current icon only once the new one exists, and Adopt takes over the
 * handle and works out the size.
 */
#include "platform/win/icon.h"

#include "platform/sysutils.h"

void TIcon::LoadFromResourceID(HINSTANCE Instance, int Id) {
    // The number travels inside the pointer; the text form serves only the exception.
    Load(Instance, MAKEINTRESOURCEW(Id), std::to_wstring(Id));
}

void TIcon::LoadFromResourceName(HINSTANCE Instance, const std::wstring& Name) {
    Load(Instance, Name.c_str(), Name);
}

void TIcon::Load(HINSTANCE Instance, const wchar_t* Resource, const std::wstring& Name) {
    // Zero sizes without LR_DEFAULTSIZE keep the resource's own size, and without LR_SHARED the
    // handle is this object's to destroy.
    TIconHandle icon(static_cast<HICON>(LoadImageW(Instance, Resource, IMAGE_ICON, 0, 0, 0)));
    if (!icon) throw EResNotFound(Name);
    Adopt(std::move(icon));
    Changed();
}

// The size is the colour bitmap's; a monochrome icon has only its masks, one above the
// other.
void TIcon::Adopt(TIconHandle Handle) {
    ICONINFO info{};
    GetIconInfo(Handle.Get(), &info);
    // GetIconInfo creates both bitmaps for the caller, so they need owners here.
    const TBitmapHandle colour(info.hbmColor);
    const TBitmapHandle mask(info.hbmMask);
    BITMAP bitmap{};
    GetObjectW(colour ? colour.Get() : mask.Get(), sizeof bitmap, &bitmap);
    FHandle = std::move(Handle);
    FWidth = bitmap.bmWidth;
    // A monochrome 32 by 32 icon has a mask 64 high, hence the half.
    FHeight = colour ? bitmap.bmHeight : bitmap.bmHeight / 2;
}

void TIcon::Draw(TCanvas& Canvas, int X, int Y) const {
    HDC dc = Canvas.Handle();
    if (!dc || Empty()) return;
    DrawIconEx(dc, X, Y, FHandle.Get(), FWidth, FHeight, 0, nullptr, DI_NORMAL);
}

std::unique_ptr<TGraphic> TIcon::Clone() const {
    auto copy = std::make_unique<TIcon>();
    if (!Empty()) copy->Adopt(TIconHandle(CopyIcon(FHandle.Get())));
    return copy;
}
