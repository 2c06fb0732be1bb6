#include "platform/error_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "platform/qt_bridge.h"

namespace platform {

void ShowErrorBox(const TErrorBoxRequest& request, QWidget* owner) {
  // The window that was active and its focus get control back afterwards.
  QPointer<QWidget> active = QApplication::activeWindow();
  QPointer<QWidget> focus = QApplication::focusWidget();
  QMessageBox box(QMessageBox::Critical, ToQString(request.caption), ToQString(request.text), QMessageBox::Ok,
                  owner ? owner->window() : nullptr);
  box.setWindowModality(Qt::ApplicationModal);
  box.setObjectName(QStringLiteral("ErrorBox"));
  box.exec();
  if (active && active->isVisible()) active->activateWindow();
  if (focus) focus->setFocus(Qt::OtherFocusReason);
}

}  // namespace platform
