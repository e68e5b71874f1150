/*
 * Checks a table's name, parses the file it names and passes the root object to the caller's
 * reader, logging what goes wrong at each step.
 */
#include "presentation/data_file.h"

#include "engine/assets/content.h"
#include "engine/assets/json_reader.h"
#include "engine/core/log.h"

namespace hh {

namespace {
// Only ASCII letters, digits and underscores pass, so a name with a dot or slash, such as ../x, is
// refused.
bool PlainName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}
}  // namespace

bool ReadDataFile(std::string_view owner, const std::string& name, const std::function<void(const engine::JsonObject&)>& read) {
  if (!PlainName(name)) {
    engine::Log::Problem(std::string(owner) + ": '" + name + "' is not a plain file name");
    return false;
  }
  const std::filesystem::path file = engine::Content::DataFile(name);
  std::string error;
  const std::optional<engine::Json> json = engine::ReadJsonFile(file, error);
  if (!json) {
    engine::Log::Problem(std::string(owner) + ": " + error);
    return false;
  }
  engine::JsonReader document(*json, file.string());
  read(document.Root());
  // Field errors gather in the document while read runs; they are logged, but the result is still
  // true.
  for (const std::string& e : document.errors()) engine::Log::Problem(e);
  return true;
}

}  // namespace hh
