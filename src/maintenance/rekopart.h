#pragma once

namespace veq {

// "Rücksicherung Stammdateien": the master backup set checked against its manifest,
// then each of its tables brought back as the user answers.
void rekopart();

}  // namespace veq
