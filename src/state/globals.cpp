// Every concern of the program-wide state is listed here twice: once to make its one
// instance, once to reset it. A new concern is added to both lists.
#include "state/articleentry.h"
#include "state/articlesearch.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/fitters.h"
#include "state/folders.h"
#include "state/formfields.h"
#include "state/framestate.h"
#include "state/invoice.h"
#include "state/jobcontext.h"
#include "state/labeltexts.h"
#include "state/lookup.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/ordercapture.h"
#include "state/pickers.h"
#include "state/printoptions.h"
#include "state/reorganisation.h"
#include "state/runstate.h"
#include "state/serviceorder.h"
#include "state/session.h"
#include "state/startup.h"
#include "state/wertmaske.h"
#include "state/workstation.h"

namespace veq {

// The header only declares this template, so other files link against the instantiations below. A
// concern without a line there compiles where it is used but fails at link time.
template <class Concern>
Concern& g() {
    // Created at the first call for the concern, so start-up does not depend on the order in which
    // source files are initialised.
    static Concern concern;
    return concern;
}

template DialogState& g<DialogState>();
template Messages& g<Messages>();
template PrintOptions& g<PrintOptions>();
template Workstation& g<Workstation>();
template Network& g<Network>();
template Folders& g<Folders>();
template Session& g<Session>();
template FrameState& g<FrameState>();
template DocumentContext& g<DocumentContext>();
template StartUp& g<StartUp>();
template RunState& g<RunState>();
template FirmSettings& g<FirmSettings>();
template LabelTexts& g<LabelTexts>();
template JobContext& g<JobContext>();
template PickerState& g<PickerState>();
template LookupState& g<LookupState>();
template ArticleSearch& g<ArticleSearch>();
template InvoiceHandOver& g<InvoiceHandOver>();
template Fitters& g<Fitters>();
template Wertmaske& g<Wertmaske>();
template ArticleEntry& g<ArticleEntry>();
template FormFields& g<FormFields>();
template OrderCapture& g<OrderCapture>();
template Reorganisation& g<Reorganisation>();
template ServiceOrder& g<ServiceOrder>();

namespace {
// Assigns a freshly built value into the existing instance, from left to right. The instance keeps
// its address, so a reference from g() stays valid and then shows the start values: after a reset
// the rates in Fitters read 0 again. Each concern must be default-constructible and assignable.
template <class... Concerns>
void reset() {
    ((g<Concerns>() = Concerns{}), ...);
}
}  // namespace

void resetGlobals() {
    // Nothing checks this list against the instantiations above. A concern left out here still
    // builds, but carries its values from one test into the next.
    reset<DialogState, Messages, PrintOptions, Workstation, Network, Folders, Session, FrameState, DocumentContext, StartUp, RunState, FirmSettings, LabelTexts, JobContext, PickerState, LookupState, InvoiceHandOver, Fitters,
          Wertmaske, ArticleEntry, ArticleSearch, FormFields, OrderCapture, Reorganisation,
          ServiceOrder>();
}

}  // namespace veq
