#include "platform/qt/QtSettings.h"

#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <cstdio>

namespace korvane {

static QString Path(const std::string& section, const std::string& key) {
  return QString::fromStdString(section) + '/' + QString::fromStdString(key);
}

QtSettings::QtSettings(const std::string& organization, const std::string& application)
    : settings_(std::make_unique<QSettings>(
          // The config directory is looked up now, not once per process.
          QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + '/' +
              QString::fromStdString(organization) + '/' + QString::fromStdString(application) +
              ".ini",
          QSettings::IniFormat)) {
  if (settings_->status() == QSettings::FormatError)
    std::fprintf(stderr, "korvane: %s is not a settings file; the defaults are used\n",
                 FileName().c_str());
}

QtSettings::~QtSettings() = default;

std::string QtSettings::FileName() const { return settings_->fileName().toStdString(); }

std::optional<std::string> QtSettings::Read(const std::string& section, const std::string& key) {
  QVariant value = settings_->value(Path(section, key));
  if (!value.isValid()) return std::nullopt;
  // A value that holds a list (a comma in the file) reads back as its text.
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(',').toStdString();
  return value.toString().toStdString();
}

void QtSettings::Write(const std::string& section, const std::string& key,
                       const std::string& value) {
  settings_->setValue(Path(section, key), QString::fromStdString(value));
  settings_->sync();
  if (settings_->status() != QSettings::NoError && !reported_) {
    reported_ = true;
    std::fprintf(stderr, "korvane: cannot write the settings file %s\n", FileName().c_str());
  }
}

}  // namespace korvane
