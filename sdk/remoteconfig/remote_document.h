#pragma once
// The remote document: one flat JSON object from key to a text, number or flag.
// It comes from a server, so anything else (another JSON type, nested values,
// nulls, oversized keys or documents) is refused as a whole: half a document
// applied would mix two configurations.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace busway {

using ConfigMap = std::map<std::string, std::string, std::less<>>;

struct RemoteDocumentLimits {
  size_t maxBytes = 1u << 20;
  size_t maxKeys = 4096;
  size_t maxKeyLength = 256;
};

std::optional<ConfigMap> ParseRemoteDocument(std::string_view text, std::string* error,
                                             const RemoteDocumentLimits& limits = {});

}  // namespace busway
