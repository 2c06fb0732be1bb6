#pragma once
// The texts of the message line.

namespace ui {

inline constexpr const char* kPlacingMessage =
    "ボールを置く地点を決めて、タイマーをセットしましょう。　設定できたら「スタート」を押して下さい！";
inline constexpr const char* kReadyMessage = "位置についてぇー、よ～い";
inline constexpr const char* kGoMessage = "位置についてぇー、よ～い・・・どん！！！";
inline constexpr const char* kFinishedMessage =
    "実験終了しました。結果はどうでしたか？  ※記録用紙に記入しておきましょう。";

}  // namespace ui
