#pragma once
// Measures of the main window's design that its parts share (frmMain*.cpp); the window's own
// files include this, nothing else does.
namespace frmMainDesign {

// The window's design measures are in twips; a pixel is 15 of them on a 96 dpi screen.
constexpr int Px(int twips) {
    return twips / 15;
}

} // namespace frmMainDesign
