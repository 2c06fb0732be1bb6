#include "platform/qt/accessibility.h"

#include <algorithm>
#include <optional>

#include <QAccessible>
#include <QtGlobal>
#include <QAbstractSlider>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/accessible.h"
#include "platform/edit.h"
#include "platform/form.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/panel.h"
#include "platform/qt/handle.h"
#include "platform/qt/qt_bridge.h"
#include "platform/track_bar.h"
#include "platform/up_down.h"

namespace platform {
namespace {

const char* const kControlProperty = "velmoraControl";
const char* const kAnnouncementProperty = "velmoraAnnouncement";

TControl* registeredControl(const QObject* object) {
  return object ? static_cast<TControl*>(object->property(kControlProperty).value<void*>()) : nullptr;
}

TControl* findShown(TControl* control, const QWidget* widget) {
  if (WidgetOf(control) == widget) return control;
  if (auto* container = dynamic_cast<TWinControl*>(control))
    for (TControl* child : container->Controls())
      if (TControl* found = findShown(child, widget)) return found;
  return nullptr;
}

// The control that a widget shows: the one registered on it, or for a
// widget that the toolkit describes itself (the slider), the one found
// under the nearest registered ancestor.
TControl* controlOf(QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return nullptr;
  if (TControl* control = registeredControl(widget)) return control;
  for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
    if (TControl* control = registeredControl(up)) return findShown(control, widget);
  return nullptr;
}

QAccessibleInterface* interfaceOf(const TControl* control) {
  QWidget* widget = WidgetOf(control);
  return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

// The control behind an interface, or nullptr while the control is being
// destroyed (Reachable, handle.h): its widget outlives its own part by a
// moment, and leaving its parent raises events that assistive technology
// may answer at once.
template <class Control>
class ControlOf {
 public:
  explicit ControlOf(TControl* control) : control_(control) {}
  Control* get() const { return Reachable<Control>(control_); }

 private:
  TControl* control_;
};

// A text that assistive technology may read, walk and select in, but never
// change: the interface offers no editing at all.
class ReadOnlyText : public QAccessibleTextInterface {
 public:
  virtual QString content() const = 0;
  // The widget that shows the text: its characters are told to lie side by
  // side across it, so that a screen reader's review, which places each
  // word by its characters' rectangles, finds them on the widget's line.
  virtual QWidget* shownIn() const = 0;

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
  QRect characterRect(int offset) const override {
    const int count = characterCount();
    QWidget* widget = shownIn();
    if (!widget || offset < 0 || offset >= count) return {};
    const QRect area(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    const int left = area.left() + area.width() * offset / count;
    const int right = area.left() + area.width() * (offset + 1) / count;
    return QRect(left, area.top(), std::max(1, right - left), area.height());
  }
  int offsetAtPoint(const QPoint& point) const override {
    const int count = characterCount();
    QWidget* widget = shownIn();
    if (!widget || count == 0) return -1;
    const QRect area(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    if (!area.contains(point) || area.width() == 0) return -1;
    return std::min(count - 1, (point.x() - area.left()) * count / area.width());
  }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }
};

QList<QPair<QAccessibleInterface*, QAccessible::Relation>> labelledBy(const TAccessibleDescription& d) {
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> found;
  if (QAccessibleInterface* iface = interfaceOf(d.labelledBy)) found.append({iface, QAccessible::Label});
  return found;
}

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
  QWidget* shownIn() const override { return widget(); }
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
      if (QAccessibleInterface* field = interfaceOf(label->FocusControl())) found.append({field, QAccessible::Labelled});
    return found;
  }

 private:
  ControlOf<TLabel> label_;
};

// Increase and Decrease, as a screen reader names them, and the keys that do
// the same; the control's door performs them (a spinner's press, a
// slider's step).
class StepActions {
 public:
  static QString increase() { return QString::fromLatin1(ActionName(TAccessibleAction::Increase)); }
  static QString decrease() { return QString::fromLatin1(ActionName(TAccessibleAction::Decrease)); }
  static bool perform(TWinControl* control, const QString& action) {
    if (!control || (action != increase() && action != decrease())) return false;
    control->OnAction(action == increase() ? TAccessibleAction::Increase : TAccessibleAction::Decrease, 0.0);
    return true;
  }
  static QStringList keys(const QString& action) {
    if (action == increase()) return {QStringLiteral("Up")};
    if (action == decrease()) return {QStringLiteral("Down")};
    return {};
  }
};

// A number read through the value interface: the description's.
class DescribedValue : public QAccessibleValueInterface {
 public:
  virtual std::optional<TAccessibleDescription> description() const = 0;
  QVariant currentValue() const override {
    const auto d = description();
    return d && d->value ? QVariant(*d->value) : QVariant(0.0);
  }
  void setCurrentValue(const QVariant&) override {}
  QVariant maximumValue() const override {
    const auto d = description();
    return d && d->range ? QVariant(d->range->maximum) : QVariant(0.0);
  }
  QVariant minimumValue() const override {
    const auto d = description();
    return d && d->range ? QVariant(d->range->minimum) : QVariant(0.0);
  }
  QVariant minimumStepSize() const override {
    const auto d = description();
    return d && d->range ? QVariant(d->range->step) : QVariant(0.0);
  }
};

// A read-only field: a text that can be read, walked and selected, and
// nothing that writes, so that no tool can put a text there that the
// handlers would have to read. A field that lends its keys to a spinner is
// the spin button instead, with the value, the actions and no text to edit.
class EditAccessible : public QAccessibleWidget, public ReadOnlyText, public DescribedValue {
 public:
  EditAccessible(QWidget* widget, TEdit* edit) : QAccessibleWidget(widget, QAccessible::EditableText), edit_(edit) {}
  std::optional<TAccessibleDescription> description() const override {
    const TEdit* edit = edit_.get();
    return edit ? std::optional(DescribeAccessible(*edit)) : std::nullopt;
  }
  bool isSpin() const {
    const auto d = description();
    return d && d->role == TAccessibleRole::SpinButton;
  }
  QAccessible::Role role() const override { return isSpin() ? QAccessible::SpinBox : QAccessible::EditableText; }
  QString content() const override {
    const auto d = description();
    return d ? ToQString(d->text) : QString();
  }
  QWidget* shownIn() const override { return widget(); }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) {
      const auto d = description();
      return d ? ToQString(isSpin() ? d->valueText : d->text) : QString();
    }
    return QAccessibleWidget::text(t);
  }
  using ReadOnlyText::text;
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    const bool readOnly = !edit_.get() || edit_.get()->ReadOnly();
    s.readOnly = readOnly;
    s.editable = !readOnly;
    s.selectableText = !isSpin();
    return s;
  }
  // A read-only field's selection (the whole text, when Tab brings the
  // focus) is the keyboard's own affair: told, it would be read out again
  // after the value on every visit.
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index != 0 || !selectionShown()) return;
    *start = lineEdit()->selectionStart();
    *end = lineEdit()->selectionEnd();
  }
  int selectionCount() const override { return selectionShown() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int) override { lineEdit()->deselect(); }
  void setSelection(int, int start, int end) override {
    const int length = static_cast<int>(lineEdit()->text().size());
    start = std::clamp(start, 0, length);
    end = std::clamp(end, start, length);
    lineEdit()->setSelection(start, end - start);
  }
  int cursorPosition() const override { return lineEdit()->cursorPosition(); }
  void setCursorPosition(int position) override {
    lineEdit()->setCursorPosition(std::clamp(position, 0, static_cast<int>(lineEdit()->text().size())));
  }
  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (isSpin()) names << StepActions::increase() << StepActions::decrease();
    return names;
  }
  QStringList keyBindingsForAction(const QString& action) const override {
    const QStringList keys = StepActions::keys(action);
    return keys.isEmpty() ? QAccessibleWidget::keyBindingsForAction(action) : keys;
  }
  void doAction(const QString& action) override {
    if (isSpin() && StepActions::perform(edit_.get(), action)) return;
    QAccessibleWidget::doAction(action);
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return isSpin() ? nullptr : static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::ValueInterface) return isSpin() ? static_cast<QAccessibleValueInterface*>(this) : nullptr;
    return QAccessibleWidget::interface_cast(type);
  }
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
    auto found = QAccessibleWidget::relations(match);
    if (const auto d = description(); d && (match & QAccessible::Label)) found += labelledBy(*d);
    return found;
  }

  // Whether the field's caret and selection events go out.
  bool selectionShown() const { return lineEdit()->hasSelectedText() && !lineEdit()->isReadOnly(); }

 private:
  QLineEdit* lineEdit() const { return static_cast<QLineEdit*>(widget()); }
  ControlOf<TEdit> edit_;
};

