#pragma once
// The controls of the editor window from one table: which buttons stand where and which
// hot keys exist, by the way the editor was opened (document or sales mode, right after
// a conversion, the low-resolution layout), each bound to one editor command.
#include <string>
#include <vector>

namespace veq {

enum class EditorCommand {
    Confirm, Cancel, Help, ToOffer, ToInvoice, ToBillOfQuantities, Print, Total, PartialSum,
    TargetSum, FlatSurcharge, KeyOverview, Interface, ArticleDetail, CustomerDetail,
    DeliveryNote, Office, LetterTemplate, Mail, Internet, MaterialOrder, Comparison,
    Measurements, MeasurementList, Turnover, Letter, EmptyLine, JobNotes, PageUp, PageDown,
    FirstLine, LastLine,
};

// What decides the controls, and the layout values of the workstation.
struct ControlSetting {
    std::string vor;
    bool bvt = false, sof = false, xdurchlauf = false, bs1280 = false;
    double button1 = 16, button2 = 20, hv = 0, wrow = 40;
};

struct EditorButton {
    std::string caption;
    EditorCommand command;
    double row = 0, col = 0, width = 0;
};

struct EditorHotKey {
    int code = 0;
    EditorCommand command;
};

struct EditorControls {
    bool salesMode = false;
    std::vector<EditorButton> buttons;  // in the order they are created
    std::vector<EditorHotKey> keys;     // in the order they are added
};

EditorControls editorControls(const ControlSetting& s);

// The registry name of the other subsystem's function a command calls; empty for the
// editor's own commands, which are always there.
const char* commandNeeds(EditorCommand c);

}  // namespace veq
