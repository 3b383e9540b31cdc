// A window as text: what a user would see of a dialog and its controls,
// for a host without a screen (and, later, beside the on-screen driver).
//
// RenderWindowText walks the window model as it is, through the window
// calls alone, and writes one line per dialog group: the group's label (a
// static text that starts the group) and then its controls, each as its
// kind and what it shows:
//   edit "0042" (4 digits)        an edit, its text and its limit when set
//   (o) On  ( ) Off               radio buttons, the checked one marked
//   [x] Text                      a check box
//   list "Round up" of A | B | C  a drop-down list, its selection or "none"
//   [Help] [Update]               push buttons
//   text "..."                    a static text that is no label
// A tab control is one line, "tabs: [Shown] | Other", and each child
// dialog after it is a page headed by its tab's text. A control or page
// that is hidden, disabled, or outside its parent's client area (so never
// seen) is marked so. A window with right-to-left layout says so in its
// heading, and its lines are mirrored: the label stands on the right, the
// controls to its left, right-aligned to the picture's width.
//
// Nothing is sent that changes a window; a handle that names no window
// gives an empty text.
#pragma once

#include <string>

#include "platform/export.h"
#include "platform/wintypes.h"

namespace plat {

// Width of the picture in characters; mirrored lines are aligned to it.
constexpr int kWindowTextWidth = 100;

PLATFORM_API std::string RenderWindowText(HWND hWnd);

}  // namespace plat
