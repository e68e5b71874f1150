#pragma once
// The presentation's data tables (the sound table, the announcer's lines, the skies) are files
// content/data/<name>.json named by content. One reading serves them all: the name must be a
// plain file name (content cannot point outside the data folder), the file must parse, and
// every problem found while reading it is logged with the file and the field.

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class JsonObject;
}

namespace hh {

// Hands the root of content/data/<name>.json to `read`; false, with the reason logged under
// `owner`'s name, when the name is not plain or the file cannot be read.
bool ReadDataFile(std::string_view owner, const std::string& name, const std::function<void(const engine::JsonObject&)>& read);

}  // namespace hh
