/*
 * Registers an accessible interface for StatusLabel with Qt, which gives the status bar role and
 * reads the name from the label's current text. Because the name is read live, announce() only has
 * to send the event.
 */
#include "faces/qt/status_label.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace profiler {
namespace {

class StatusAccessible final : public QAccessibleWidget {
 public:
  explicit StatusAccessible(StatusLabel* label)
      : QAccessibleWidget(label, QAccessible::StatusBar) {}
  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) return static_cast<const QLabel*>(widget())->text();
    return QAccessibleWidget::text(kind);
  }
};

QAccessibleInterface* statusFactory(const QString& className, QObject* object) {
  if (className == QLatin1String(StatusLabel::staticMetaObject.className()) && object != nullptr &&
      object->isWidgetType()) {
    return new StatusAccessible(static_cast<StatusLabel*>(object));
  }
  // Null leaves other objects to Qt's other factories.
  return nullptr;
}

}  // namespace

StatusLabel::StatusLabel(QWidget* parent) : QLabel(parent) {
  // The static's initialiser runs once, so later labels do not install the factory again.
  static const bool installed = [] {
    QAccessible::installFactory(&statusFactory);
    return true;
  }();
  (void)installed;
}

void StatusLabel::announce() {
  QAccessibleEvent event(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&event);
}

}  // namespace profiler
