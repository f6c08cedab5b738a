#include "faces/qt/qt_toolkit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFont>
#include <QFontMetricsF>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "faces/qt/after_first_paint.h"
#include "faces/qt/control_makers.h"
#include "faces/qt/layout_font.h"
#include "faces/qt/lazy_page.h"
#include "faces/qt/qt_controls.h"
#include "faces/qt/qt_text.h"
#include "faces/qt/raised_tab_bar.h"
#include "faces/qt/warm_heap.h"
#include "toolkit/control_set.h"

namespace profiler {
namespace {

QIcon programIcon() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor(192, 0, 0));
  painter.setPen(Qt::NoPen);
  painter.drawRoundedRect(1, 1, 30, 30, 6, 6);
  painter.setPen(Qt::white);
  QFont font;
  font.setBold(true);
  font.setPixelSize(20);
  painter.setFont(font);
  painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("?"));
  return QIcon(pixmap);
}

// Ten captions share one row of the window's width, which has no room for scroll arrows: the
// captions take the body's size, stepping down from it only until every one shows whole. Each size
// tried costs a font to load, so sizes that the strip's width in the window's own font rules out
// are not tried: the captions' text scales with the font's size in whole pixels, the tabs' borders
// and padding do not.
void fitTabCaptions(QTabWidget& tabs) {
  QTabBar* bar = tabs.tabBar();
  QFont font = tabs.font();
  const double dpi = tabs.logicalDpiY();
  auto pixels = [dpi](double points) { return std::max(1L, std::lround(points * dpi / 72.0)); };
  const QFontMetricsF metrics(font);
  double text = 0;
  for (int i = 0; i < bar->count(); ++i) text += metrics.horizontalAdvance(bar->tabText(i));
  const double fixed = bar->sizeHint().width() - text;
  const double ownPixels = static_cast<double>(pixels(font.pointSizeF()));
  const int room = tabs.width();
  // Each tab's width is rounded to whole pixels: a pixel per tab of leeway.
  auto mayFit = [&](double points) {
    return fixed + text * static_cast<double>(pixels(points)) / ownPixels <= room + bar->count();
  };

  const double largest = font.pointSizeF();
  constexpr double kStep = 0.25, kSmallest = 5.0;
  long failedPixels = 0;  // sizes of the same pixels fail alike
  for (double points = largest; points > kSmallest; points -= kStep) {
    const bool last = points - kStep <= kSmallest;
    if (!last && (pixels(points) == failedPixels || !mayFit(points))) continue;
    font.setPointSizeF(points);
    bar->setFont(font);
    if (bar->sizeHint().width() <= room) return;
    failedPixels = pixels(points);
  }
}

// Ctrl+Tab and Ctrl+Shift+Tab switch tabs wherever the focus is: the tab control's own keys do
// not reach it from a drop-down.
void addTabSwitchKeys(QWidget& window, QTabWidget* tabWidget) {
  auto step = [tabWidget](int by) {
    const int count = tabWidget->count();
    if (count > 0) tabWidget->setCurrentIndex((tabWidget->currentIndex() + by + count) % count);
  };
  auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), &window);
  QObject::connect(next, &QShortcut::activated, tabWidget, [step] { step(1); });
  for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)}) {
    auto* previous = new QShortcut(keys, &window);
    QObject::connect(previous, &QShortcut::activated, tabWidget, [step] { step(-1); });
  }
}

// The font, colours, place and size the layout gives a control.
void applyLayout(QWidget& widget, const ControlLayout& control, double dpi, int stripHeight) {
  auto px = [dpi](double twips) { return twipsToPixels(twips, dpi); };
  widget.setObjectName(toQt(control.name));
  // What a screen reader says for the control (AT-SPI reads it through QAccessible).
  if (!control.accessibleName.empty()) widget.setAccessibleName(toQt(control.accessibleName));
  // A control in the window's own font inherits it: setting the same font on each costs time.
  if (!isWindowFont(control.font)) widget.setFont(fontFor(control.font));
  QPalette palette = widget.palette();
  if (control.foreground) {
    QColor colour(control.foreground->red, control.foreground->green, control.foreground->blue);
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
  }
  if (control.background) {
    const QColor colour(control.background->red, control.background->green,
                        control.background->blue);
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Window, colour);
    // A label's background shows only when it paints it: its text colour is fixed with it.
    if (control.kind == ControlKind::Label) widget.setAutoFillBackground(true);
  }
  widget.setPalette(palette);
  // Positions are given inside the tab control, tab strip included; pages start below the strip.
  const int left = px(control.left) - 2;
  const int top = px(control.top) - stripHeight - 2;
  if (control.kind == ControlKind::Label && control.autoSize) {
    widget.move(left, top);  // sized by its caption (QtLabel)
  } else {
    widget.setGeometry(left, top, px(control.width), px(control.height));
  }
}

