#pragma once
// The runners of the system's dialogs: each runs an entry list modally with the
// workstation's window size, fonts and colours, leaves its answer in lStatus and
// empties the list. They differ in the key handler, in fitting the window to its
// items, in keeping the window, in the object handed to the handler, in a start block
// and in keeping a copy of the help id in wnr9.
#include <string>

#include "ui/read.h"

namespace veq {

// The options every runner starts from: winx by winy, textfont and feldfont, texts in
// color1 on color2, the focused field in color3 on color5, the others on color6.
ui::ReadOptions dialogOptions();

bool ReadGui(ui::GetList& GETList, const std::string& cTitle);
bool ReadGuiNoDestroy(ui::GetList& GETList, const std::string& cTitle);
bool ReadGuiNoDestroy1(ui::GetList& GETList, const std::string& cTitle);
bool ReadGui0(ui::GetList& GETList, const std::string& cTitle);
bool ReadGuiOK(ui::GetList& GETList, const std::string& cTitle);
bool ReadGui1(ui::GetList& GETList, const std::string& cTitle);
// ReadGui1 with the caller's key handler: the keys it takes act in this dialog alone,
// not in the dialogs its fields open.
bool ReadGui1(ui::GetList& GETList, const std::string& cTitle, ui::KeyHandler handler);
bool ReadGui2(ui::GetList& GETList, const std::string& cTitle);
bool ReadGui3(ui::GetList& GETList, const std::string& cTitle);
bool ReadGui4(ui::GetList& GETList, const std::string& cTitle);
bool ReadGuiE(ui::GetList& GETList, const std::string& cTitle);
bool ReadGuiTab(ui::GetList& GETList, const std::string& cTitle);
bool ReadGuiEpfu(ui::GetList& GETList, const std::string& cTitle);
bool ReadGuiBrowseE(ui::GetList& GETList, const std::string& cTitle);
bool ReadGuiPGDN(ui::GetList& GETList, const std::string& cTitle);
bool ReadGuiPGDNunfit(ui::GetList& GETList, const std::string& cTitle);
bool ReadGuiRadio(ui::GetList& GETList, const std::string& cTitle);
bool ReadGuiPGDNNO(ui::GetList& GETList, const std::string& cTitle);

}  // namespace veq
