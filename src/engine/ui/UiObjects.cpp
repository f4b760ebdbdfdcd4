/*
 * Each helper creates or extends a game object, sets its starting values and returns a raw pointer
 * to the component it added. CreateCanvas and CreateUiObject supply the RectTransform; AddImage
 * and AddText then take such a rect and put a graphic on the same object.
 */
#include "engine/ui/UiObjects.h"

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Canvas* CreateCanvas(Scene& scene, std::string name, int sortOrder) {
    GameObject* o = scene.CreateObject(std::move(name));
    o->AddComponent<RectTransform>();
    Canvas* canvas = o->AddComponent<Canvas>();
    canvas->SetSortOrder(sortOrder);
    return canvas;
}

RectTransform* CreateUiObject(Scene& scene, std::string name, Transform* parent, Vec2 anchorMin, Vec2 anchorMax,
                              Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta) {
    GameObject* o = scene.CreateObject(std::move(name), parent);
    RectTransform* rt = o->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetAnchoredPosition(anchoredPosition);
    rt->SetSizeDelta(sizeDelta);
    return rt;
}

RectTransform* CreateStretchedUiObject(Scene& scene, std::string name, Transform* parent) {
    // Anchors at 0 and 1 tie the rect to the parent's opposite corners, so with a zero size delta
    // a 300 x 200 parent gives a 300 x 200 rect.
    return CreateUiObject(scene, std::move(name), parent, Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
}

Image* AddImage(RectTransform& rect, const Color& color, const char* sprite, bool raycastTarget) {
    auto* image = rect.gameObject().AddComponent<Image>();
    image->SetColor(color);
    // With a null name SetSprite is not called at all, and the image keeps the sprite state it was
    // constructed with.
    if (sprite != nullptr) image->SetSprite(Sprite(sprite));
    image->SetRaycastTarget(raycastTarget);
    return image;
}

Text* AddText(RectTransform& rect, std::string text, int fontSize, const Color& color, TextAnchor alignment) {
    auto* label = rect.gameObject().AddComponent<Text>();
    label->SetText(std::move(text));
    label->SetFontSize(fontSize);
    label->SetAlignment(alignment);
    label->SetColor(color);
    return label;
}

}  // namespace engine
