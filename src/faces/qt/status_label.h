#pragma once
// A label that is a status: assistive technology knows it by the status-bar role, and hears its
// new text when it changes.

#include <QLabel>

namespace profiler {

class StatusLabel final : public QLabel {
  Q_OBJECT

 public:
  explicit StatusLabel(QWidget* parent);
  /// Tells assistive technology that the text changed (a label's name is its text).
  void announce();
};

}  // namespace profiler
