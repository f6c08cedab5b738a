#pragma once
// Text between the system's UTF-8 strings and Qt's.

#include <QString>
#include <string>

namespace profiler {

inline QString toQt(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string fromQt(const QString& text) { return text.toUtf8().toStdString(); }

/// The window shows line breaks as LF; the system's texts carry CR LF.
inline QString forDisplay(const std::string& text) {
  QString shown = toQt(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown;
}

}  // namespace profiler
