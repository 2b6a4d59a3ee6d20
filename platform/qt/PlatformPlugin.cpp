/*
 * Works out which platforms Qt will try and which plugins are on disk, and turns a fatal message
 * at start into a plain exit. MissingPlatformPlugin compares the names from RequestedPlatforms
 * with the keys AvailablePlatforms finds in PlatformPluginDirectories. PlatformStartGuard handles
 * what that comparison can't show, a plugin that is present but fails to start. Its state is in
 * file-level variables because a Qt message handler is a plain function without a context
 * argument, so one guard must end before the next begins.
 */
#include "platform/qt/PlatformPlugin.h"

#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/SpawnLauncher.h"

namespace korvane {

namespace {

// What a platform plugin of this Qt declares itself as.
constexpr char kPlatformPluginIid[] = "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface";

// The value of Qt's option `name` (without dashes), the last one given.
std::string OptionValue(const std::vector<std::string>& qtArguments, const std::string& name) {
  // The loop starts past the program's name and stops one short of the end, so an option without a
  // value is ignored. A matched value is stepped over and not itself read as an option. From "p
  // -platform xcb -platform wayland" the result is "wayland".
  std::string value;
  for (std::size_t i = 1; i + 1 < qtArguments.size(); ++i) {
    if (qtArguments[i] == "-" + name) value = qtArguments[++i];
  }
  return value;
}

// Changes ASCII letters whatever the locale; the bytes of UTF-8 sequences pass through as they
// are.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return s;
}

// Empty pieces are dropped: "/a::/b" split at ':' gives "/a" and "/b". At the last piece end is
// the text's size, so start moves past it and the loop ends.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::string::npos) end = text.size();
    if (end > start) parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// The pointer is kept, not the text, so the program's name must outlive the guard.
const char* guardProgram = nullptr;
std::string guardPlatforms;
QtMessageHandler previousHandler = nullptr;

void EndAtFatal(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    if (previousHandler != nullptr) previousHandler(type, context, message);
    return;
  }
  std::fflush(stdout);
  std::fprintf(stderr, "%s: Qt could not start the platform plugin %s\n", guardProgram,
               guardPlatforms.c_str());
  std::fflush(stderr);
  // Returning from here would let Qt go on to abort. _exit runs no exit handlers or static
  // destructors and does not flush stdio, hence the flushes before it.
  _exit(1);
}

}  // namespace

std::vector<std::string> RequestedPlatforms(const std::vector<std::string>& qtArguments) {
  std::string asked = OptionValue(qtArguments, "platform");
  if (asked.empty()) asked = qEnvironmentVariable("QT_QPA_PLATFORM").toStdString();
  std::vector<std::string> names;
  if (asked.empty()) {
    // Qt's own choice: X11, or Wayland in a Wayland session where it has
    // the plugin (GNOME's sessions excepted).
    names.push_back("xcb");
    // Both variables are searched as one lower-case text, since a desktop can be one of several
    // names: "ubuntu:GNOME" counts as GNOME.
    const QByteArray desktops =
        qgetenv("XDG_CURRENT_DESKTOP").toLower() + ' ' + qgetenv("XDG_SESSION_DESKTOP").toLower();
    if ((qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland") &&
        !desktops.contains("gnome"))
      names.push_back("wayland");
    return names;
  }
  // "name:arguments;name:arguments", tried in order.
  for (const std::string& entry : Split(asked, ';')) {
    // The part before the first colon is the name: "XCB:a;offscreen" gives "xcb", then
    // "offscreen".
    std::vector<std::string> parts = Split(entry, ':');
    if (!parts.empty()) names.push_back(Lower(parts.front()));
  }
  return names;
}

std::vector<std::string> PlatformPluginDirectories(const std::vector<std::string>& qtArguments) {
  std::vector<std::string> directories;
  std::string own = OptionValue(qtArguments, "platformpluginpath");
  if (own.empty()) own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH").toStdString();
  // This path is taken as the plugin directory itself, neither split nor extended with
  // "/platforms" as the roots below are.
  if (!own.empty()) directories.push_back(own);
  std::vector<std::string> roots =
      Split(qEnvironmentVariable("QT_PLUGIN_PATH").toStdString(), QDir::listSeparator().toLatin1());
  roots.push_back(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString());
  roots.push_back(SpawnLauncher::ExecutableDir());
  for (const std::string& root : roots) {
    if (!root.empty()) directories.push_back(root + "/platforms");
  }
  return directories;
}

std::vector<std::string> AvailablePlatforms(const std::vector<std::string>& directories) {
  std::vector<std::string> keys;
  for (const std::string& directory : directories) {
    const QDir dir(QString::fromStdString(directory));
    for (const QString& file : dir.entryList(QDir::Files, QDir::Name)) {
      const QString path = dir.filePath(file);
      if (!QLibrary::isLibrary(path)) continue;
      // The metadata is read from the file; the plugin is not loaded.
      const QJsonObject meta = QPluginLoader(path).metaData();
      // Compared as a prefix, so a version after the interface name is accepted. A library that is
      // no Qt plugin has empty metadata and fails here too.
      if (!meta.value(QStringLiteral("IID")).toString().startsWith(QLatin1String(kPlatformPluginIid)))
        continue;
      const QJsonArray declared =
          meta.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray();
      for (const QJsonValue& key : declared) {
        const std::string name = Lower(key.toString().toStdString());
        if (!name.empty() && std::find(keys.begin(), keys.end(), name) == keys.end())
          keys.push_back(name);
      }
    }
  }
  return keys;
}

// One match is enough, as Qt goes on to the next name when one has no plugin. With "xcb" and
// "wayland" asked for and just "offscreen" found, the line names both as missing and lists
// "offscreen".
std::string MissingPlatformPlugin(const std::vector<std::string>& qtArguments) {
  const std::vector<std::string> asked = RequestedPlatforms(qtArguments);
  const std::vector<std::string> available =
      AvailablePlatforms(PlatformPluginDirectories(qtArguments));
  std::string names;
  for (const std::string& name : asked) {
    if (std::find(available.begin(), available.end(), name) != available.end()) return {};
    names += (names.empty() ? "\"" : ", \"") + name + "\"";
  }
  // A request such as ";" leaves no names after splitting; empty quotes then stand in the message.
  if (names.empty()) names = "\"\"";
  std::string list;
  for (const std::string& key : available) list += (list.empty() ? "" : ", ") + key;
  return "Qt has no platform plugin " + names + " (its platforms here: " +
         (list.empty() ? "none" : list) + ")";
}

PlatformStartGuard::PlatformStartGuard(const char* program,
                                       const std::vector<std::string>& qtArguments) {
  guardProgram = program;
  guardPlatforms.clear();
  for (const std::string& name : RequestedPlatforms(qtArguments))
    guardPlatforms += (guardPlatforms.empty() ? "\"" : " or \"") + name + "\"";
  // Installed last, so that the program's name and the platform list are ready before a message
  // can reach EndAtFatal.
  previousHandler = qInstallMessageHandler(EndAtFatal);
}

PlatformStartGuard::~PlatformStartGuard() { qInstallMessageHandler(previousHandler); }

}  // namespace korvane