// The spinner: a spin button whose two actions press its arrows and whose
// value is the number of the field it serves.
class UpDownAccessible : public QAccessibleWidget, public ReadOnlyText, public DescribedValue {
 public:
  UpDownAccessible(QWidget* widget, TUpDown* upDown) : QAccessibleWidget(widget, QAccessible::SpinBox), upDown_(upDown) {}
  std::optional<TAccessibleDescription> description() const override {
    const TUpDown* upDown = upDown_.get();
    return upDown ? std::optional(DescribeAccessible(*upDown)) : std::nullopt;
  }
  // The field's text, as it stands beside the arrows.
  QString content() const override {
    const TUpDown* upDown = upDown_.get();
    return upDown && upDown->Field() ? ToQString(upDown->Field()->Text()) : QString();
  }
  // Beside the arrows, in the field.
  QWidget* shownIn() const override {
    const TUpDown* upDown = upDown_.get();
    QWidget* field = upDown ? WidgetOf(upDown->Field()) : nullptr;
    return field ? field : widget();
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) {
      const auto d = description();
      return d ? ToQString(d->valueText) : QString();
    }
    return QAccessibleWidget::text(t);
  }
  using ReadOnlyText::text;
  QStringList actionNames() const override { return {StepActions::increase(), StepActions::decrease()}; }
  QStringList keyBindingsForAction(const QString& action) const override { return StepActions::keys(action); }
  void doAction(const QString& action) override { StepActions::perform(upDown_.get(), action); }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
    auto found = QAccessibleWidget::relations(match);
    if (const auto d = description(); d && (match & QAccessible::Label)) found += labelledBy(*d);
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
    if (t == QAccessible::Name) {
      const TImage* image = image_.get();
      return image ? ToQString(DescribeAccessible(*image).name) : QString();
    }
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

