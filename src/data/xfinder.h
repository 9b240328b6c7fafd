#pragma once
// XFinder: the word index of one table in one work area. It keeps a word-index
// file (<name>.WRT) over chosen text fields of the table, builds it from scratch on
// request, keeps it current through the table engine's change notices, and
// searches it, moving the table to the records found. All traffic with the word
// index is the text commands of wordindex/protocol.h.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dbf/workspace.h"
#include "xb/expr.h"
#include "xb/value.h"

namespace veq {

// The per-record callback of an index build named by the users of XFinder: it does
// nothing and answers .T.
bool PrintItNow(double dwRecords, const xb::Value& dwUserData = {});

class XFinder : private dbf::Observer {
public:
    // The engine's database-notification event, and the kinds of change it reports.
    static constexpr long kDatabaseEvent = 1049600;
    enum Kind : int {
        kClosing = 1,
        kWritten = 5,
        kDeleted = 6,
        kAppended = 7,
        kMoved = 9,
        kMovedTop = 10,
        kMovedBottom = 11,
    };

    // `szFile`: the index path without ".WRT"; `szFields`: groups of field names of
    // the table in the current work area, to which the object is bound.
    XFinder(const std::string& szFile, const std::vector<std::vector<std::string>>& szFields);
    ~XFinder() override;
    XFinder(const XFinder&) = delete;
    XFinder& operator=(const XFinder&) = delete;

    // A change report (nEvent kDatabaseEvent, mp1 the Kind).
    void notify(long nEvent, int mp1, int mp2 = 0);
    // Builds the index file from all records; answers the error code (0 = success).
    int createindex();
    void doUpdate();
    void doDelete();
    // One search text per group, in group order; on success the table stands on the
    // first hit. Answers the error code.
    int search(const std::vector<std::string>& szGroups);
    int firstresult();
    int prevresult();
    int nextresult(bool lPos = true);
    int lastresult();
    std::int32_t records();
    std::vector<std::uint32_t> getResultArray();
    // The callback is the text of a call over dwRecords and dwUserData, such as
    // "PrintItNow(dwRecords)"; an empty text switches it off. Answers false (and
    // keeps no callback) for a text that does not compile.
    bool setCallback(std::string_view szCallback, const xb::Value& dwUserData = {});

    // Error code, number and result text of the last command.
    int errorcode() const { return uErrorcode; }
    std::int32_t recno() const { return dwRecno; }
    const std::string& returnKey() const { return szReturnKey; }
    bool indexOpen() const { return bIndexOpen; }

private:
    // The callback's two names, bound for the compiled call text.
    class CallbackNames : public xb::Resolver {
    public:
        double dwRecords = 0;
        xb::Value dwUserData;
        std::optional<int> bind(std::string_view alias, std::string_view name) override;
        void fetch(int slot, xb::Value& out) const override;
    };

    void notify(dbf::WorkArea& area, dbf::Notice what) override;
    void init(const std::string& szFile, const std::vector<std::vector<std::string>>& szFields);
    int callAPI(const std::string& szCmnd);
    void buildcmnd(std::string& szDestination, const std::string& szCmndProlog);
    int openindex();
    int closeindex();
    void savechange();
    int moveOnSuccess(const char* szCmnd, bool lPos = true);
    dbf::WorkArea& area() const;
    std::uint32_t currentRecno() const;
    std::string recordText(std::uint32_t n);
    void endInstance();

    std::int32_t lpAPIdata = 0;
    std::string szFilename;
    int nWorkArea = 0;
    std::vector<std::pair<int, int>> nFields;
    std::string szCmndChange;
    std::int32_t dwRecno = 0;
    std::string szReturnKey;
    int uErrorcode = 0;
    std::uint32_t dwRecnoChange = 0;
    bool bIndexOpen = false;
    bool bFilterActivated = false;
    std::unique_ptr<xb::Expr> szCreateCallback;
    CallbackNames dwUserData;  // holds the user value and the record number of a call

    std::mutex apiMutex_;
    bool observing_ = false;
};

// The lines with which the users of createindex report its result: the completion
// message on success, otherwise the failure and its reason.
std::vector<std::string> createindexMessage(int result, const XFinder& finder);

}  // namespace veq
