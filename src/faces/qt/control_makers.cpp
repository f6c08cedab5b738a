/*
 * Turns one layout entry into a control in two steps. The wrapper goes into the ControlSet at
 * once, so that code can hold it, while a lambda that creates the Qt widget is queued on the
 * LazyPage. makeControl picks the maker by the entry's kind from kMakers. When the page is built,
 * the lambda creates its widget as a child of the page, attaches it to the wrapper and hands it to
 * place.
 */
#include "faces/qt/control_makers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <memory>
#include <stdexcept>
#include <string>

#include "faces/qt/copyable_lines.h"
#include "faces/qt/qt_controls.h"
#include "faces/qt/qt_text.h"
#include "faces/qt/status_label.h"

namespace profiler {
namespace {

using Maker = void (*)(ControlSet& set, LazyPage& page, const ControlLayout& control, double dpi,
                       PlaceWidget place);

void makeLabel(ControlSet& set, LazyPage& page, const ControlLayout& control, double,
               PlaceWidget place) {
  auto& wrapper = set.add(control.name, std::make_unique<QtLabel>(page, control));
  // The lambda may run long after this call, so the layout entry and place are copied into it. The
  // wrapper is held by reference: the set must keep it at the same address until the page is
  // built.
  page.add([&wrapper, control, place](QWidget& parent) {
    // QtLabel::setCaption casts a status label's widget to StatusLabel, so the class made here has
    // to agree with the wrapper's flag.
    auto* label = control.status ? new StatusLabel(&parent) : new QLabel(&parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(control.multiLine);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Attach before the caption: setCaption reaches the widget through the wrapper, and the page
    // already counts as built while its makers run, so an unattached wrapper would give null.
    wrapper.attach(label);
    wrapper.setCaption(control.text);
    place(label);
  });
}

// Not in kMakers, since makeTextBox calls it for a multi-line entry. Read-only text wraps to the
// width and scrolls only downwards; editable text keeps its lines unwrapped and always shows both
// scroll bars.
void makeMultiLineEdit(ControlSet& set, LazyPage& page, const ControlLayout& control,
                       PlaceWidget place) {
  auto& wrapper = set.add(control.name, std::make_unique<QtMultiLineEdit>(page));
  page.add([&wrapper, place, readOnly = control.readOnly, text = control.text](QWidget& parent) {
    auto* edit = new QPlainTextEdit(&parent);
    if (readOnly) {
      edit->setReadOnly(true);
      edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
      edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    } else {
      edit->setLineWrapMode(QPlainTextEdit::NoWrap);
      edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    // Tab leaves the box instead of typing a tab character, so the keyboard can move on to the
    // next control.
    edit->setTabChangesFocus(true);
    wrapper.attach(edit);
    if (!text.empty()) wrapper.setText(text);
    place(edit);
  });
}

void makeTextBox(ControlSet& set, LazyPage& page, const ControlLayout& control, double,
                 PlaceWidget place) {
  if (control.multiLine) return makeMultiLineEdit(set, page, control, std::move(place));
  auto& wrapper = set.add(control.name, std::make_unique<QtLineEdit>(page));
  page.add([&wrapper, place](QWidget& parent) {
    auto* edit = new QLineEdit(&parent);
    wrapper.attach(edit);
    place(edit);
  });
}

// A button or check box: its caption is the layout's text.
template <class Wrapper, class Widget>
void makeCaptioned(ControlSet& set, LazyPage& page, const ControlLayout& control, double,
                   PlaceWidget place) {
  auto& wrapper = set.add(control.name, std::make_unique<Wrapper>(page));
  page.add([&wrapper, control, place](QWidget& parent) {
    // Alt and the access key press it: Qt marks the key with '&' as Win32 does.
    auto* widget = new Widget(toQt(captionWithAccessKey(control.text, control.accessKey)), &parent);
    wrapper.attach(widget);
    place(widget);
  });
}

void makeListBox(ControlSet& set, LazyPage& page, const ControlLayout& control, double,
                 PlaceWidget place) {
  // wrapItems goes to both sides: the wrapper breaks the text into lines itself as items are
  // added, and the widget below then drops the horizontal scroll bar and the ellipsis.
  auto& wrapper = set.add(control.name, std::make_unique<QtListBox>(page, control.wrapItems));
  page.add([&wrapper, place, wrap = control.wrapItems](QWidget& parent) {
    auto* list = new QListWidget(&parent);
    new CopyableLines(list);
    if (wrap) {
      list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      list->setTextElideMode(Qt::ElideNone);
    }
    wrapper.attach(list);
    place(list);
  });
}

void makeComboBox(ControlSet& set, LazyPage& page, const ControlLayout& control, double,
                  PlaceWidget place) {
  auto& wrapper = set.add(control.name, std::make_unique<QtComboBox>(page));
  page.add([&wrapper, control, place](QWidget& parent) {
    auto* combo = new QComboBox(&parent);
    combo->setEditable(false);
    // On Linux Qt names a drop-down after its chosen item, and AT-SPI tells a screen reader what
    // it is through a "labelled by" relation to a label whose buddy it is: a label never shown.
    if (!control.accessibleName.empty()) {
      auto* name = new QLabel(toQt(control.accessibleName), &parent);
      name->hide();
      name->setBuddy(combo);
    }
    // The items go in through the wrapper, so it needs its widget first. Its addItem leaves the
    // box without a selection, even after the first item.
    wrapper.attach(combo);
    for (const std::string& item : control.items) wrapper.addItem(item);
    place(combo);
  });
}

void makeListView(ControlSet& set, LazyPage& page, const ControlLayout& control, double dpi,
                  PlaceWidget place) {
  // The wrapper needs the dpi to turn column widths from twips into pixels and back; the other
  // makers leave the parameter unnamed.
  auto& wrapper = set.add(control.name, std::make_unique<QtListView>(page, dpi));
  page.add([&wrapper, place](QWidget& parent) {
    auto* tree = new QTreeWidget(&parent);
    tree->setRootIsDecorated(false);
    // Qt measures one row and uses its height for all, which keeps long lists quick but needs rows
    // of equal height.
    tree->setUniformRowHeights(true);
    // A new tree starts with one column; the wrapper's addColumn sets the real ones.
    tree->setColumnCount(0);
    // A stretched last column would report a width nobody gave it when QtListView::column reads it
    // back.
    tree->header()->setStretchLastSection(false);
    new CopyableLines(tree);
    wrapper.attach(tree);
    place(tree);
  });
}

struct KindMaker {
  ControlKind kind;
  Maker make;
};

// A new ControlKind needs a row here, or makeControl throws for it. The order does not matter, as
// each kind stands here once.
constexpr KindMaker kMakers[] = {
    {ControlKind::Label, &makeLabel},
    {ControlKind::TextBox, &makeTextBox},
    {ControlKind::Button, &makeCaptioned<QtButton, QPushButton>},
    {ControlKind::CheckBox, &makeCaptioned<QtCheckBox, QCheckBox>},
    {ControlKind::ListBox, &makeListBox},
    {ControlKind::ComboBox, &makeComboBox},
    {ControlKind::ListView, &makeListView},
};

}  // namespace

void makeControl(ControlSet& set, LazyPage& page, const ControlLayout& control, double dpi,
                 PlaceWidget place) {
  for (const KindMaker& maker : kMakers) {
    if (maker.kind == control.kind) return maker.make(set, page, control, dpi, std::move(place));
  }
  // Thrown while the layout is being read, before any widget of this control is queued, so a kind
  // left out of kMakers shows at once and not when its page is opened.
  throw std::logic_error("no maker for a kind of control");
}

}  // namespace profiler
