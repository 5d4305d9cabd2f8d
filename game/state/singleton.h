#pragma once
// Singleton<T>::Instance: the live component of type T, found in the loaded
// scenes or, failing that, created on a new object named after the type plus
// " (Singleton)" that survives scene changes. A found component dies with its
// scene; the next access then finds the new scene's one.

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/static_state.h"

namespace busway {

// The type's name without its namespaces, as the object gets it.
template <class T>
std::string SingletonTypeName() {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : typeid(T).name();
  size_t templateStart = name.find('<');
  size_t lastScope = name.rfind("::", templateStart);
  return lastScope == std::string::npos ? name : name.substr(lastScope + 2);
}

template <class T>
class Singleton : public Component {
 public:
  static T* Instance() {
    std::lock_guard lock(m_Lock);  // reentrant: creating T may ask for Instance again
    RegisterReset();
    if (!m_Instance) m_Instance = FindObjectOfType<T>();
    if (!m_Instance) {
      GameObject* object = GameObject::Create(SingletonTypeName<T>() + " (Singleton)");
      DontDestroyOnLoad(object);
      m_Instance = object->AddComponent<T>();
    }
    return m_Instance.get();
  }

 private:
  static void RegisterReset() {
    static const bool once = (StaticState::Register("Singleton<" + SingletonTypeName<T>() + ">",
                                                    [] { m_Instance = nullptr; }),
                              true);
    (void)once;
  }
  static inline std::recursive_mutex m_Lock;
  static inline Ref<T> m_Instance;
};

}  // namespace busway
