#include "ui/anchor.h"

#include <cstdint>

#include "dbf/workspace.h"
#include "xb/text.h"

namespace ui {

namespace {

// "g().feld1" or "state.feld1" is addressed as "feld1".
std::string shortName(std::string_view name) {
    const auto cut = name.find_last_of(".>)");
    return std::string(cut == std::string_view::npos ? name : name.substr(cut + 1));
}

class TextAnchor : public Anchor {
public:
    TextAnchor(std::string& v, std::string_view n) : Anchor(shortName(n)), v_(v), width_(static_cast<int>(xb::len(v))) {}
    xb::Value get() const override { return v_; }
    void set(const xb::Value& v) override { v_ = v.isText() ? v.text() : std::string(); }
    char type() const override { return 'C'; }
    int width() const override { return width_; }

private:
    std::string& v_;
    int width_;
};

class DoubleAnchor : public Anchor {
public:
    DoubleAnchor(double& v, std::string_view n, int dec) : Anchor(shortName(n)), v_(v), dec_(dec) {}
    xb::Value get() const override { return xb::Value(v_, dec_); }
    void set(const xb::Value& v) override { v_ = v.isNumber() ? v.number() : 0.0; }
    char type() const override { return 'N'; }
    int decimals() const override { return dec_; }

private:
    double& v_;
    int dec_;
};

class IntAnchor : public Anchor {
public:
    IntAnchor(int& v, std::string_view n) : Anchor(shortName(n)), v_(v) {}
    xb::Value get() const override { return xb::Value(v_); }
    void set(const xb::Value& v) override { v_ = v.isNumber() ? static_cast<int>(v.number()) : 0; }
    char type() const override { return 'N'; }
    // Nine places: every number the field takes fits the variable.
    int width() const override { return 9; }

private:
    int& v_;
};

class DateAnchor : public Anchor {
public:
    DateAnchor(xb::Date& v, std::string_view n) : Anchor(shortName(n)), v_(v) {}
    xb::Value get() const override { return v_; }
    void set(const xb::Value& v) override { v_ = v.isDate() ? v.date() : xb::Date(); }
    char type() const override { return 'D'; }

private:
    xb::Date& v_;
};

class BoolAnchor : public Anchor {
public:
    BoolAnchor(bool& v, std::string_view n) : Anchor(shortName(n)), v_(v) {}
    xb::Value get() const override { return v_; }
    void set(const xb::Value& v) override { v_ = v.isLogical() && v.logical(); }
    char type() const override { return 'L'; }

private:
    bool& v_;
};

class ValueAnchor : public Anchor {
public:
    ValueAnchor(xb::Value& v, std::string_view n) : Anchor(shortName(n)), v_(v), type_(v.typeCode()) {
        if (v.isText()) width_ = static_cast<int>(xb::len(v.text()));
        if (v.isNumber()) { width_ = v.num().width; dec_ = v.scale(); }
    }
    xb::Value get() const override { return v_; }
    void set(const xb::Value& v) override {
        if (v.isNumber() && v_.isNumber())
            v_ = xb::Number{v.number(), dec_, width_};
        else
            v_ = v;
    }
    char type() const override { return type_ == 'U' ? 'C' : type_; }
    int width() const override { return width_; }
    int decimals() const override { return dec_; }

private:
    xb::Value& v_;
    char type_;
    int width_ = 0;
    int dec_ = 0;
};

class FieldAnchor : public Anchor {
public:
    FieldAnchor(dbf::WorkArea& a, std::string_view field) : Anchor(xb::upper(xb::alltrim(field))), area_(a) {
        const auto s = area_.structure();
        for (const auto& f : s)
            if (xb::eq(xb::upper(f.name), name())) {
                type_ = f.type == 'M' ? 'C' : f.type;
                width_ = f.type == 'M' ? 0 : f.len;
                dec_ = f.dec;
            }
    }
    xb::Value get() const override { return area_.used() ? area_.fieldGet(name()) : xb::Value(); }
    void set(const xb::Value& v) override {
        if (!area_.used() || area_.eof()) return;  // nothing to write at the end of the table
        if (!(v == area_.fieldGet(name()))) area_.fieldPut(name(), v);
        written_ = true;
    }
    char type() const override { return type_; }
    int width() const override { return width_; }
    int decimals() const override { return dec_; }

    bool isRecordField() const override { return true; }
    void snapshot() override {
        written_ = false;
        recno_ = 0;
        if (!area_.used() || area_.eof()) return;
        path_ = area_.path();
        recno_ = static_cast<std::uint32_t>(area_.recno());
        original_ = area_.fieldGet(name());
    }
    void restore() override {
        // Nothing to put back, or the area no longer holds the table the dialog wrote.
        if (!written_ || recno_ == 0 || !area_.used() || area_.path() != path_) return;
        const auto now = static_cast<std::uint32_t>(area_.recno());
        if (now != recno_) area_.goTo(recno_);
        if (!area_.eof() && !(area_.fieldGet(name()) == original_)) area_.fieldPut(name(), original_);
        if (now != recno_) area_.goTo(now);
        written_ = false;
    }

private:
    dbf::WorkArea& area_;
    char type_ = 'C';
    int width_ = 0;
    int dec_ = 0;
    std::string path_;
    std::uint32_t recno_ = 0;
    xb::Value original_;
    bool written_ = false;
};

}  // namespace

AnchorPtr anchor(std::string& var, std::string_view name) { return std::make_shared<TextAnchor>(var, name); }
AnchorPtr anchor(double& var, std::string_view name, int decimals) {
    return std::make_shared<DoubleAnchor>(var, name, decimals);
}
AnchorPtr anchor(int& var, std::string_view name) { return std::make_shared<IntAnchor>(var, name); }
AnchorPtr anchor(xb::Date& var, std::string_view name) { return std::make_shared<DateAnchor>(var, name); }
AnchorPtr anchor(bool& var, std::string_view name) { return std::make_shared<BoolAnchor>(var, name); }
AnchorPtr anchor(xb::Value& var, std::string_view name) { return std::make_shared<ValueAnchor>(var, name); }
AnchorPtr fieldAnchor(dbf::WorkArea& area, std::string_view field) {
    return std::make_shared<FieldAnchor>(area, field);
}

}  // namespace ui
