#pragma once
// The interface: canvases of rectangles with images, texts and buttons, driven
// by the pointer.
//
//   Canvas* canvas = Canvas::Create("Menu");               // 1920x1080 reference
//   RectTransform* play = RectTransform::Create("Play", canvas->gameObject());
//   play->set_anchoredPosition({0, -200});
//   play->set_sizeDelta({400, 120});
//   play->gameObject()->AddComponent<Image>()->set_color(Color::white());
//   play->gameObject()->AddComponent<Button>()->onClick.AddListener(menu, &Menu::OnPlay);
//
// - RectTransform: anchors, pivot, anchored position and size; screenRect() in
//   pixels from the parents' rectangles and the canvas scale.
// - Canvas: the reference size scaled to Screen::width()/height(), a sort order.
// - Graphic (Image, Text): colour with alpha, raycastTarget; Image has a sprite
//   and a fill amount, Text a string, size and alignment.
// - CanvasGroup: alpha, interactable and blocksRaycasts for a subtree; nested
//   groups multiply. Alpha alone never stops a hit.
// - Button: interactable, onClick (UiEvent: functions or weakly bound methods),
//   Click() for code. PointerEvents: handler lists for down, up and click.
// - PointerHandler: what any component implements to get down/up/click/drag.
// - UiSystem: the input step: topmost hit, press, release, click.
// - SaveNotice: the strip that says progress cannot be saved while it cannot.
// - UiDriver: click, hold and text queries for scripts, through the input feeds.
//
// Colours and textures are the render module's (engine/render/color.h, texture.h).
// Screen coordinates are pixels with the origin at the bottom-left, y up, as
// Input::mousePosition reads them.

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/readable_caption.h"
#include "engine/ui/save_notice.h"
#include "engine/ui/rect.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_driver.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_system.h"