// The slider: its value, range, step and value text are the description's,
// and that text is also what it shows as text, so that a screen reader's
// review reads "40 cm" where the thumb stands rather than a percentage of
// its own. Its actions and a value set go to the slider's door.
class SliderAccessible : public QAccessibleWidget, public DescribedValue, public ReadOnlyText {
 public:
  SliderAccessible(QAbstractSlider* slider, TTrackBar* bar)
      : QAccessibleWidget(slider, QAccessible::Slider), bar_(bar) {}
  std::optional<TAccessibleDescription> description() const override {
    const TTrackBar* bar = bar_.get();
    return bar ? std::optional(DescribeAccessible(*bar)) : std::nullopt;
  }
  QString content() const override {
    const auto d = description();
    return d ? ToQString(d->valueText) : QString();
  }
  QWidget* shownIn() const override { return widget(); }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Value ? content() : QAccessibleWidget::text(t);
  }
  using ReadOnlyText::text;
  void setCurrentValue(const QVariant& value) override {
    if (TTrackBar* bar = bar_.get()) bar->OnAction(TAccessibleAction::SetValue, value.toDouble());
  }
  QStringList actionNames() const override {
    return QAccessibleWidget::actionNames() << StepActions::increase() << StepActions::decrease();
  }
  void doAction(const QString& action) override {
    if (!StepActions::perform(bar_.get(), action)) QAccessibleWidget::doAction(action);
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

 private:
  ControlOf<TTrackBar> bar_;
};

// A panel: a group, named unless a control inside it says the name.
class PanelAccessible : public QAccessibleWidget {
 public:
  PanelAccessible(QWidget* widget, TPanel* panel) : QAccessibleWidget(widget, QAccessible::Grouping), panel_(panel) {}
  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name) return QAccessibleWidget::text(t);
    const TPanel* panel = panel_.get();
    return panel ? ToQString(DescribeAccessible(*panel).name) : QString();
  }

 private:
  ControlOf<TPanel> panel_;
};

// What a status line announces: a notification that appears with the new
// text. Screen readers speak a notification as it is shown, whatever has
// the focus; the status line itself stays as it is, for reading on demand.
class AnnouncementAccessible : public QAccessibleWidget {
 public:
  explicit AnnouncementAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Notification) {}
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? widget()->accessibleName() : QAccessibleWidget::text(t);
  }
};

