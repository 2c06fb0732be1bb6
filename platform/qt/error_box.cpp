// The desktop binding of the error box: a QMessageBox.
#include "platform/dispatch.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "platform/form.h"
#include "platform/qt/handle.h"
#include "platform/qt/qt_bridge.h"
#include "platform/qt/toolkit.h"

namespace platform {

bool QtToolkit::ShowErrorBox(const TErrorBoxRequest& request, const TForm* owner) {
  if (!QApplication::instance()) return false;
  // The window that was active and its focus get control back afterwards.
  QPointer<QWidget> active = QApplication::activeWindow();
  QPointer<QWidget> focus = QApplication::focusWidget();
  QWidget* parent = owner ? WidgetOf(*owner) : nullptr;
  QMessageBox box(QMessageBox::Critical, ToQString(request.caption), ToQString(request.text), QMessageBox::Ok,
                  parent ? parent->window() : nullptr);
  box.setWindowModality(Qt::ApplicationModal);
  box.setObjectName(QStringLiteral("ErrorBox"));
  box.exec();
  if (active && active->isVisible()) active->activateWindow();
  if (focus) focus->setFocus(Qt::OtherFocusReason);
  return true;
}

void QtToolkit::ReleasePointerCapture() {
  if (QApplication::instance())
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
}

}  // namespace platform
