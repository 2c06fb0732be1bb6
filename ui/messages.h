#pragma once
// The texts of the message line, and the words that tell a pupil who cannot
// see the picture where the ball is.

#include <string>

namespace ui {

inline constexpr const char* kPlacingMessage =
    "ボールを置く地点を決めて、タイマーをセットしましょう。　設定できたら「スタート」を押して下さい！";
inline constexpr const char* kReadyMessage = "位置についてぇー、よ～い";
inline constexpr const char* kGoMessage = "位置についてぇー、よ～い・・・どん！！！";
inline constexpr const char* kFinishedMessage =
    "実験終了しました。結果はどうでしたか？  ※記録用紙に記入しておきましょう。";

// Where the picture shows the ball (render::PlaceOfBall), in words: the
// picture's description and the sentence heard once after a run. On the
// slope the position to a tenth of a centimetre, in the number form of the
// time field (a whole number without a separator); a ball at the foot reads
// 0 cm, also a hair below it; a ball past the foot has no mark to read.
//   "ボール: 40 cm", "ボール: 0 cm", "ボール: 斜面の下より先"
std::string BallDescription(double position);
//   "ボールは斜面の途中、30 cm の地点にあります。"
//   "ボールは斜面の下に着きました。"
//   "ボールは斜面の下を通り過ぎました。"
std::string BallOutcome(double position);

}  // namespace ui
