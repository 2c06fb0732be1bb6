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

// "ボール: 40 cm": the ball's position to a tenth of a centimetre, in the
// number form of the time field (a whole number without a separator). The
// foot of the slope reads 0, also for a ball a hair below it.
std::string BallDescription(double position);

}  // namespace ui
