/*
 * Holds the pointer to the innermost open editor and the editor's program-wide values. Each
 * EditorScope saves the previous pointer and `vorselect` and restores both, so nested scopes must
 * end in reverse order.
 */
#include "editor/editorstate.h"

#include "state/document.h"

namespace veq {

namespace {
Vormaske* current = nullptr;
EditorGlobals& globalsInstance() {
    static EditorGlobals instance;
    return instance;
}
}  // namespace

Vormaske* currentEditor() { return current; }

EditorGlobals& editorGlobals() { return globalsInstance(); }
void resetEditorGlobals() { globalsInstance() = EditorGlobals{}; }

EditorScope::EditorScope(Vormaske& state) : previous_(current), vorselect_(g<DocumentContext>().vorselect) {
    current = &state;
    g<DocumentContext>().vorselect = state.vorselect;
}

EditorScope::~EditorScope() {
    current = previous_;
    g<DocumentContext>().vorselect = vorselect_;
}

}  // namespace veq
