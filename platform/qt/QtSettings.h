// Settings in an ini file under the user's XDG config directory
// ($XDG_CONFIG_HOME, else ~/.config): <organization>/<application>.ini.
// The file is read only when it is a regular file of at most kSizeLimit
// bytes (else the defaults are used and nothing is saved, with a message),
// and written whole, atomically, only over a regular file or where none is
// (a symbolic link is followed to its target).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/Settings.h"

class QSettings;
class QTemporaryDir;

namespace korvane {

class QtSettings : public Settings {
 public:
  QtSettings(const std::string& organization, const std::string& application);
  ~QtSettings() override;
  std::optional<std::string> Read(const std::string& section, const std::string& key) override;
  void Write(const std::string& section, const std::string& key, const std::string& value) override;
  std::string FileName() const;

  static constexpr std::size_t kSizeLimit = 1 << 20;

 private:
  std::string fileName_;
  std::unique_ptr<QTemporaryDir> copyDir_;
  std::unique_ptr<QSettings> settings_;
  std::string refused_;  // why the file is neither read nor written
  bool reported_ = false;
};

}  // namespace korvane
