#include "faces/qt/layout_font.h"

#include <QFontDatabase>
#include <QStringList>
#include <map>
#include <string>

#include "faces/qt/qt_text.h"

namespace profiler {
namespace {

// The first of the families that is installed, alone: each font Qt loads for a list goes through
// the missing families first, asking fontconfig after each. The whole list when none is installed,
// for Qt's own fallback by the style hint.
QStringList installed(const QStringList& families) {
  const QStringList known = QFontDatabase::families();
  for (const QString& family : families) {
    if (known.contains(family, Qt::CaseInsensitive)) return {family};
  }
  return families;
}

}  // namespace

QFont fontFor(const FontChoice& choice) {
  QFont font;
  if (choice.family == "Courier New") {
    static const QStringList fixedPitch =
        installed({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                   QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Monospace")});
    font.setFamilies(fixedPitch);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
  } else {
    // "MS Sans Serif" is a Windows bitmap font: the nearest sans serif stands in. Resolved once a
    // family: the window's three dozen controls share a handful of fonts.
    static std::map<std::string, QStringList> sansSerif;
    auto known = sansSerif.find(choice.family);
    if (known == sansSerif.end()) {
      known = sansSerif
                  .emplace(
                      choice.family,
                      installed({toQt(choice.family), QStringLiteral("Microsoft Sans Serif"),
                                 QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}))
                  .first;
    }
    font.setFamilies(known->second);
    font.setStyleHint(QFont::SansSerif);
  }
  font.setPointSizeF(choice.points);
  font.setBold(choice.bold);
  return font;
}

bool isWindowFont(const FontChoice& font) {
  const FontChoice windowFont;
  return font.family == windowFont.family && font.points == windowFont.points &&
         font.bold == windowFont.bold;
}

}  // namespace profiler
