#pragma once

class QImage;

// The 21 icons of DRAWICON, 16 x 16 pixels, drawn by the program itself: 1 red
// arrow up, 2 green arrow down, 3-6 faces, 7 B, 8 S, 9 money bag, 10 sign board,
// 11 hand up, 12 hand down, 13 red ball, 14 blue ball, 15 runner, 16 apple,
// 17 orange, 18 three balls, 19 cup, 20 glass, 21 dollar with a red arrow.
namespace PaneIcons {

constexpr int Count = 21;
constexpr int Size = 16;

// The icon numbered number; a null image outside 1 to 21.
const QImage &Icon(int number);

} // namespace PaneIcons
