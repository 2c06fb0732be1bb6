#pragma once
// The main window: the task, the picture of the slope, the slider for the
// start mark, the two number fields, the spinner, the start and exit buttons
// and the message line. Its layout comes from the resource TFORM1.

#include "platform/button.h"
#include "platform/edit.h"
#include "platform/form.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/panel.h"
#include "platform/popup_menu.h"
#include "platform/timer.h"
#include "platform/track_bar.h"
#include "platform/up_down.h"

namespace ui {

using platform::TObject;

class TForm1 : public platform::TForm {
 public:
  explicit TForm1(platform::TComponent* owner);

  // Published components, in the order of declaration.
  platform::TPanel* Panel1 = nullptr;
  platform::TTrackBar* TrackBar1 = nullptr;
  platform::TButton* Button1 = nullptr;
  platform::TPanel* Panel2 = nullptr;
  platform::TPanel* Panel3 = nullptr;
  platform::TLabel* Label1 = nullptr;
  platform::TEdit* Edit1 = nullptr;
  platform::TLabel* Label3 = nullptr;
  platform::TLabel* Label2 = nullptr;
  platform::TEdit* Edit2 = nullptr;
  platform::TTimer* Timer1 = nullptr;
  platform::TLabel* Label4 = nullptr;
  platform::TUpDown* UpDown1 = nullptr;
  platform::TBitBtn* BitBtn1 = nullptr;
  platform::TImage* Image1 = nullptr;
  platform::TLabel* Label5 = nullptr;
  platform::TLabel* Label6 = nullptr;
  platform::TLabel* Label7 = nullptr;
  platform::TLabel* Label8 = nullptr;
  platform::TLabel* Label9 = nullptr;
  platform::TPanel* Panel4 = nullptr;
  platform::TLabel* Label10 = nullptr;
  platform::TLabel* Label11 = nullptr;
  platform::TPanel* Panel5 = nullptr;
  platform::TLabel* Label12 = nullptr;
  platform::TLabel* Label13 = nullptr;
  platform::TLabel* Label14 = nullptr;
  platform::TPopupMenu* PopupMenu1 = nullptr;
  platform::TMenuItem* N1 = nullptr;

  // Published event handlers.
  void Button1Click(TObject* sender);
  void TrackBar1Change(TObject* sender);
  void UpDown1Click(TObject* sender, platform::TUDBtnType button);
  void Timer1Timer(TObject* sender);
  void BitBtn1Click(TObject* sender);
  void FormCreate(TObject* sender);
  void N1Click(TObject* sender);

 private:
  void DrawScene();
  void DrawBall(double position);
  void publish();
  void describeNumbers();
};

// The main window, once the application has created it.
extern TForm1* Form1;

}  // namespace ui
