#pragma once
// Shorthands for building UI in code (scene assembly, tests).
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace engine {

class Canvas;
class Image;
class RectTransform;
class Scene;
class Transform;

// A root canvas object with its RectTransform.
Canvas* CreateCanvas(Scene& scene, std::string name, int sortOrder = 0);

// A UI object under parent with a RectTransform placed by anchors, pivot, position and size.
RectTransform* CreateUiObject(Scene& scene, std::string name, Transform* parent, Vec2 anchorMin = Vec2(0.5f),
                              Vec2 anchorMax = Vec2(0.5f), Vec2 pivot = Vec2(0.5f), Vec2 anchoredPosition = Vec2(0.0f),
                              Vec2 sizeDelta = Vec2(100.0f));

// A UI object under parent that fills it (anchors 0..1, no size delta).
RectTransform* CreateStretchedUiObject(Scene& scene, std::string name, Transform* parent);

// An Image on the UI object: a colour, the named sprite (none when null), and whether it catches
// the pointer.
Image* AddImage(RectTransform& rect, const Color& color, const char* sprite, bool raycastTarget);

// A Text on the UI object.
Text* AddText(RectTransform& rect, std::string text, int fontSize, const Color& color,
              TextAnchor alignment = TextAnchor::MiddleCenter);

}  // namespace engine
