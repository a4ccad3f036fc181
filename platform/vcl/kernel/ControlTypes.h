// The vocabulary of the control classes: alignment, anchors, control style
// and state flags, mouse buttons and shift states, cursors, bidi modes,
// drag and dock kinds, and the event signatures built from them.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "vcl/classes/TypInfo.h"
#include "vcl/rtl/System.h"
#include "winapi/base/WinTypes.h"

using TCaption = std::string;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
using TAlignSet = Set<TAlign>;

enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = Set<TAnchorKind>;

// What a control class is and does; fixed per class, set in constructors.
// The order gives the framework's bit values (csNeedsBorderPaint = 0x20000).
enum TControlStyleFlag {
  csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents, csFramed,
  csSetCaption, csOpaque, csDoubleClicks, csFixedWidth, csFixedHeight, csNoDesignVisible,
  csReplicatable, csNoStdEvents, csDisplayDragImage, csReflector, csActionClient,
  csMenuEvents, csNeedsBorderPaint, csParentBackground, csPannable, csAlignWithMargins,
  csGestures, csPaintBlackOpaqueOnGlass, csOverrideStylePaint
};
using TControlStyle = Set<TControlStyleFlag>;

// What a control is doing right now.
enum TControlStateFlag {
  csLButtonDown, csClicked, csPalette, csReadingState, csAlignmentNeeded, csFocusing,
  csCreating, csPaintCopy, csCustomPaint, csDestroyingHandle, csDocking, csDesignerHide,
  csPanning, csRecreating, csAligning, csGlassPaint, csPrintClient,
  // The window's pixels already moved with its windowless children: their
  // moves invalidate nothing in it.
  csChildPixelsMoved
};
using TControlState = Set<TControlStateFlag>;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

enum TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = Set<TShiftStateFlag>;

using TCursor = std::int16_t;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crUpArrow = -10;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNoDrop = -13;
inline constexpr TCursor crHSplit = -14;
inline constexpr TCursor crVSplit = -15;
inline constexpr TCursor crMultiDrag = -16;
inline constexpr TCursor crSQLWait = -17;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crAppStart = -19;
inline constexpr TCursor crHelp = -20;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crSizeAll = -22;
inline constexpr TCursor crSize = crSizeAll;

enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
enum TDragMode { dmManual, dmAutomatic };
enum TDragKind { dkDrag, dkDock };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
enum TDockOrientation { doNoOrient, doHorizontal, doVertical };

// Scroll bars: which bar, the line step in pixels (1..32767 in the
// framework, stored in 16 bits) and the look of a flat bar.
enum TScrollBarKind { sbHorizontal, sbVertical };
using TScrollBarInc = std::uint16_t;
enum TScrollBarStyle { ssRegular, ssFlat, ssHotTrack };

// A check box's three states.
enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

// True where the system draws the new (Windows 95 and later) look of the
// standard controls; always on this platform.
extern bool NewStyleControls;

// The border of a form; plain controls use bsNone and bsSingle only.
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;

// Control events.
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TMouseWheelEvent = std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, POINT MousePos, bool& Handled)>;
using TMouseWheelUpDownEvent = std::function<void(TObject* Sender, TShiftState Shift, POINT MousePos, bool& Handled)>;
using TCanResizeEvent = std::function<void(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize)>;
using TConstrainedResizeEvent = std::function<void(TObject* Sender, int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight)>;
using TContextPopupEvent = std::function<void(TObject* Sender, POINT MousePos, bool& Handled)>;

class TControl;
class TWinControl;
class TObject;
class TDragDockObject;
// Drag and dock events.
using TDragOverEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;
using TStartDragEvent = std::function<void(TObject* Sender, TObject*& DragObject)>;
using TDockOverEvent =
    std::function<void(TObject* Sender, TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDockDropEvent = std::function<void(TObject* Sender, TDragDockObject* Source, int X, int Y)>;
// A handler may supply the dock object (made with new; the framework frees
// it when the dock ends); left null, the framework makes one.
using TStartDockEvent = std::function<void(TObject* Sender, TDragDockObject*& DragObject)>;
using TUnDockEvent = std::function<void(TObject* Sender, TControl* Client, TWinControl* NewTarget, bool& Allow)>;
using TGetSiteInfoEvent = std::function<void(TObject* Sender, TControl* DockClient, RECT& InfluenceRect, POINT MousePos, bool& CanDock)>;

// What a modal form returns: set by its buttons or its code; mrNone keeps
// it open.
using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrAll = 8;
inline constexpr TModalResult mrNoToAll = 9;
inline constexpr TModalResult mrYesToAll = 10;

// Shift state from the MK_* flags of a mouse message.
TShiftState KeysToShiftState(WORD Keys);
// Shift state from the key data of a keyboard message (Alt) and the
// current key states (Shift, Ctrl).
TShiftState KeyDataToShiftState(LPARAM KeyData);

KX_ENUM_TYPE(TAlign, "alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom");
KX_ENUM_TYPE(TAnchorKind, "akLeft", "akTop", "akRight", "akBottom");
KX_ENUM_TYPE(TBiDiMode, "bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly");
KX_ENUM_TYPE(TDragMode, "dmManual", "dmAutomatic");
KX_ENUM_TYPE(TScrollBarKind, "sbHorizontal", "sbVertical");
KX_ENUM_TYPE(TScrollBarStyle, "ssRegular", "ssFlat", "ssHotTrack");
KX_ENUM_TYPE(TCheckBoxState, "cbUnchecked", "cbChecked", "cbGrayed");
KX_ENUM_TYPE(TDragKind, "dkDrag", "dkDock");
KX_ENUM_TYPE(TFormBorderStyle, "bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin");
