#include "core/type_name.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace hh {

std::string QualifiedTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                        &std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string ShortTypeName(const std::type_info& type) {
  std::string name = QualifiedTypeName(type);
  // Template arguments may hold "::" of their own; only the part before them names the scope.
  const size_t end = name.find('<');
  const size_t scope = name.rfind("::", end);
  if (scope != std::string::npos) name.erase(0, scope + 2);
  return name;
}

}  // namespace hh
