// Per-user settings: text values under a section and a key.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvane {

class Settings {
 public:
  virtual ~Settings() = default;
  // The stored text, or nothing when the key is absent.
  virtual std::optional<std::string> Read(const std::string& section, const std::string& key) = 0;
  // Stores the text; a store that cannot be written reports it on stderr.
  virtual void Write(const std::string& section, const std::string& key,
                     const std::string& value) = 0;
};

// Recording settings for tests: the values, and every write as "section/key=value".
class FakeSettings : public Settings {
 public:
  std::optional<std::string> Read(const std::string& section, const std::string& key) override {
    auto it = values.find({section, key});
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
  void Write(const std::string& section, const std::string& key,
             const std::string& value) override {
    values[{section, key}] = value;
    writes.push_back(section + "/" + key + "=" + value);
  }
  std::map<std::pair<std::string, std::string>, std::string> values;
  std::vector<std::string> writes;
};

}  // namespace korvane
