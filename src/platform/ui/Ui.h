#pragma once
// The UI package: widgets under canvases, laid out on the 1280x720 reference screen (origin
// bottom-left, y up) and drawn by the renderer from a flat draw list; touches and the mouse reach
// them through the UiInput system. Everything works headless, so tests and scenario scripts drive
// the same widgets a player touches.
//
//   Widgets.h          RectTransform, Canvas, CanvasGroup, Image, Text, Button, Slider, Toggle
//   ScrollList.h       a scrolling list of clickable entries
//   Toast.h            a short message that fades out
//   DrivingControls.h  the on-screen driving controls: scheme switch, hold buttons, steering wheel
//   PointerEvents.h    a widget's pointer down/up and drag events as call lists
//   Layout.h           screen rects, the draw list (UiDraw.h), hit tests, IsPointerOverUi
//   UiInput.h          the system that turns touches into presses, clicks, drags and holds
//
// Rules it keeps: the layout and hit order are those of Layout.h; clicks follow UiInput.h (down
// and up on the same widget; a widget that is not interactable swallows the press); an image's
// fill amount is read clamped to 0..1 wherever it is read.
#include "platform/ui/DrivingControls.h"
#include "platform/ui/Layout.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UiDraw.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/Widgets.h"
