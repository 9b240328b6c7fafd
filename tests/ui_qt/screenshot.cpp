// Renders a sample dialog with an item of every kind, and the memo editor, to PNG
// files for a reviewer:
//   ui_qt_screenshot [file.png]   (default: veq_dialog_sample.png in the temp folder;
//                                  the memo editor goes beside it as file_memo.png)
#include <cstdio>
#include <filesystem>
#include <memory>

#include <QApplication>
#include <QPixmap>
#include <QTimer>

#include "data/dcmemoe.h"

#include "ui/browse.h"
#include "ui/dialog.h"
#include "ui/getlist.h"
#include "ui/keys.h"
#include "ui/qt/backend.h"
#include "ui/qt/dialogview.h"

// Builds one item list, shows it as a dialog without running it, and grabs the view to the first
// PNG. The memo editor follows: its call blocks while the user edits, so a timer queued beforehand
// takes the second picture and ends it. A failed first picture does not stop the second.
int main(int argc, char** argv) {
    // Set before QApplication is constructed, since that is when Qt picks its platform; a value
    // already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string out = argc > 1 ? argv[1]
                                     : (std::filesystem::temp_directory_path() / "veq_dialog_sample.png").string();

    std::string name = "Elektro Meier GmbH            ", ort = "Kiel", notes = "Zufahrt über den Hof.\r\nSchlüssel beim Hausmeister.";
    double betrag = 1234.5, art = 2;
    bool aktiv = true;
    std::string combo = "Rechnung";
    std::vector<xb::Array> data;
    for (int i = 1; i <= 40; ++i)
        data.push_back(xb::Array{xb::Value(10000 + i), xb::Value("Auftrag " + std::to_string(i)),
                                 xb::Value(xb::Number{i * 125.5, 2, 10})});
    auto rows = std::make_shared<ui::ArraySource>(std::move(data));
    // The second argument counts from 1 within a row's array, so the first row shows 10001,
    // "Auftrag 1" and the amount 125.5.
    rows->addColumn("Nummer", 1, 8);
    rows->addColumn("Bezeichnung", 2, 24);
    rows->addColumn("Betrag", 3, 12, "@E 999,999.99");
    rows->setRowColours(0, 12);

    ui::GetList gl;
    gl.frame(0, 0, 200, 40).withColours(1, 0);
    gl.text(2, 5, "Beispieldialog      ").withFont("10.Arial fett");
    gl.text(3, 5, "Jede Art von Eintrag der Dialogschicht      ").withFont("10.Arial fett");
    gl.text(4, 5, std::string(60, '_'));
    gl.text(6.5, 5, "Name");
    // Entries sit 0.15 rows above their label's row, here 6.35 against 6.5.
    gl.get(6.5 - 0.15, 31, ui::anchor(name, "name"));
    gl.text(8, 5, "Betrag");
    gl.get(8 - 0.15, 31, ui::anchor(betrag, "betrag", 2), "@E 999,999.99");
    gl.text(9.5, 5, "Ort");
    gl.get(9.5 - 0.15, 31, ui::anchor(ort, "ort")).withFilePopup("C:\\VEQ\\", "*.dbf", "Datei");
    gl.checkBox(11, 31, "Aktiv", ui::anchor(aktiv, "aktiv"));
    gl.text(12.5, 5, "Art");
    gl.radio(12.5, 31, {"Angebot", "Auftrag", "Rechnung"}, ui::anchor(art, "art"));
    gl.text(17, 5, "Beleg");
    gl.comboBox(17 - 0.15, 31, 20, {"Angebot", "Rechnung", "Gutschrift"}, ui::anchor(combo, "combo"));
    // Bound to the same variable as the "ort" entry, but under a name of its own.
    gl.listBox(6.5, 66, 20, 5, {"Kiel", "Lübeck", "Flensburg", "Husum"}, ui::anchor(ort, "ortliste"));
    gl.memo(19, 5, 60, 5, ui::anchor(notes, "notes"));
    gl.browse(6.5, 90, 70, 12, rows);
    gl.tabPage(19, 90, 40, 9, "Seite 1").withId("SEITE1");
    // The parent must be spelled like the id given to the tab page.
    gl.text(21, 92, "Text auf der Seite").withParent("SEITE1");
    gl.tree(19, 135, 30, 9, {{"Stammdaten", "S", {{"Kunden", "K", {}}, {"Lieferanten", "L", {}}}}, {"Aufträge", "A", {}}});
    gl.picture(6.5, 165, 25, 8, "");
    gl.progress(29, 5, 60, 1, 100).progressPos = 42;
    gl.button(36, 0, "OK", ui::ends(ui::Confirmed), 16);
    gl.button(36, 19, "Abbruch", ui::ends(ui::Cancelled), 16);

    ui::ReadOptions o;
    o.helpId = "H0470";
    o.fit = false;
    uiqt::QtBackend be;
    ui::Dialog d(std::move(gl), "Beispieldialog", o);
    d.open();
    be.show(d);
    uiqt::DialogView* v = be.view(d);
    // Pending show and paint events are handled here, as no event loop runs for this dialog.
    QApplication::processEvents();
    // Without a view the grab is skipped and the result is false. The grab must come before the
    // dialog is closed.
    const bool ok = v && v->grab().save(QString::fromStdString(out));
    be.close(d);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", out.c_str());

    // The memo editor as the notes windows open it, grabbed while it runs.
    const std::string memoOut = out.substr(0, out.size() - (out.size() > 4 ? 4 : 0)) + "_memo.png";
    bool memoOk = false;
    // Queued before the blocking call below, so it fires inside the editor's own event loop. If no
    // view is running by then, memoOk stays false.
    QTimer::singleShot(0, [&] {
        if (uiqt::DialogView* m = be.running()) {
            m->key(ui::key::withCtrl(ui::key::End));
            memoOk = m->grab().save(QString::fromStdString(memoOut));
            // Sent only after the grab, because it ends the editor and lets the call below return.
            m->key(ui::key::Esc);
        }
    });
    veq::MemoEdit memo;
    memo.cMemo = "Kunde wünscht Termin vormittags.\r\nZufahrt über den Hof, Schlüssel beim Hausmeister.\r\n";
    memo.nTop = 10, memo.nLeft = 3, memo.nBottom = 36, memo.nRight = 70;
    memo.cHeading = "Notiz zum Kunden 10001 Elektro Meier";
    bool memoabbruch = false;
    veq::DC_GuiMemoEdit(memo, memoabbruch);
    std::printf("%s %s\n", memoOk ? "wrote" : "could not write", memoOut.c_str());
    // Exit code 0 needs both pictures saved; one failure gives 1.
    return ok && memoOk ? 0 : 1;
}
