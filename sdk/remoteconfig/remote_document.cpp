/*
 * Turns the text of a remote document into a map of strings, or refuses it whole. The checks run
 * in a fixed order: size, parse with a depth bound, top-level type, key count, then each entry.
 * The first that fails writes its reason to the optional error and returns nullopt, so a partly
 * filled map never leaves the function.
 */
#include "sdk/remoteconfig/remote_document.h"

#include "engine/core/json_input.h"

namespace busway {
using nlohmann::json;

std::optional<ConfigMap> ParseRemoteDocument(std::string_view text, std::string* error,
                                             const RemoteDocumentLimits& limits) {
  auto fail = [&](std::string why) -> std::optional<ConfigMap> {
    // error may be null; on success it is left untouched.
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (text.size() > limits.maxBytes) return fail("document larger than " + std::to_string(limits.maxBytes) + " bytes");
  json doc;
  std::string why;
  // Flat: the object, and nothing inside it deeper than a value.
  if (!ParseJson(text, doc, &why, JsonLimits{limits.maxBytes, 2})) return fail("not JSON: " + why);
  if (!doc.is_object()) return fail(std::string("a ") + doc.type_name() + ", not an object of key to value");
  if (doc.size() > limits.maxKeys) return fail(std::to_string(doc.size()) + " keys, more than " + std::to_string(limits.maxKeys));
  ConfigMap values;
  for (auto& [key, value] : doc.items()) {
    if (key.empty() || key.size() > limits.maxKeyLength) {
      return fail("a key of " + std::to_string(key.size()) + " characters (1 to " +
                  std::to_string(limits.maxKeyLength) + " allowed)");
    }
    if (value.is_string()) {
      values[key] = value.get<std::string>();
    } else if (value.is_boolean()) {
      values[key] = value.get<bool>() ? "true" : "false";
    } else if (value.is_number()) {
      // dump writes the number in its JSON form, so 3 becomes "3" and 1.50 becomes "1.5".
      values[key] = value.dump();
    } else {
      return fail("key \"" + key + "\" holds a " + value.type_name() + "; values are texts, numbers or flags");
    }
  }
  return values;
}

}  // namespace busway