QAccessibleInterface* factory(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return nullptr;
  if (widget->property(kAnnouncementProperty).toBool()) return new AnnouncementAccessible(widget);
  // The slider, which the toolkit would describe itself.
  if (auto* slider = qobject_cast<QAbstractSlider*>(widget))
    if (auto* bar = dynamic_cast<TTrackBar*>(controlOf(widget))) return new SliderAccessible(slider, bar);
  TControl* control = registeredControl(widget);
  if (!control) return nullptr;
  if (auto* label = dynamic_cast<TLabel*>(control)) return new LabelAccessible(widget, label);
  if (auto* edit = dynamic_cast<TEdit*>(control)) return new EditAccessible(widget, edit);
  if (auto* upDown = dynamic_cast<TUpDown*>(control)) return new UpDownAccessible(widget, upDown);
  if (auto* image = dynamic_cast<TImage*>(control)) return new ImageAccessible(widget, image);
  if (auto* panel = dynamic_cast<TPanel*>(control)) return new PanelAccessible(widget, panel);

  if (dynamic_cast<TForm*>(control)) return new QAccessibleWidget(widget, QAccessible::Window);
  return nullptr;
}

// Qt 6.4's bridge to the accessibility bus answers every object's
// GetAttributes with an empty set, so a screen reader cannot tell that the
// status line is a live region, nor read a value with its unit. This object
// takes the bridge's place on the bus: it answers GetAttributes for the
// controls whose description has attributes and hands every other message
// to the bridge unchanged.
constexpr const char* kBridgeConnection = "a11y";
constexpr const char* kObjectPath = "/org/a11y/atspi/accessible";

QMap<QString, QString> attributesOf(const TAccessibleDescription& d) {
  QMap<QString, QString> attributes;
  if (d.live == TLivePoliteness::Polite)
    attributes = {
        {QStringLiteral("live"), QStringLiteral("polite")},
        {QStringLiteral("container-live"), QStringLiteral("polite")},
        {QStringLiteral("container-live-role"), QStringLiteral("status")},
        {QStringLiteral("atomic"), QStringLiteral("true")},
        {QStringLiteral("container-atomic"), QStringLiteral("true")},
        {QStringLiteral("container-relevant"), QStringLiteral("additions text")},
    };
  // What a screen reader speaks as the value: the number with its unit.
  if (!d.valueText.empty() && (d.role == TAccessibleRole::SpinButton || d.role == TAccessibleRole::Slider))
    attributes.insert(QStringLiteral("valuetext"), ToQString(d.valueText));
  return attributes;
}

