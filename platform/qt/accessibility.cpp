#include "platform/qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/edit.h"
#include "platform/form.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/panel.h"
#include "platform/qt/handle.h"
#include "platform/qt/qt_bridge.h"
#include "platform/up_down.h"

namespace platform {
namespace {

const char* const kControlProperty = "velmoraControl";

TControl* controlOf(QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return nullptr;
  return static_cast<TControl*>(widget->property(kControlProperty).value<void*>());
}

// The control behind an interface, or nullptr while the control is being
// destroyed: its widget outlives its own part by a moment, and leaving its
// parent raises events that assistive technology may answer at once.
template <class Control>
class ControlOf {
 public:
  explicit ControlOf(TControl* control) : control_(control) {}
  Control* get() const { return dynamic_cast<Control*>(control_); }

 private:
  TControl* control_;
};

// A text that assistive technology may read, walk and select in, but never
// change: the interface offers no editing at all.
class ReadOnlyText : public QAccessibleTextInterface {
 public:
  virtual QString content() const = 0;

  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int start, int end) const override {
    const QString all = content();
    if (end < 0 || end > all.size()) end = static_cast<int>(all.size());
    return start < 0 || start >= end ? QString() : all.mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(content().size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }
};

// A label: its caption is its name and its text. The message line is a
// status line; the caption's label names the field it is for.
class LabelAccessible : public QAccessibleWidget, public ReadOnlyText {
 public:
  LabelAccessible(QWidget* widget, TLabel* label) : QAccessibleWidget(widget, QAccessible::StaticText), label_(label) {}
  // Asked each time: the layout may make the label a status line after the
  // interface was first made.
  QAccessible::Role role() const override {
    const TLabel* label = label_.get();
    return label && label->StatusLine() ? QAccessible::StatusBar : QAccessible::StaticText;
  }
  QString content() const override {
    const TLabel* label = label_.get();
    return label ? ToQString(label->Caption()) : QString();
  }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? content() : QAccessibleWidget::text(t);
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  using ReadOnlyText::text;
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
    auto found = QAccessibleWidget::relations(match);
    const TLabel* label = label_.get();
    if ((match & QAccessible::Labelled) && label && label->FocusControl())
      if (QAccessibleInterface* field = QAccessible::queryAccessibleInterface(WidgetOf(label->FocusControl())))
        found.append({field, QAccessible::Labelled});
    return found;
  }

 private:
  ControlOf<TLabel> label_;
};

// The label whose caption names a control: one that the control's owner
// (the form) owns.
TLabel* captionOf(TWinControl* control) {
  for (TComponent* c = control->Owner(); c; c = c->Owner())
    for (TComponent* owned : c->Components())
      if (auto* label = dynamic_cast<TLabel*>(owned); label && label->FocusControl() == control) return label;
  return nullptr;
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>> labelledBy(TWinControl* control) {
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> found;
  if (TLabel* label = captionOf(control))
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(WidgetOf(label)))
      found.append({iface, QAccessible::Label});
  return found;
}

// A read-only field: a text that can be read, walked and selected, and
// nothing that writes, so that no tool can put a text there that the
// handlers would have to read.
class EditAccessible : public QAccessibleWidget, public ReadOnlyText {
 public:
  EditAccessible(QWidget* widget, TEdit* edit) : QAccessibleWidget(widget, QAccessible::EditableText), edit_(edit) {}
  QString content() const override { return lineEdit()->text(); }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return content();
    return QAccessibleWidget::text(t);
  }
  using ReadOnlyText::text;
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    const bool readOnly = !edit_.get() || edit_.get()->ReadOnly();
    s.readOnly = readOnly;
    s.editable = !readOnly;
    s.selectableText = true;
    return s;
  }
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index != 0 || !lineEdit()->hasSelectedText()) return;
    *start = lineEdit()->selectionStart();
    *end = lineEdit()->selectionEnd();
  }
  int selectionCount() const override { return lineEdit()->hasSelectedText() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int) override { lineEdit()->deselect(); }
  void setSelection(int, int start, int end) override { lineEdit()->setSelection(start, end - start); }
  int cursorPosition() const override { return lineEdit()->cursorPosition(); }
  void setCursorPosition(int position) override { lineEdit()->setCursorPosition(position); }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
    auto found = QAccessibleWidget::relations(match);
    if (TEdit* edit = edit_.get(); edit && (match & QAccessible::Label)) found += labelledBy(edit);
    return found;
  }

 private:
  QLineEdit* lineEdit() const { return static_cast<QLineEdit*>(widget()); }
  ControlOf<TEdit> edit_;
};