// The layout gives the window's outer size, frame included. Qt sizes the client area, and the
// frame is known only once a window manager has put the window in one: until then the client
// area is the whole outer size (without a window manager there is no frame), then the outer size
// less the frame. The tab control fills the client area less its margins, never smaller than its
// controls need (placeTabControl).
class OuterSize final : public QObject {
 public:
  OuterSize(QWidget& window, QTabWidget& tabs, FormLayout layout, double dpi)
      : QObject(&window), window_(window), tabs_(tabs), layout_(std::move(layout)), dpi_(dpi) {
    layout_.controls.erase(
        std::remove_if(layout_.controls.begin(), layout_.controls.end(),
                       [](const ControlLayout& c) { return c.kind == ControlKind::Label; }),
        layout_.controls.end());
    fit(QMargins());
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // The window manager's frame comes with the first move or show after it reparents the window.
    const QEvent::Type type = event->type();
    if (type == QEvent::Show || type == QEvent::Move) {
      if (QWindow* handle = window_.windowHandle()) fit(handle->frameMargins());
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void fit(const QMargins& frame) {
    if (fitted_ && frame == frame_) return;
    fitted_ = true;
    frame_ = frame;
    const int outerWidth = twipsToPixels(layout_.outerWidth, dpi_);
    const int outerHeight = twipsToPixels(layout_.outerHeight, dpi_);
    const TabPlacement place = placeTabControl(layout_, outerWidth - frame.left() - frame.right(),
                                               outerHeight - frame.top() - frame.bottom(), dpi_);
    const int oldWidth = tabs_.width();
    window_.setFixedSize(place.clientWidth, place.clientHeight);
    tabs_.setGeometry(place.left, place.top, place.width, place.height);
    if (tabs_.width() != oldWidth) fitTabCaptions(tabs_);
  }

  QWidget& window_;
  QTabWidget& tabs_;
  FormLayout layout_;  // labels left out: they size to their text and may reach under others
  double dpi_;
  QMargins frame_;
  bool fitted_ = false;
};

std::unique_ptr<QWidget> makeWindow(const FormLayout& layout, double dpi) {
  auto px = [dpi](double twips) { return twipsToPixels(twips, dpi); };
  // The backing store (four bytes a pixel) and a megabyte for the widgets.
  const auto width = static_cast<std::size_t>(px(layout.outerWidth));
  const auto height = static_cast<std::size_t>(px(layout.outerHeight));
  warmHeap(width * height * 4 + (1 << 20));

  auto window = std::make_unique<QWidget>();
  window->setWindowTitle(toQt(layout.caption));
  window->setFont(fontFor(FontChoice{}));
  return window;
}

}  // namespace

// Holds back the window's close while a run is going on: the run stops first.
class CloseWhileBusy final : public QObject {
 public:
  using QObject::QObject;
  bool busy = false;
  bool closeWanted = false;
  QPointer<QEventLoop> waiting;  // the loop of a wait going on

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close && busy) {
      event->ignore();
      closeWanted = true;
      if (waiting) waiting->quit();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

struct QtToolkit::Controls {
  std::unique_ptr<QWidget> window;
  QTabWidget* tabWidget = nullptr;    // owned by the window
  CloseWhileBusy* closing = nullptr;  // owned by the window
  std::vector<std::unique_ptr<LazyPage>> pages;
  NamedControls<QWidget*> widgets;
  NamedControls<LazyPage*> pageOf;
  ControlSet set;
};

QtToolkit::QtToolkit() : controls_(std::make_unique<Controls>()) {}
QtToolkit::~QtToolkit() {
  // The wrappers refer to widgets the window owns: drop them first.
  if (controls_) {
    controls_->set.clear();
    controls_->window.reset();
  }
}

void QtToolkit::build(const FormLayout& layout) {
  QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
  std::unique_ptr<QWidget> window = makeWindow(layout, dpi);
  QTabWidget* tabWidget = makeTabs(*window, layout, dpi);
  const int stripHeight = tabWidget->tabBar()->sizeHint().height();

  for (const ControlLayout& control : layout.controls) {
    LazyPage& page = *controls_->pages.at(static_cast<size_t>(control.tab));
    controls_->pageOf.add(control.name, &page);
    makeControl(controls_->set, page, control, dpi,
                [this, control, dpi, stripHeight](QWidget* widget) {
                  applyLayout(*widget, control, dpi, stripHeight);
                  controls_->widgets.add(control.name, widget);
                });
  }

  connectBuddies(layout);

  tabWidget->setCurrentIndex(layout.selectedTab);
  // A page the user or code turns to is made before it is painted; connected before QtTabs, so
  // that its handler finds the page made too.
  QObject::connect(tabWidget, &QTabWidget::currentChanged, tabWidget, [this](int index) {
    if (index >= 0 && index < static_cast<int>(controls_->pages.size()))
      controls_->pages[static_cast<size_t>(index)]->build();
  });
  controls_->set.setTabs(std::make_unique<QtTabs>(tabWidget));
  controls_->pages.at(static_cast<size_t>(layout.selectedTab))->build();
  // The rest waits until the window is on the screen.
  window->installEventFilter(new AfterFirstPaint(
      [this] {
        controls_->window->setWindowIcon(programIcon());
        for (auto& page : controls_->pages) page->build();
      },
      window.get()));
  controls_->closing = new CloseWhileBusy(window.get());
  window->installEventFilter(controls_->closing);
  controls_->window = std::move(window);
  controls_->tabWidget = tabWidget;
  // Given before the window shows: the focus is there when it is first activated.
  if (!layout.firstFocus.empty()) focus(layout.firstFocus);
}

void QtToolkit::connectBuddies(const FormLayout& layout) {
  // Once every widget of the page is made: a label comes before the control it names.
  for (const ControlLayout& control : layout.controls) {
    if (control.buddy.empty()) continue;
    controls_->pageOf.find(control.name)
        ->add([this, label = control.name, buddy = control.buddy](QWidget&) {
          static_cast<QLabel*>(controls_->widgets.find(label))
              ->setBuddy(controls_->widgets.find(buddy));
        });
  }
}

void QtToolkit::focus(std::string_view name) {
  QWidget& target = widget(name);
  const int page = controls_->tabWidget->indexOf(target.parentWidget());
  if (page >= 0) controls_->tabWidget->setCurrentIndex(page);
  target.setFocus(Qt::OtherFocusReason);
}

QTabWidget* QtToolkit::makeTabs(QWidget& window, const FormLayout& layout, double dpi) {
  auto* tabWidget = new RaisedTabWidget(&window);
  for (const std::string& caption : layout.tabCaptions) {
    auto* page = new QWidget;
    tabWidget->addTab(page, toQt(caption));
    controls_->pages.push_back(std::make_unique<LazyPage>(*page));
  }
  // Sizes the window and the tab control, and fits the captions to the tab control's width.
  window.installEventFilter(new OuterSize(window, *tabWidget, layout, dpi));
  addTabSwitchKeys(window, tabWidget);
  return tabWidget;
}

void QtToolkit::setWindowCaption(const std::string& caption) {
  window().setWindowTitle(toQt(caption));
}
std::string QtToolkit::windowCaption() const { return fromQt(controls_->window->windowTitle()); }

ControlSet& QtToolkit::controls() { return controls_->set; }

QWidget& QtToolkit::window() {
  if (!controls_->window) throw std::logic_error("the window is not built");
  return *controls_->window;
}

QWidget& QtToolkit::widget(std::string_view name) {
  controls_->pageOf.find(name)->build();
  return *controls_->widgets.find(name);
}

void QtToolkit::setBusy(bool busy) {
  CloseWhileBusy& closing = *controls_->closing;
  if (busy == closing.busy) return;
  closing.busy = busy;
  if (busy) {
    closing.closeWanted = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return;
  }
  QApplication::restoreOverrideCursor();
  if (closing.closeWanted) {
    closing.closeWanted = false;
    // After the handler that ran the run has returned.
    QWidget* window = controls_->window.get();
    QMetaObject::invokeMethod(
        window, [window] { window->close(); }, Qt::QueuedConnection);
  }
}

bool QtToolkit::await(Completion& done, std::chrono::milliseconds patience,
                      const Handler& onLongWait) {
  CloseWhileBusy& closing = *controls_->closing;
  if (!done.finished() && !closing.closeWanted) {
    QEventLoop loop;
    QPointer<QEventLoop> guard(&loop);
    closing.waiting = guard;
    // Any thread may finish the work: the call is queued to this thread, where the loop is
    // looked for again (it may have ended meanwhile).
    done.whenFinished([guard] {
      QMetaObject::invokeMethod(
          qApp,
          [guard] {
            if (guard) guard->quit();
          },
          Qt::QueuedConnection);
    });
    QTimer::singleShot(patience, &loop, [&done, &onLongWait] {
      if (!done.finished() && onLongWait) onLongWait();
    });
    loop.exec();
    closing.waiting = nullptr;
    done.whenFinished({});
  }
  return !closing.closeWanted;
}

void QtToolkit::messageBox(const MessageBoxRequest& request) {
  QMessageBox box(controls_->window.get());
  box.setWindowTitle(toQt(request.title));
  box.setText(forDisplay(request.text));
  box.setTextFormat(Qt::PlainText);
  if (request.yesNo) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
  } else {
    box.setStandardButtons(QMessageBox::Ok);
  }
  switch (request.icon) {
    case MessageIcon::Critical:
      box.setIcon(QMessageBox::Critical);
      break;
    case MessageIcon::Exclamation:
      box.setIcon(QMessageBox::Warning);
      break;
    case MessageIcon::None:
      box.setIcon(QMessageBox::NoIcon);
      break;
  }
  lastAnswer_ = box.exec() == QMessageBox::Yes;
}

bool QtToolkit::askYesNo(const MessageBoxRequest& request) {
  MessageBoxRequest asked = request;
  asked.yesNo = true;
  messageBox(asked);
  return lastAnswer_;
}

}  // namespace profiler
