/*
 * Converts between UTF-8 strings and the Qt application's clipboard text, keeping no copy of its
 * own.
 */
#include "platform/qt/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace korvane {

void QtClipboard::Clear() { QGuiApplication::clipboard()->clear(); }

void QtClipboard::SetText(const std::string& utf8) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(utf8));
}

// Empty when the clipboard holds no text.
std::string QtClipboard::Text() { return QGuiApplication::clipboard()->text().toStdString(); }

}  // namespace korvane
