#pragma once
// Base of every manager component: the one live instance of a manager type is reachable through
// the static Instance(), so managers find each other without hand-set references.
//
// The slot is filled in the creation step (Awake) by the first component of that type; a second
// one logs an error and its whole object is destroyed, the first stays registered. A subclass
// registers under its base's T (StackGameManager is GameManager::Instance()). Subclasses that
// override Awake call SingletonBehaviour<T>::Awake() first and stop when IsRegisteredInstance()
// is false.
//
// The slot is a Ref: the game never destroys a registered manager, but if a scene goes away the
// slot reads empty instead of pointing at freed memory. engine::ResetProcessState() empties it.
#include <type_traits>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"

namespace _LMR {

namespace detail {
// Logs "SingletonBehaviour of <T> already exists, aborting creation of a new instance."
void ReportDuplicateSingleton(const std::type_info& registeredType);
}  // namespace detail

template <typename T>
class SingletonBehaviour : public engine::Component {
public:
    // The registered instance, or null before one was created. Never searches, never creates.
    static T* Instance() { return _instance.Get(); }

protected:
    void Awake() override {
        static_assert(std::is_base_of_v<SingletonBehaviour<T>, T>, "T must derive from SingletonBehaviour<T>");
        RegisterResetOnce();
        if (_instance) {
            detail::ReportDuplicateSingleton(typeid(T));
            GetScene().Destroy(&gameObject());
            return;
        }
        _instance = engine::Ref<T>(static_cast<T*>(this));
    }

    bool IsRegisteredInstance() const { return _instance.Get() == static_cast<const T*>(this); }

    static inline engine::Ref<T> _instance;

private:
    // One reset hook per manager type, added the first time such a manager is created.
    static void RegisterResetOnce() {
        static const bool registered = (engine::AddResetHook([] { _instance.Reset(); }), true);
        (void)registered;
    }
};

}  // namespace _LMR
