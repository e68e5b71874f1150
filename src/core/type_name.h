#pragma once
// Readable names of C++ types, for log lines and for naming objects after their component type
// ("SoundManager" rather than a mangled symbol).

#include <string>
#include <typeinfo>

namespace hh {

// The demangled name, namespaces included ("hh::LobbyAction").
std::string QualifiedTypeName(const std::type_info& type);
// The demangled name without its namespaces ("LobbyAction").
std::string ShortTypeName(const std::type_info& type);

}  // namespace hh