class LiveAttributes : public QDBusVirtualObject {
 public:
  explicit LiveAttributes(QDBusVirtualObject* bridge) : bridge_(bridge) {}
  QDBusVirtualObject* bridge() const { return bridge_; }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    const bool call = message.type() == QDBusMessage::MethodCallMessage &&
                      message.interface() == QLatin1String("org.a11y.atspi.Accessible");
    if (call && message.member() == QLatin1String("GetAttributes"))
      if (const TControl* control = controlAt(message.path())) {
        const QMap<QString, QString> attributes = attributesOf(DescribeAccessible(*control));
        if (!attributes.isEmpty()) return connection.send(message.createReply(QVariant::fromValue(attributes)));
      }
    // A menu's check item: the bridge calls it a plain item and tells its
    // state only once it is ticked.
    if (call && (message.member() == QLatin1String("GetRole") || message.member() == QLatin1String("GetState")))
      if (QAccessibleInterface* item = interfaceAt(message.path());
          item && item->role() == QAccessible::MenuItem && item->state().checkable) {
        if (message.member() == QLatin1String("GetRole"))
          return connection.send(message.createReply(QVariant::fromValue(kCheckMenuItemRole)));
        return connection.send(message.createReply(QVariant::fromValue(statesOf(item->state()))));
      }
    return bridge_ && bridge_->handleMessage(message, connection);
  }
  QString introspect(const QString& path) const override { return bridge_ ? bridge_->introspect(path) : QString(); }

 private:
  static QAccessibleInterface* interfaceAt(const QString& path) {
    const QString prefix = QLatin1String(kObjectPath) + QLatin1Char('/');
    if (!path.startsWith(prefix)) return nullptr;
    bool ok = false;
    const auto id = static_cast<QAccessible::Id>(path.mid(prefix.size()).toUInt(&ok));
    QAccessibleInterface* iface = ok ? QAccessible::accessibleInterface(id) : nullptr;
    return iface && iface->isValid() ? iface : nullptr;
  }
  static const TControl* controlAt(const QString& path) {
    QAccessibleInterface* iface = interfaceAt(path);
    return iface ? controlOf(iface->object()) : nullptr;
  }
  // The accessibility bus's numbers for a role and the states of a menu item.
  static constexpr quint32 kCheckMenuItemRole = 8;
  static QList<quint32> statesOf(const QAccessible::State& s) {
    quint64 bits = 0;
    const auto set = [&bits](int state, bool on) { if (on) bits |= quint64(1) << state; };
    set(4, s.checked);                  // checked
    set(8, !s.disabled);                // enabled
    set(11, s.focusable);               // focusable
    set(12, s.focused);                 // focused
    set(22, true);                      // selectable
    set(23, s.focused || s.selected);   // selected
    set(24, !s.disabled);               // sensitive
    set(25, !s.invisible);              // showing
    set(30, !s.invisible);              // visible
    set(41, true);                      // checkable
    return {quint32(bits & 0xffffffffu), quint32(bits >> 32)};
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

// As the window appears, and when assistive technology comes to a window
// that shows already, the window's task and its status lines' messages are
// said, each once: the message that a window opens with is heard too.
void announceStatusLines(QWidget* window) {
  auto* form = dynamic_cast<TForm*>(registeredControl(window));
  if (!form || !window->isVisible() || !QAccessible::isActive()) return;
  for (const TOpeningWords& words : HeardAtOpen(*form)) AnnounceFor(*words.control, ToQString(words.text));
}

class WindowShown : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
      QPointer<QWidget> window = static_cast<QWidget*>(watched);
      QTimer::singleShot(0, window, [window] { announceStatusLines(window); });
    }
    return false;
  }
};

// The bridge registers its object right after it turns accessibility on.
class BridgeWatcher : public QAccessible::ActivationObserver {
 public:
  void accessibilityActiveChanged(bool active) override {
    if (!active) return;
    QTimer::singleShot(0, [] {
      wrapBridge();
      for (QWidget* window : QApplication::topLevelWidgets()) announceStatusLines(window);
    });
  }
};

// Passes every event on to the bridge but a read-only field's caret and
// selection moves (see EditAccessible::selection).
QAccessible::UpdateHandler previousHandler = nullptr;
void filterUpdate(QAccessibleEvent* event) {
  const auto type = event->type();
  if (type == QAccessible::TextSelectionChanged || type == QAccessible::TextCaretMoved)
    if (auto* edit = qobject_cast<QLineEdit*>(event->object()); edit && edit->isReadOnly() && dynamic_cast<TEdit*>(registeredControl(edit)))
      return;
  if (previousHandler) return previousHandler(event);
  // Qt's own delivery, which runs when no handler is installed.
  QAccessible::installUpdateHandler(nullptr);
  QAccessible::updateAccessibility(event);
  QAccessible::installUpdateHandler(filterUpdate);
}

}  // namespace

void InstallAccessibility() {
  static bool installed = false;
  if (installed || !qApp) return;
  installed = true;
  QAccessible::installFactory(factory);
  previousHandler = QAccessible::installUpdateHandler(filterUpdate);
  static BridgeWatcher watcher;
  QAccessible::installActivationObserver(&watcher);
  auto* shown = new WindowShown;
  shown->setParent(qApp);
  qApp->installEventFilter(shown);
  if (QAccessible::isActive()) QTimer::singleShot(0, [] { wrapBridge(); });
}

void RegisterAccessible(QWidget* widget, TControl* control) {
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
  if (const TControl* control = controlOf(widget); control && DescribeAccessible(*control).live != TLivePoliteness::Off)
    Announce(widget, after);
}

