#pragma once
// The deletion of report forms from the catalogue ("~Löschungen Formularstammdaten").
namespace veq {

// One deletion per pass: the entry of the name marked deleted under its lock and, when
// asked, its form file deleted after it; "Noch eine Löschung".
void formdel();

}  // namespace veq
