#pragma once

class TGS;

// The six sample bars the formula dialogs compile against: "Close", "Date",
// "Time" and, for the editor, "VOL".
namespace FormulaSamples {

void Feed(TGS &engine, bool withVolume);

} // namespace FormulaSamples