namespace {

// The status line of the form that a control is on, or nullptr.
const TLabel* statusLineOf(const TControl& control) {
  const TControl* top = &control;
  while (top->Parent()) top = top->Parent();
  if (auto* form = dynamic_cast<const TForm*>(top))
    for (const TComponent* component : form->Components())
      if (auto* label = dynamic_cast<const TLabel*>(component); label && label->StatusLine()) return label;
  return nullptr;
}

// One notification per speaker, shown afresh for each text; the texts that
// one handler sets in a row are one announcement, of the last. It hides
// again once it has been told: left shown, it would be read again as one of
// the status line's items when the line is read on demand.
void announceOn(QWidget* widget, const QString& name, const QString& text) {
  auto* note = widget->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
  if (!note) {
    note = new QWidget(widget);
    note->setObjectName(name);
    note->setProperty(kAnnouncementProperty, true);
    note->setAttribute(Qt::WA_TransparentForMouseEvents);
    note->setFocusPolicy(Qt::NoFocus);
    note->setGeometry(0, 0, 1, 1);
    note->hide();
    auto* hide = new QTimer(note);
    hide->setObjectName(QStringLiteral("hide"));
    hide->setSingleShot(true);
    hide->setInterval(2000);
    QObject::connect(hide, &QTimer::timeout, note, [note] {
      if (!note->property("velmoraPending").toBool()) note->hide();
    });
  }
  const bool pending = note->property("velmoraPending").toBool();
  note->setAccessibleName(text);
  if (pending || text.isEmpty()) return;
  note->setProperty("velmoraPending", true);
  QPointer<QWidget> shown = note;
  QTimer::singleShot(0, note, [shown] {
    shown->setProperty("velmoraPending", false);
    shown->hide();
    if (!shown->parentWidget()->isVisible()) return;
    shown->show();
    if (auto* hide = shown->findChild<QTimer*>(QStringLiteral("hide"), Qt::FindDirectChildrenOnly)) hide->start();
  });
}

}  // namespace

void Announce(QWidget* widget, const QString& text) {
  announceOn(widget, QStringLiteral("announcement"), text);
}

// A notification inside the status line, so that a screen reader speaks it
// as it speaks the line's messages, in turn and without a role name of its
// own ("notification" before each would be all it adds).
void AnnounceFor(const TControl& control, const QString& text) {
  const TLabel* line = statusLineOf(control);
  if (line == &control) {
    if (QWidget* widget = WidgetOf(line)) Announce(widget, text);
    return;
  }
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  // The toolkit's own announcement, which a screen reader speaks without a
  // role name; sent on the next turn, as the status line's notification
  // that the same handler caused is, so that the two are heard in turn.
  if (QWidget* widget = WidgetOf(control); widget && !text.isEmpty()) {
    QPointer<QWidget> target = widget;
    QTimer::singleShot(0, widget, [target, text] {
      if (!target || !target->isVisible()) return;
      QAccessibleAnnouncementEvent event(target, text);
      event.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
      QAccessible::updateAccessibility(&event);
    });
    return;
  }
#endif
  QWidget* widget = WidgetOf(line ? static_cast<const TControl*>(line) : &control);
  if (!widget) return;
  announceOn(widget, QStringLiteral("announcement-") + ToQString(control.Name()), text);
}

void NotifyNameChanged(QWidget* widget) {
  if (!QAccessible::isActive() || !widget) return;
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
  if (!iface) return;
  static const char* const told = "velmoraToldAccessibleName";
  const QString name = iface->text(QAccessible::Name);
  const QVariant before = widget->property(told);
  if (before.isValid() && before.toString() == name) return;
  widget->setProperty(told, name);
  QAccessibleEvent event(widget, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&event);
}

void NotifyValueChanged(QWidget* widget) {
  if (!QAccessible::isActive() || !widget) return;
  QList<QWidget*> changed{widget};
  // The field that a spinner serves shows the same value.
  if (auto* upDown = dynamic_cast<TUpDown*>(controlOf(widget)); upDown && upDown->Field())
    if (QWidget* field = WidgetOf(upDown->Field())) changed.append(field);
  for (QWidget* w : changed) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    QAccessibleValueInterface* value = iface ? iface->valueInterface() : nullptr;
    if (!value) continue;
    QAccessibleValueChangeEvent event(w, value->currentValue());
    QAccessible::updateAccessibility(&event);
  }
}

}  // namespace platform
