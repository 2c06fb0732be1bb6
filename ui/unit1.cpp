#include "ui/unit1.h"

#include <cmath>
#include <optional>

#include "experiment/motion.h"
#include "experiment/number_text.h"
#include "experiment/state.h"
#include "experiment/time_steps.h"
#include "platform/accessible.h"
#include "platform/exceptions.h"
#include "platform/layout_build.h"
#include "render/scene.h"
#include "ui/messages.h"

namespace ui {

using experiment::State;

TForm1* Form1 = nullptr;

TForm1::TForm1(platform::TComponent* owner) : TForm(owner) {
  publish();
  platform::LoadLayout(*this, "TFORM1", "TForm1");
  describeNumbers();
}

// What a screen reader says of the two fields: the mark in the slider's unit,
// the time in its label's unit, and the time's range as the spinner's
// positions cover it from the time the layout shows, one step a position.
void TForm1::describeNumbers() {
  const auto integer = [](const std::string& text) -> std::optional<double> {
    try {
      return experiment::ParseInteger(text);
    } catch (const platform::EConvertError&) {
      return std::nullopt;
    }
  };
  const auto decimal = [](const std::string& text) -> std::optional<double> {
    try {
      return static_cast<double>(experiment::ParseDecimal(text));
    } catch (const platform::EConvertError&) {
      return std::nullopt;
    }
  };
  Edit1->SetAccessibleNumber({integer, TrackBar1->ValueUnit(), std::nullopt});
  platform::TAccessibleNumber time{decimal, Label4->Caption(), std::nullopt};
  if (const std::optional<double> shown = decimal(Edit2->Text())) {
    const double step = UpDown1->Increment() * static_cast<double>(experiment::kStep);
    time.range = platform::TAccessibleRange{shown.value() + (UpDown1->Min() - UpDown1->Position()) * step,
                                            shown.value() + (UpDown1->Max() - UpDown1->Position()) * step, step};
  }
  Edit2->SetAccessibleNumber(std::move(time));
}

void TForm1::publish() {
  PublishField("Panel1", Panel1);
  PublishField("TrackBar1", TrackBar1);
  PublishField("Button1", Button1);
  PublishField("Panel2", Panel2);
  PublishField("Panel3", Panel3);
  PublishField("Label1", Label1);
  PublishField("Edit1", Edit1);
  PublishField("Label3", Label3);
  PublishField("Label2", Label2);
  PublishField("Edit2", Edit2);
  PublishField("Timer1", Timer1);
  PublishField("Label4", Label4);
  PublishField("UpDown1", UpDown1);
  PublishField("BitBtn1", BitBtn1);
  PublishField("Image1", Image1);
  PublishField("Label5", Label5);
  PublishField("Label6", Label6);
  PublishField("Label7", Label7);
  PublishField("Label8", Label8);
  PublishField("Label9", Label9);
  PublishField("Panel4", Panel4);
  PublishField("Label10", Label10);
  PublishField("Label11", Label11);
  PublishField("Panel5", Panel5);
  PublishField("Label12", Label12);
  PublishField("Label13", Label13);
  PublishField("Label14", Label14);
  PublishField("PopupMenu1", PopupMenu1);
  PublishField("N1", N1);

  using Notify = void(TObject*);
  PublishMethod<Notify>("Button1Click", [this](TObject* s) { Button1Click(s); });
  PublishMethod<Notify>("TrackBar1Change", [this](TObject* s) { TrackBar1Change(s); });
  PublishMethod<void(TObject*, platform::TUDBtnType)>(
      "UpDown1Click", [this](TObject* s, platform::TUDBtnType b) { UpDown1Click(s, b); });
  PublishMethod<Notify>("Timer1Timer", [this](TObject* s) { Timer1Timer(s); });
  PublishMethod<Notify>("BitBtn1Click", [this](TObject* s) { BitBtn1Click(s); });
  PublishMethod<Notify>("FormCreate", [this](TObject* s) { FormCreate(s); });
  PublishMethod<Notify>("N1Click", [this](TObject* s) { N1Click(s); });
}

void TForm1::DrawScene() {
  render::DrawScene(Image1->Canvas(), Image1->Width(), Image1->Height(), State().ShowScale());
}

void TForm1::DrawBall(double position) {
  render::DrawBall(Image1->Canvas(), position);
  Image1->SetDescription(BallDescription(position));
}

namespace {

// The place that the picture shows, and on the slope the mark to a tenth.
// A ball on the slope whose mark reads 0 is told as at the foot, as its
// description reads.
struct Whereabouts {
  render::BallPlace place;
  std::string mark;
};
Whereabouts whereabouts(double position) {
  const render::BallPlace place = render::PlaceOfBall(position);
  if (place != render::BallPlace::OnSlope) return {place, ""};
  const double tenths = std::round(position * 10.0) / 10.0;
  if (tenths <= 0.0) return {render::BallPlace::AtFoot, ""};
  return {place, experiment::DecimalText(tenths) + " cm"};
}

}  // namespace

std::string BallDescription(double position) {
  const Whereabouts at = whereabouts(position);
  switch (at.place) {
    case render::BallPlace::OnSlope: return "ボール: " + at.mark;
    case render::BallPlace::AtFoot: return "ボール: 0 cm";
    case render::BallPlace::PastFoot: break;
  }
  return "ボール: 斜面の下より先";
}

std::string BallOutcome(double position) {
  const Whereabouts at = whereabouts(position);
  switch (at.place) {
    case render::BallPlace::OnSlope: return "ボールは斜面の途中、" + at.mark + " の地点にあります。";
    case render::BallPlace::AtFoot: return "ボールは斜面の下に着きました。";
    case render::BallPlace::PastFoot: break;
  }
  return "ボールは斜面の下を通り過ぎました。";
}

void TForm1::FormCreate(TObject*) {
  State().Positioning = true;
  State().AlwaysShowScale = false;
  DrawScene();
  DrawBall(0.0);
  Label11->SetCaption(kPlacingMessage);
}

void TForm1::TrackBar1Change(TObject*) {
  State().Positioning = true;
  Edit1->SetText(experiment::IntegerText(TrackBar1->Position()));
  DrawScene();
  DrawBall(static_cast<double>(TrackBar1->Position()));
}

void TForm1::BitBtn1Click(TObject*) {
  Label11->SetCaption(kReadyMessage);
  State().TimerSetting = static_cast<double>(experiment::ParseDecimal(Edit2->Text()));
  State().StartPosition = experiment::ParseInteger(Edit1->Text());
  DrawScene();
  DrawBall(static_cast<double>(State().StartPosition));
  State().TickCount = 0;
  Timer1->SetEnabled(true);
  Label11->SetCaption(kGoMessage);
  State().Positioning = false;
}

void TForm1::Timer1Timer(TObject*) {
  const std::string remaining = Edit2->Text();
  const bool ends = !experiment::ExceedsStep(remaining);
  if (!ends) {
    Edit2->SetText(experiment::CountDown(Edit2->Text()));
  } else {
    Timer1->SetEnabled(false);
    Edit2->SetText(experiment::DecimalText(State().TimerSetting));
    Label11->SetCaption(kFinishedMessage);
  }
  State().TickCount = State().TickCount + 1;
  DrawScene();
  const double position = experiment::PositionAtTick(State().StartPosition, State().TickCount);
  DrawBall(position);
  // What the last picture shows, said once after the closing message to a
  // pupil who cannot see it; nothing in the window changes.
  if (ends) Image1->Announce(BallOutcome(position));
}

void TForm1::UpDown1Click(TObject*, platform::TUDBtnType button) {
  if (button == platform::btNext) {
    Edit2->SetText(experiment::StepUp(Edit2->Text()));
  } else if (experiment::ExceedsStep(Edit2->Text())) {
    Edit2->SetText(experiment::StepDown(Edit2->Text()));
  }
}

void TForm1::N1Click(TObject*) {
  N1->SetChecked(!N1->Checked());
  State().AlwaysShowScale = N1->Checked();
}

void TForm1::Button1Click(TObject*) { Close(); }

}  // namespace ui
