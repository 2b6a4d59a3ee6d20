// Settings in an ini file under the user's XDG config directory
// ($XDG_CONFIG_HOME, else ~/.config): <organization>/<application>.ini.
#pragma once

#include <memory>
#include <string>

#include "platform/Settings.h"

class QSettings;

namespace korvane {

class QtSettings : public Settings {
 public:
  QtSettings(const std::string& organization, const std::string& application);
  ~QtSettings() override;
  std::optional<std::string> Read(const std::string& section, const std::string& key) override;
  void Write(const std::string& section, const std::string& key, const std::string& value) override;
  std::string FileName() const;

 private:
  std::unique_ptr<QSettings> settings_;
  bool reported_ = false;
};

}  // namespace korvane
