#include "platform/qt/QtSettings.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>

#include "platform/RegularFile.h"

namespace korvane {

namespace {

QString Path(const std::string& section, const std::string& key) {
  return QString::fromStdString(section) + '/' + QString::fromStdString(key);
}

bool WriteAll(const QString& path, const std::string& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
         file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
             static_cast<qint64>(bytes.size());
}

}  // namespace

QtSettings::QtSettings(const std::string& organization, const std::string& application)
    // The config directory is looked up now, not once per process.
    : fileName_(
          QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString() +
          '/' + organization + '/' + application + ".ini"),
      copyDir_(std::make_unique<QTemporaryDir>()) {
  // The settings file is read by us, bounded and without waiting, and only
  // when it is a regular file; QSettings works on a private copy of it.
  std::string bytes;
  std::string why;
  const bool read = ReadSmallRegularFile(fileName_, kSizeLimit, bytes, why);
  if (read && bytes.size() > kSizeLimit) {
    why = "is larger than " + std::to_string(kSizeLimit) + " bytes";
    bytes.clear();
  }
  QString copy =
      copyDir_->isValid() ? copyDir_->filePath(QStringLiteral("settings.ini")) : QString();
  if (!copy.isEmpty() && read && !bytes.empty() && !WriteAll(copy, bytes)) copy.clear();
  if (copy.isEmpty() && why.empty()) why = "has no temporary copy to work on";
  settings_ = std::make_unique<QSettings>(copy, QSettings::IniFormat);
  // Qt reads the copy at once; what it cannot read as INI is someone's file
  // of another kind.
  if (why.empty() && settings_->status() == QSettings::FormatError) why = "is not an INI file";
  if (!why.empty()) {
    // What is there is left as it is: a settings file too large to read is
    // not replaced by the defaults, nor a device or a FIFO written into, nor
    // a file of another kind.
    refused_ = why;
    std::fprintf(stderr,
                 "korvane: the settings file %s %s; the defaults are used and the settings are "
                 "not saved\n",
                 fileName_.c_str(), why.c_str());
  }
}

QtSettings::~QtSettings() = default;

std::string QtSettings::FileName() const { return fileName_; }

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
  std::string bytes;
  std::string why = refused_;
  if (refused_.empty()) settings_->sync();
  bool ok = false;
  if (!refused_.empty()) {
  } else if (settings_->status() == QSettings::FormatError) {
    why = "is not an INI file";
  } else if (settings_->status() != QSettings::NoError) {
    why = "could not be written to its working copy";
  } else if (ReadSmallRegularFile(settings_->fileName().toStdString(), kSizeLimit, bytes, why)) {
    ok = bytes.size() <= kSizeLimit;
    if (!ok) why = "would be larger than " + std::to_string(kSizeLimit) + " bytes";
  } else if (why.empty()) {
    why = "has lost its working copy";
  }
  // The folder may be missing on the first write.
  const std::size_t slash = fileName_.rfind('/');
  std::string folderWhy;
  if (ok && slash != std::string::npos) ok = MakeFolders(fileName_.substr(0, slash), folderWhy);
  if (ok) ok = WriteRegularFileAtomically(fileName_, bytes, why);
  if (!ok && !reported_) {
    reported_ = true;
    std::fprintf(stderr, "korvane: cannot write the settings file %s: %s%s\n", fileName_.c_str(),
                 folderWhy.empty() ? "it " : "",
                 folderWhy.empty() ? why.c_str() : folderWhy.c_str());
  }
}

}  // namespace korvane
