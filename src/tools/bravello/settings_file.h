// Reading ITEM.003 for the bravello command: the stored values and their decoding, with the
// reason in words when the file does not load.
#pragma once

#include <string>
#include <vector>

#include "data/settings.h"
#include "platform/filesystem.h"

namespace bravello::tool {

// The last complete set of stored values. Refusal when the file is missing or holds fewer
// than 18 values; `path` names the file in the message.
RawSettings ReadSettingsRaw(FileSystem& files, const std::string& path);

// A field that does not decode as the modules decode it, and why ("empty").
struct UndecodedField {
  int field = 0;
  std::string reason;
};
// Decodes every field into `settings`; the fields that do not decode, in field order.
std::vector<UndecodedField> DecodeEveryField(const RawSettings& raw, Settings& settings);

// Every field decoded as the modules decode them. Refusal naming the first field that does
// not decode and why.
Settings DecodeSettingsRaw(const RawSettings& raw, const std::string& path);

}  // namespace bravello::tool
