// Ownership of components and their widgets: whichever is destroyed first,
// no control is left holding a widget that Qt has deleted.
#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>

#include "platform/label.h"
#include "platform/panel.h"
#include "platform/qt/handle.h"

using namespace platform;

TEST(Components, AControlOwnedElsewhereOutlivesTheContainerItStoodIn) {
  TComponent owner(nullptr);
  auto* panel = new TPanel(&owner);
  auto* label = new TLabel(&owner);  // created after the panel, so destroyed before it normally
  label->SetParent(panel);
  QPointer<QWidget> labelWidget = platform::WidgetOf(label);

  delete panel;
  ASSERT_TRUE(labelWidget);  // the label's widget left the panel's widget first
  EXPECT_EQ(label->Parent(), nullptr);
  label->SetCaption("50");  // still usable
  EXPECT_EQ(labelWidget->accessibleName(), "50");
}

TEST(Components, AnOwnerDestroysItsControlsBeforeTheirWidgetsGo) {
  auto* owner = new TComponent(nullptr);
  auto* panel = new TPanel(owner);
  auto* label = new TLabel(owner);
  label->SetParent(panel);
  QPointer<QWidget> panelWidget = platform::WidgetOf(panel);
  QPointer<QWidget> labelWidget = platform::WidgetOf(label);
  delete owner;
  EXPECT_FALSE(panelWidget);
  EXPECT_FALSE(labelWidget);
}