// The spinner: a spin button whose two actions press its arrows and whose
// value is the text of the field it serves.
class UpDownAccessible : public QAccessibleWidget, public ReadOnlyText, public QAccessibleValueInterface {
 public:
  UpDownAccessible(QWidget* widget, TUpDown* upDown) : QAccessibleWidget(widget, QAccessible::SpinBox), upDown_(upDown) {}
  QString content() const override {
    const TUpDown* upDown = upDown_.get();
    return upDown && upDown->Field() ? ToQString(upDown->Field()->Text()) : QString();
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return content();
    return QAccessibleWidget::text(t);
  }
  using ReadOnlyText::text;
  QStringList actionNames() const override { return {increaseAction(), decreaseAction()}; }
  QStringList keyBindingsForAction(const QString& action) const override {
    if (action == increaseAction()) return {QStringLiteral("Up")};
    if (action == decreaseAction()) return {QStringLiteral("Down")};
    return {};
  }
  void doAction(const QString& action) override {
    TUpDown* upDown = upDown_.get();
    if (!upDown) return;
    if (action == increaseAction()) upDown->Press(btNext);
    else if (action == decreaseAction()) upDown->Press(btPrev);
  }
  // The field's number as the spinner steps it; its text stays the value
  // that is read out.
  QVariant currentValue() const override {
    QString t = content();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = t.toDouble(&ok);
    return ok ? QVariant(value) : QVariant(0.0);
  }
  void setCurrentValue(const QVariant&) override {}
  QVariant maximumValue() const override { return 10.1; }
  QVariant minimumValue() const override { return 0.1; }
  QVariant minimumStepSize() const override { return 0.1; }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
    auto found = QAccessibleWidget::relations(match);
    const TUpDown* upDown = upDown_.get();
    if ((match & QAccessible::Label) && upDown && upDown->Field()) found += labelledBy(upDown->Field());
    return found;
  }

 private:
  ControlOf<TUpDown> upDown_;
};

// The picture: an image whose description says where the ball is.
class ImageAccessible : public QAccessibleWidget, public QAccessibleImageInterface {
 public:
  ImageAccessible(QWidget* widget, TImage* image) : QAccessibleWidget(widget, QAccessible::Graphic), image_(image) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Description) return imageDescription();
    return QAccessibleWidget::text(t);
  }
  QString imageDescription() const override {
    const TImage* image = image_.get();
    return image ? ToQString(image->Description()) : QString();
  }
  QSize imageSize() const override { return widget()->size(); }
  QPoint imagePosition() const override { return widget()->mapToGlobal(QPoint(0, 0)); }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ImageInterface) return static_cast<QAccessibleImageInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

 private:
  ControlOf<TImage> image_;
};

QAccessibleInterface* factory(const QString&, QObject* object) {
  TControl* control = controlOf(object);
  if (!control) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  if (auto* label = dynamic_cast<TLabel*>(control)) return new LabelAccessible(widget, label);
  if (auto* edit = dynamic_cast<TEdit*>(control)) return new EditAccessible(widget, edit);
  if (auto* upDown = dynamic_cast<TUpDown*>(control)) return new UpDownAccessible(widget, upDown);
  if (auto* image = dynamic_cast<TImage*>(control)) return new ImageAccessible(widget, image);
  if (dynamic_cast<TPanel*>(control)) return new QAccessibleWidget(widget, QAccessible::Grouping);
  if (dynamic_cast<TForm*>(control)) return new QAccessibleWidget(widget, QAccessible::Window);
  return nullptr;
}

// Qt 6.4's bridge to the accessibility bus answers every object's
// GetAttributes with an empty set, so a screen reader cannot tell that the
// status line is a live region. This object takes the bridge's place on the
// bus: it answers GetAttributes for status lines and hands every other
// message to the bridge unchanged.
constexpr const char* kBridgeConnection = "a11y";
constexpr const char* kObjectPath = "/org/a11y/atspi/accessible";

