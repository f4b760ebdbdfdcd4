#pragma once
// Readable type names for log lines: "LevelData", "int", "Ref<Sprite>" (namespaces dropped).
#include <string>
#include <typeinfo>

namespace _LMR {

std::string TypeDisplayName(const std::type_info& type);

template <typename T>
std::string TypeName() {
    return TypeDisplayName(typeid(T));
}

}  // namespace _LMR
