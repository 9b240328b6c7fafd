#pragma once
// The choice of the article search method.
namespace veq {

// Shows the numbered methods with the number field (preset from `fiko11df`) and one
// push button per method; leaves the number in `auswahl1`, the accepted method (1 to 4,
// or 0) in `auswahl2` and sets `esca` when the choice was cancelled. Always true.
bool buttonwahl();
// The push buttons' action: `auswahl1` := p_auswahl. True.
bool pushauswahl(double p_auswahl);

}  // namespace veq
