// Colours, points and rectangles as the controls exchange them.
#pragma once

#include <cstdint>

// $00BBGGRR, red in the low byte; a set high bit names a system colour by its index.
using TColor = std::int32_t;

// Built unsigned, since the high bit does not fit a positive TColor: index 15 gives 0x8000000F,
// which becomes a negative value.
constexpr TColor SystemColor(int index) {
    return static_cast<TColor>(0x80000000u | static_cast<std::uint32_t>(index));
}
// The mark is the sign bit of the 32-bit value, so a sign test finds it; plain colours up to
// 0xFFFFFF are never negative.
constexpr bool IsSystemColor(TColor c) {
    return c < 0;
}

// The bytes run blue, green, red, the reverse of the usual web notation: 0x000080 is a dark red
// and 0x800000 a dark blue.
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;

// The system colours, by the indices of GetSysColor.
constexpr TColor clScrollBar = SystemColor(0);
constexpr TColor clBackground = SystemColor(1);
constexpr TColor clActiveCaption = SystemColor(2);
constexpr TColor clInactiveCaption = SystemColor(3);
constexpr TColor clMenu = SystemColor(4);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowFrame = SystemColor(6);
constexpr TColor clMenuText = SystemColor(7);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clCaptionText = SystemColor(9);
constexpr TColor clActiveBorder = SystemColor(10);
constexpr TColor clInactiveBorder = SystemColor(11);
constexpr TColor clAppWorkSpace = SystemColor(12);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clInactiveCaptionText = SystemColor(19);
constexpr TColor clBtnHighlight = SystemColor(20);
constexpr TColor cl3DDkShadow = SystemColor(21);
constexpr TColor cl3DLight = SystemColor(22);
constexpr TColor clInfoText = SystemColor(23);
constexpr TColor clInfoBk = SystemColor(24);

struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Right and Bottom lie just past the area: Left 10 and Right 30 make a width of 20. Nothing orders
// the edges, so swapped ones give a negative size.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

// Each value is a separate power of two, so that styles can share one byte: bold with underline is
// 1 + 4 = 5.
enum class TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A set of font styles, one bit per TFontStyle.
class TFontStyles {
  public:
    constexpr TFontStyles() = default;
    // Implicit, so a single style can stand where a set is expected, as on the right of + and -.
    // The left side must already be a TFontStyles, because those operators are members.
    constexpr TFontStyles(TFontStyle s) : FBits(static_cast<std::uint8_t>(s)) {}
    constexpr bool Contains(TFontStyle s) const { return FBits & static_cast<std::uint8_t>(s); }
    // A union by bits: adding a style the set already holds changes nothing.
    constexpr TFontStyles operator+(TFontStyles o) const { return FromBits(FBits | o.FBits); }
    // Clears only the bits of o: 3 (bold, italic) less 2 (italic) leaves 1, and taking away an
    // absent style has no effect.
    constexpr TFontStyles operator-(TFontStyles o) const { return FromBits(FBits & ~o.FBits); }
    constexpr bool Empty() const { return FBits == 0; }
    friend constexpr bool operator==(TFontStyles, TFontStyles) = default;

  private:
    // Takes an int because | and & widen the bytes to int. It is private, so that outside code
    // builds sets from named styles only.
    static constexpr TFontStyles FromBits(int bits) {
        TFontStyles s;
        s.FBits = static_cast<std::uint8_t>(bits);
        return s;
    }
    std::uint8_t FBits = 0;
};