class LiveAttributes : public QDBusVirtualObject {
 public:
  explicit LiveAttributes(QDBusVirtualObject* bridge) : bridge_(bridge) {}
  QDBusVirtualObject* bridge() const { return bridge_; }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.type() == QDBusMessage::MethodCallMessage && message.member() == QLatin1String("GetAttributes") &&
        message.interface() == QLatin1String("org.a11y.atspi.Accessible") && isStatusLine(message.path())) {
      QMap<QString, QString> attributes{
          {QStringLiteral("live"), QStringLiteral("polite")},
          {QStringLiteral("container-live"), QStringLiteral("polite")},
          {QStringLiteral("container-live-role"), QStringLiteral("status")},
          {QStringLiteral("atomic"), QStringLiteral("true")},
          {QStringLiteral("container-atomic"), QStringLiteral("true")},
          {QStringLiteral("container-relevant"), QStringLiteral("additions text")},
      };
      return connection.send(message.createReply(QVariant::fromValue(attributes)));
    }
    return bridge_ && bridge_->handleMessage(message, connection);
  }
  QString introspect(const QString& path) const override { return bridge_ ? bridge_->introspect(path) : QString(); }

 private:
  static bool isStatusLine(const QString& path) {
    const QString prefix = QLatin1String(kObjectPath) + QLatin1Char('/');
    if (!path.startsWith(prefix)) return false;
    bool ok = false;
    const auto id = static_cast<QAccessible::Id>(path.mid(prefix.size()).toUInt(&ok));
    QAccessibleInterface* iface = ok ? QAccessible::accessibleInterface(id) : nullptr;
    return iface && iface->role() == QAccessible::StatusBar;
  }

  QPointer<QDBusVirtualObject> bridge_;
};

void wrapBridge() {
  QDBusConnection bus{QLatin1String(kBridgeConnection)};
  if (!bus.isConnected()) return;
  auto* registered = qobject_cast<QDBusVirtualObject*>(bus.objectRegisteredAt(QLatin1String(kObjectPath)));
  if (!registered || dynamic_cast<LiveAttributes*>(registered)) return;
  qDBusRegisterMetaType<QMap<QString, QString>>();
  auto* live = new LiveAttributes(registered);
  live->setParent(registered);
  bus.unregisterObject(QLatin1String(kObjectPath), QDBusConnection::UnregisterNode);
  if (!bus.registerVirtualObject(QLatin1String(kObjectPath), live, QDBusConnection::SubPath)) {
    // Somebody else took the path meanwhile: give it back to the bridge.
    bus.registerVirtualObject(QLatin1String(kObjectPath), registered, QDBusConnection::SubPath);
    delete live;
  }
}

// The bridge registers its object right after it turns accessibility on.
class BridgeWatcher : public QAccessible::ActivationObserver {
 public:
  void accessibilityActiveChanged(bool active) override {
    if (active) QTimer::singleShot(0, [] { wrapBridge(); });
  }
};

void installOnce() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(factory);
  static BridgeWatcher watcher;
  QAccessible::installActivationObserver(&watcher);
  if (QAccessible::isActive()) QTimer::singleShot(0, [] { wrapBridge(); });
}

}  // namespace

void RegisterAccessible(QWidget* widget, TControl* control) {
  installOnce();
  widget->setProperty(kControlProperty, QVariant::fromValue(static_cast<void*>(control)));
}

void NotifyTextChanged(QWidget* widget, const QString& before, const QString& after) {
  if (!QAccessible::isActive() || before == after) return;
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
  if (!iface || !iface->textInterface()) return;
  // Removal and insertion of the whole text: what a screen reader speaks of
  // a live region. (Qt announces the name's change itself.)
  QAccessibleTextUpdateEvent event(widget, 0, before, after);
  QAccessible::updateAccessibility(&event);
}

void NotifyValueChanged(QWidget* widget) {
  if (!QAccessible::isActive() || !widget) return;
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
  QAccessibleValueInterface* value = iface ? iface->valueInterface() : nullptr;
  if (!value) return;
  QAccessibleValueChangeEvent event(widget, value->currentValue());
  QAccessible::updateAccessibility(&event);
}

}  // namespace platform
