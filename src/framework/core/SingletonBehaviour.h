#pragma once
// Base of every manager component: the one live instance of a manager type is reachable through
// the static Instance(), so managers find each other without hand-set references.
//
// The instance is a service of its scene (Scene::Service<T>()), registered in the creation step
// (Awake) by the first component of that type; a second one in the same scene logs an error and
// its whole object is destroyed, the first stays registered. Instance() asks the current scene,
// and a component can ask its own: GetScene().Service<T>(). A manager that is destroyed leaves
// its scene's services, and a new scene starts with none, so nothing carries over between scenes.
//
// A subclass registers under its base's T (StackGameManager is GameManager::Instance()).
// Subclasses that override Awake call their base's Awake first and stop when
// IsRegisteredInstance() is false. A game's own subclass that others need as itself derives
// through SingletonSubclass<Self, Base>: it is then registered under its own type too, and
// Self::Instance() returns it typed, without a cast.
#include <type_traits>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace _LMR {

namespace detail {
// Logs "SingletonBehaviour of <T> already exists, aborting creation of a new instance."
void ReportDuplicateSingleton(const std::type_info& registeredType);

template <typename T>
T* CurrentSceneService() {
    const engine::Scene* scene = engine::Scene::Current();
    return scene ? scene->Service<T>() : nullptr;
}
}  // namespace detail

template <typename T>
class SingletonBehaviour : public engine::Component {
public:
    // The current scene's registered instance, or null before one was created. Never searches,
    // never creates.
    static T* Instance() { return detail::CurrentSceneService<T>(); }

protected:
    void Awake() override {
        static_assert(std::is_base_of_v<SingletonBehaviour<T>, T>, "T must derive from SingletonBehaviour<T>");
        engine::Scene& scene = this->GetScene();
        if (scene.template Service<T>() != nullptr) {
            detail::ReportDuplicateSingleton(typeid(T));
            scene.Destroy(&gameObject());
            return;
        }
        scene.template RegisterService<T>(static_cast<T*>(this), *this);
    }

    bool IsRegisteredInstance() const { return this->GetScene().template Service<T>() == static_cast<const T*>(this); }
};

// A subclass of a manager, registered under its own type as well as its base's.
template <typename Self, typename Base>
class SingletonSubclass : public Base {
public:
    // The current scene's manager as Self, or null (also when the manager there is another type).
    static Self* Instance() { return detail::CurrentSceneService<Self>(); }

protected:
    void Awake() override {
        Base::Awake();
        if (this->IsRegisteredInstance())
            this->GetScene().template RegisterService<Self>(static_cast<Self*>(this), *this);
    }
};

}  // namespace _LMR
