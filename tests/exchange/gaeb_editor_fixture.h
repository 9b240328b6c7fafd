#pragma once
// A GAEB import on the editor's offer A1234 (one line 250): the GAEB folder, the file the
// file dialog answers, and the offer's table as stored.
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "editor/editor_fixture.h"

namespace veq::test {

class GaebEditorTest : public EditorTest {
protected:
    EditorRequests requests;
    Vormaske v{area::DOCUMENT, requests};
    std::unique_ptr<EditorScope> scope;
    fs::path gaebDir = driveF / "VEQ" / "GAEB";

    void SetUp() override {
        EditorTest::SetUp();
        fs::create_directories(gaebDir);
        g<Folders>().gaebpfad = "F:\\VEQ\\GAEB\\";
        g<DialogState>().lStatus = true;
        offer({line(250, "4712")});
        scope = std::make_unique<EditorScope>(v);
    }
    void TearDown() override {
        scope.reset();
        EditorTest::TearDown();
    }
    // `bytes` as the file `name` of the GAEB folder, which the next file dialog answers.
    void file(const std::string& bytes, const std::string& name = "lv.d83") {
        std::ofstream(gaebDir / name, std::ios::binary) << bytes;
        script.fileDialog().answer(std::vector<std::string>{"F:\\VEQ\\GAEB\\" + name});
    }
    std::string storedBytes() {
        std::ifstream in(inst.folder("ANG") / "A1234.dbf", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

}  // namespace veq::test
