// A new installation prints: its forms are in place under the names of the form
// settings, and an invoice goes to PDF through the print entry with no setting touched.
#include <gtest/gtest.h>

#include <filesystem>

#include "state/areas.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "frame/frame_support.h"
#include "frame/varinit.h"
#include "os/path.h"
#include "print/pkorval.h"
#include "print/printerf.h"
#include "report/sample_data.h"
#include "report/sample_tables.h"
#include "support/pdftext.h"
#include "tables/printlayouts.h"
#include "ui/headless/script.h"
#include "xb/text.h"
#include "state/folders.h"
#include "state/printoptions.h"

namespace veq {
namespace {

namespace fs = std::filesystem;

// Reads one field of a table's first record through work area 250 and closes it again, so no area
// stays occupied between calls. The value is trimmed because stored text is padded, and callers
// build file names from it.
std::string settingOf(const std::string& table, const char* field) {
    dbf::WorkArea& a = dbf::workspace().area(250);
    a.open(os::native(g<Folders>().stpfad + table + ".DBF"), "T", dbf::OpenMode::ReadOnly);
    a.goTop();
    const std::string v = xb::alltrim(a.fieldGet(field).text());
    a.close();
    return v;
}

// A print work table made from its layout in the catalogue, holding the fields of
// `rows` that the layout has (of the same type).
void writeWorkTable(const fs::path& file, const dbf::Structure& layout, report::RowSource& rows) {
    dbf::Table::create(file.string(), layout);
    auto t = dbf::Table::tryOpen(file.string(), dbf::OpenMode::Exclusive);
    // This assertion leaves only the helper; the calling test goes on and fails later, where the
    // table is needed.
    ASSERT_TRUE(t);
    const std::vector<std::string> names = rows.fieldNames();
    std::vector<char> rec(static_cast<std::size_t>(t->recordLength()));
    for (std::vector<xb::Value> row; rows.next(row);) {
        // The same buffer serves every row, so it is blanked each time; otherwise a field not set
        // in this row would keep the value of the one before.
        t->blankRecord(rec.data());
        for (std::size_t i = 0; i < names.size(); ++i) {
            const int at = t->fieldIndex(names[i]);
            // A column that the layout does not have is passed over, so the sample rows may hold
            // more than the work table.
            if (at < 0) continue;
            const char type = t->fields()[static_cast<std::size_t>(at)].def.type;
            const xb::Value& v = row[i];
            // The value must suit the field's type. Text meant for an 'N' field, for example, is
            // not written, and the field stays blank.
            if ((type == 'C' && v.isText()) || (type == 'N' && v.isNumber()) || (type == 'L' && v.isLogical()) ||
                (type == 'D' && v.isDate()))
                t->putField(rec.data(), at, v);
        }
        t->appendRecord(rec.data(), false);
    }
    // The records must be in the file before the print entry opens it for itself.
    t->flush();
}

TEST(FreshInstallation, FormsAndThePdfPrinterAreInPlace) {
    test::FrameInstallation inst;
    ui::headless::Script s;
    varinit();
    // Each of these eleven fields holds the name of a form without folder or ending. The loop adds
    // both and looks for the file, so a setting that names no installed form shows up with its
    // field.
    for (const char* field : {"V710", "V711", "V712", "V713", "V714", "V715", "V716", "V717", "V718", "V719", "V720"}) {
        const std::string name = settingOf("FIKONST7", field);
        // An empty name would be checked as the bare file ".rrw", so the test stops here with the
        // field's name.
        ASSERT_FALSE(name.empty()) << field;
        EXPECT_TRUE(fs::is_regular_file(os::native(g<PrintOptions>().rrwpfad + name + ".rrw"))) << field << " " << name;
    }
    for (const char* shipped : {"dokbasis.rrw", "LS.rrw", "aufmlist.rrw", "stcklist.rrw"})
        EXPECT_TRUE(fs::is_regular_file(os::native(g<PrintOptions>().rrwpfad + shipped))) << shipped;
    // With PDF as the first printer and the preview on, the next test can print without setting a
    // printer.
    EXPECT_EQ(xb::alltrim(g<PrintOptions>().drucker1), "PDF");
    EXPECT_EQ(g<PrintOptions>().vorschau1, "J");
    ASSERT_TRUE(openDrucktab());
    dbf::WorkArea& drucktab = dbf::workspace().area(area::DRUCKTAB);
    // The name alone is not enough: PDF also needs its record in the printer master, with the mail
    // flag at J.
    ASSERT_TRUE(drucktab.seek(xb::Value(std::string("PDF"))));
    EXPECT_EQ(xb::alltrim(drucktab.fieldGet("PDFMAIL").text()), "J");
}

TEST(FreshInstallation, AnInvoicePrintsToPdfThroughThePreview) {
    test::FrameInstallation inst;
    ui::headless::Script s;
    varinit();
    ASSERT_TRUE(s.done()) << s.transcript();
    // The invoice a printout left in the list folder, in the work tables it makes.
    report::DataSet d = report::sample::document(4);
    const fs::path list = os::native(g<Folders>().alpfad);
    // These three tables are made from the program's own layouts, so the test also notices when a
    // layout no longer fits the form. The letterhead is written straight from the sample instead.
    writeWorkTable(list / "PSDRUCK.DBF", psdruckstruct(), *d.header);
    writeWorkTable(list / "PDRUCK.DBF", pdruckstruct(), *d.lines);
    writeWorkTable(list / "PSMEMO.DBF", psmemostruct(), *report::sample::instalments("1"));
    report::writeTable((list / "PSFIRMA.DBF").string(), *d.letterhead);

    // Both answers are queued before the call, since the message and the preview come up while
    // rrdruck is running.
    s.message("H9001");
    s.preview("rechnung").close();
    // The form's name comes from the installed setting and is not written here, which ties the
    // printout to what varinit stored.
    const std::string form = settingOf("FIKONST7", "V712");
    EXPECT_TRUE(rrdruck(form, "M"));
    s.verify();
    const std::string pdf = (fs::path(os::native(g<PrintOptions>().mailpfad)) / "rechnung.PDF").string();
    // Without the file there is no text to read, so the test ends here rather than failing in
    // every search below.
    ASSERT_TRUE(fs::is_regular_file(pdf));
    const std::string text = testsupport::pdfText(pdf);
    EXPECT_NE(text.find("Karl Kunde"), std::string::npos) << text;
    EXPECT_NE(text.find("Seite 1 von 1"), std::string::npos) << text;
    EXPECT_NE(text.find("Installationsmaterial Sorte 4"), std::string::npos) << text;
    EXPECT_NE(text.find("Gesamtbetrag"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(os::native(g<PrintOptions>().mailpfad + "rechnung.rrw")));  // the form copy is gone
}

}  // namespace
}  // namespace veq
