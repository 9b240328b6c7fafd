#pragma once
// The scripted user of the data-access tests, over the headless front end: the message
// windows that are to come, and the answers to the lock-conflict question.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/dialog.h"
#include "ui/headless/script.h"
#include "ui/keys.h"

namespace veq::test {

struct ShownMessage {
    std::string helpId;
    std::vector<std::string> lines;
};

class Frontend {
public:
    Frontend() { clear(); }
    ~Frontend() {
        if (!script_->done()) ADD_FAILURE() << "expected, never shown:\n" << script_->transcript();
    }

    // The next `times` message windows carry this help id.
    void expectMessage(const std::string& helpId, int times = 1) {
        for (int i = 0; i < times; ++i) script_->message(helpId);
    }
    // The lock-conflict question "Nochmals Zugriff versuchen J/N", answered with
    // `answer`; `meanwhile` runs while it is shown (another workstation lets go).
    void answerRetry(const std::string& answer, std::function<void()> meanwhile = {}) {
        script_->dialog("Netzzugriff gesperrt")
            .check([this, meanwhile](ui::Dialog& d) {
                for (const auto& it : d.items()) {
                    if (it.kind == ui::ItemKind::Text && it.row == 3) lastQuestion_ = it.caption;
                }
                if (meanwhile) meanwhile();
            })
            .type("zugriff", answer)
            .key(ui::key::Enter);
    }

    std::vector<ShownMessage> messages() const {
        std::vector<ShownMessage> out;
        for (const auto& s : script_->record()) {
            if (s.kind != ui::headless::SeenKind::Message) continue;
            // The window's first line carries the help id; the text lines follow.
            std::vector<std::string> lines(s.lines.begin() + 1, s.lines.end());
            out.push_back({s.helpId, lines});
        }
        return out;
    }
    int questions() const {
        int n = 0;
        for (const auto& s : script_->record()) {
            if (s.kind == ui::headless::SeenKind::Dialog) ++n;
        }
        return n;
    }
    const std::string& lastQuestion() const { return lastQuestion_; }
    // A fresh script, for the next part of a test.
    void clear() {
        script_.reset();
        script_ = std::make_unique<ui::headless::Script>();
        lastQuestion_.clear();
    }
    ui::headless::Script& script() { return *script_; }

private:
    std::unique_ptr<ui::headless::Script> script_;
    std::string lastQuestion_;
};

}  // namespace veq::test
