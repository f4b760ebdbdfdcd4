/*
 * Turns the runtime's type name into a short one: it is demangled, a standard string is replaced
 * by a plain word, and other names lose their qualifiers.
 */
#include "framework/utils/TypeName.h"

#include <cctype>
#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace _LMR {

namespace {
// The cast matters because isalnum is undefined for negative char values.
bool IsIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string Demangle(const char* mangled) {
    int status = 0;
    // The demangler allocates its result with malloc, so it has to be released with free. On
    // failure the mangled name is used.
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(mangled);
}

// Removes every "qualifier::" so only the type's own names remain.
std::string DropNamespaces(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    size_t wordStart = 0;  // where the identifier being copied began in `out`
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            // Cuts the output back to where the qualifier began: "a::Ref<b::X>" becomes "Ref<X>".
            out.resize(wordStart);
            ++i;
            continue;
        }
        // One past the current size, because this character itself is appended below.
        if (!IsIdentifierChar(c)) wordStart = out.size() + 1;
        else if (i == 0 || !IsIdentifierChar(name[i - 1])) wordStart = out.size();
        out.push_back(c);
    }
    return out;
}
}  // namespace

std::string TypeDisplayName(const std::type_info& type) {
    std::string name = Demangle(type.name());
    // Only a name that begins this way is replaced; a string inside another template goes through
    // DropNamespaces.
    if (name.rfind("std::__cxx11::basic_string<char", 0) == 0 || name.rfind("std::basic_string<char,", 0) == 0)
        return "string";
    return DropNamespaces(name);
}

}  // namespace _LMR
